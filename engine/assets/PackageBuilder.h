// Makes an installed copy of a package: every asset file of a source folder copied to an output
// folder, with the manifest.json that offline mode reads and a content server serves.
#pragma once

#include "engine/assets/AssetManifest.h"

#include <filesystem>
#include <string>

namespace Engine {

enum class PackResult {
    Ok,
    BadInput,    // no source folder, duplicate asset names, output inside the source, ...
    WriteFailed, // the output could not be written
};

// Copies the assets of `source` to `out` and writes out/manifest.json and out/version.txt. `out`
// must be empty, absent or an earlier output (one holding a manifest.json), which is replaced.
// The copy is hashed again and must match the source's manifest. `error` says what went wrong;
// `manifest` (optional) receives the written manifest.
PackResult PackPackage(const std::filesystem::path& source, const std::filesystem::path& out,
                       const std::string& version, const std::string& packageName, std::string* error,
                       Manifest* manifest = nullptr);

} // namespace Engine
