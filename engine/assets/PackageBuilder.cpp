/*
 * Turns a source folder into a package output folder. PackPackage checks the version and both
 * folders and builds the manifest from the source before it changes anything on disk, so bad input
 * leaves an earlier output as it was. It then clears the output, copies each manifest entry and
 * builds a second manifest from the copy to compare with the first. manifest.json and version.txt
 * are written only after the two match. A failure from the clearing onwards can leave the output
 * incomplete.
 */
#include "engine/assets/PackageBuilder.h"

#include <fstream>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

PackResult Fail(PackResult r, std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
    return r;
}

// Whether `inner` is `outer` or lies below it (both made absolute and normal).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters: /a/b/c lies within /a/b, but /a/bc does not.
    // Equal paths count as within.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) {
            continue; // trailing separator
        }
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

} // namespace

PackResult PackPackage(const fs::path& source, const fs::path& out, const std::string& version,
                       const std::string& packageName, std::string* error, Manifest* manifest) {
    std::error_code ec;
    // Rejects separators, whitespace and the two dot names, so the version stays a single path
    // component: "1.2" passes, while "1/2", "1 2" and ".." do not.
    if (version.empty() || version.find_first_of("/\\ \t\r\n") != std::string::npos || version == "." ||
        version == "..") {
        return Fail(PackResult::BadInput, error, "version \"" + version + "\" is not a folder-safe name");
    }
    if (!fs::is_directory(source, ec)) {
        return Fail(PackResult::BadInput, error, "source folder " + source.string() + " does not exist");
    }
    // weakly_canonical resolves links in the part of a path that exists and accepts a missing
    // tail, so the output need not exist yet and a linked folder is compared by its real location.
    const fs::path src = fs::weakly_canonical(fs::absolute(source), ec);
    const fs::path dst = fs::weakly_canonical(fs::absolute(out), ec);
    // Both directions matter: an output inside the source would be mixed with the assets, and a
    // source inside the output would be deleted by remove_all below.
    if (IsWithin(dst, src) || IsWithin(src, dst)) {
        return Fail(PackResult::BadInput, error,
                    "output folder " + out.string() + " and source folder " + source.string() + " overlap");
    }
    if (fs::exists(dst, ec)) {
        if (!fs::is_directory(dst, ec)) {
            return Fail(PackResult::BadInput, error, out.string() + " exists and is not a folder");
        }
        const bool empty = fs::is_empty(dst, ec);
        // Requiring the manifest keeps a mistyped output path from having an unrelated folder
        // wiped.
        if (!empty && !fs::is_regular_file(dst / kManifestFileName, ec)) {
            return Fail(PackResult::BadInput, error,
                        out.string() + " is neither empty nor an earlier package output (no manifest.json)");
        }
    }
    std::string why;
    auto m = Manifest::BuildFromFolder(src, version, packageName, &why);
    if (!m) {
        return Fail(PackResult::BadInput, error, why);
    }
    // A missing folder is not an error for remove_all, so a first run passes through here too.
    fs::remove_all(dst, ec);
    if (ec) {
        return Fail(PackResult::WriteFailed, error, "cannot clear " + out.string() + ": " + ec.message());
    }
    for (const auto& e : m->Entries()) {
        const fs::path to = dst / e.path;
        fs::create_directories(to.parent_path(), ec);
        // Both calls report through ec, so the copy is skipped when the folder could not be made
        // and one check below covers both.
        if (!ec) {
            fs::copy_file(src / e.path, to, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) {
            return Fail(PackResult::WriteFailed, error, "cannot copy " + e.path + ": " + ec.message());
        }
    }
    // Checked again, so a file changed while copying never ships under the wrong hash.
    auto copied = Manifest::BuildFromFolder(dst, version, packageName, &why);
    // This must come before the two files below are written, so that the scan of dst meets only
    // copied assets.
    if (!copied || !(*copied == *m)) {
        return Fail(PackResult::WriteFailed, error,
                    "the copy in " + out.string() + " differs from the source" +
                        (why.empty() ? "" : ": " + why));
    }
    if (!m->WriteFile(dst / kManifestFileName, &why)) {
        return Fail(PackResult::WriteFailed, error, why);
    }
    {
        std::ofstream v(dst / kVersionFileName, std::ios::binary | std::ios::trunc);
        v << version << "\n";
        // Flushing brings buffered write errors to light before success is reported. A file that
        // could not be opened also ends up here, as its stream is already in a failed state.
        if (!v.flush()) {
            return Fail(PackResult::WriteFailed, error, "cannot write " + (dst / kVersionFileName).string());
        }
    }
    // Moved out last, because the steps above still read m.
    if (manifest != nullptr) {
        *manifest = std::move(*m);
    }
    return PackResult::Ok;
}

} // namespace Engine
