// The manifest of an asset package: every asset name with its file, size and SHA-256, plus the
// package version. Stored as "manifest.json" at the package root:
//   {"package": "DefaultPackage", "version": "v0.1",
//    "assets": [{"name": "item_tbitem", "path": "AssetRaw/Configs/item_tbitem.json",
//                "size": 1234, "sha256": "<64 hex>"}, ...]}
// Entries are kept sorted by path, so the same folder always gives the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// What a file holds, judged by its extension (case-insensitive).
enum class AssetKind {
    Text,     // .json .txt .bytes .csv
    Template, // .prefab
    Sprite,   // .png .jpg
    Audio,    // .wav .ogg .mp3
    Scene,    // .scene
    Other,
};

AssetKind AssetKindOfPath(std::string_view path);
const char* AssetKindName(AssetKind kind);

// The file name of a package's manifest at its root.
inline constexpr const char* kManifestFileName = "manifest.json";
// The file holding the version text at the root of a served package.
inline constexpr const char* kVersionFileName = "version.txt";
// A manifest longer than this is refused unread, from a file or from the server (the shipped one
// is a few tens of kilobytes; this leaves room for hundreds of thousands of entries).
inline constexpr uint64_t kMaxManifestBytes = uint64_t{64} << 20;

// Why `file` is not inside the folder `root` once every link on the way is followed; "" when it is.
// A package's files may be links to other files of the package, never to anything outside it (a
// link to a system file would otherwise be read as one of the package's assets).
std::string LinkFault(const std::filesystem::path& root, const std::filesystem::path& file);

struct ManifestEntry {
    std::string name;   // file name without extension: the name assets are loaded by
    std::string path;   // relative to the package root, '/' separated
    uint64_t size = 0;  // bytes
    std::string sha256; // lower-case hex
    AssetKind Kind() const { return AssetKindOfPath(path); }
    bool operator==(const ManifestEntry&) const = default;
};

class Manifest {
public:
    std::string packageName;
    std::string version;

    // Scans every regular file under `root` (recursively; the root's own manifest.json and
    // version.txt, hidden files and unfinished downloads "*.part" are left out; links to folders
    // are not followed) and hashes it. Two files of the same asset name, and a link to a file
    // outside `root` (LinkFault), are errors naming the paths. Nothing on error.
    static std::optional<Manifest> BuildFromFolder(const std::filesystem::path& root, std::string version,
                                                   std::string packageName = "DefaultPackage",
                                                   std::string* error = nullptr);
    // Parses the JSON form (engine/JsonReader's rules); nothing, and `error` naming the place,
    // for malformed text, a missing or mistyped field, or an entry that Add refuses.
    static std::optional<Manifest> FromJson(std::string_view text, std::string* error = nullptr);
    // Reads the file (at most kMaxManifestBytes) and parses it.
    static std::optional<Manifest> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);

    std::string ToJson() const;
    // Writes through a temporary file and a rename, so a reader never sees half a manifest.
    bool WriteFile(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Adds an entry; false, with `error` saying why, for an empty name, a name or a path already
    // present, sizes whose sum would overflow, or a path that is not a plain relative path of an
    // asset file ('/' separated, no empty, "." or ".." segment, no '\\' or NUL byte, not the
    // package's own manifest.json or version.txt). One entry costs time in the manifest's size;
    // the readers (FromJson, BuildFromFolder) check a whole list in one pass instead.
    bool Add(ManifestEntry entry, std::string* error = nullptr);
    // The entry of an asset name; nullptr when the package has no such asset. Valid until the
    // manifest is changed.
    const ManifestEntry* Find(std::string_view name) const;
    const std::vector<ManifestEntry>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    uint64_t TotalBytes() const { return totalBytes_; }

    bool operator==(const Manifest& o) const {
        return packageName == o.packageName && version == o.version && entries_ == o.entries_;
    }

private:
    // Takes entries that passed the checks of Add, in any order: sorts and indexes them once.
    void Adopt(std::vector<ManifestEntry> entries, uint64_t totalBytes);
    void Reindex();

    std::vector<ManifestEntry> entries_; // sorted by path
    std::unordered_map<std::string, size_t> byName_;
    uint64_t totalBytes_ = 0; // sum of the sizes; Add keeps it from overflowing
};

} // namespace Engine
