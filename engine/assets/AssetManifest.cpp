#include "engine/assets/AssetManifest.h"

#include "engine/assets/Sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

std::string LowerExtension(std::string_view path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    std::string ext(path.substr(dot));
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

// The asset name of a relative path: its file name without the last extension.
std::string NameOfPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

bool IsHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

AssetKind AssetKindOfPath(std::string_view path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".json" || ext == ".txt" || ext == ".bytes" || ext == ".csv") {
        return AssetKind::Text;
    }
    if (ext == ".prefab") {
        return AssetKind::Template;
    }
    if (ext == ".png" || ext == ".jpg") {
        return AssetKind::Sprite;
    }
    if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") {
        return AssetKind::Audio;
    }
    if (ext == ".scene") {
        return AssetKind::Scene;
    }
    return AssetKind::Other;
}

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Text:
        return "text";
    case AssetKind::Template:
        return "template";
    case AssetKind::Sprite:
        return "sprite";
    case AssetKind::Audio:
        return "audio";
    case AssetKind::Scene:
        return "scene";
    case AssetKind::Other:
        break;
    }
    return "other";
}

std::optional<Manifest> Manifest::BuildFromFolder(const fs::path& root, std::string version,
                                                  std::string packageName, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        SetError(error, "package folder " + root.string() + " does not exist");
        return std::nullopt;
    }
    Manifest m;
    m.packageName = std::move(packageName);
    m.version = std::move(version);
    std::vector<ManifestEntry> found;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string file = p.filename().string();
        if (!file.empty() && file[0] == '.') {
            if (it->is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string rel = p.lexically_relative(root).generic_string();
        if (rel == kManifestFileName || rel == kVersionFileName || LowerExtension(rel) == ".part") {
            continue;
        }
        auto hash = Sha256::HexOfFile(p);
        if (!hash) {
            SetError(error, "cannot read " + p.string());
            return std::nullopt;
        }
        ManifestEntry e;
        e.name = NameOfPath(rel);
        e.path = std::move(rel);
        e.size = static_cast<uint64_t>(fs::file_size(p, ec));
        e.sha256 = std::move(*hash);
        found.push_back(std::move(e));
    }
    if (ec) {
        SetError(error, "cannot scan " + root.string() + ": " + ec.message());
        return std::nullopt;
    }
    // Sorted first, so that the error for a duplicate names the same pair on every machine.
    std::sort(found.begin(), found.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    for (auto& e : found) {
        if (!m.Add(std::move(e), error)) {
            return std::nullopt;
        }
    }
    return m;
}

bool Manifest::Add(ManifestEntry entry, std::string* error) {
    if (auto* existing = Find(entry.name)) {
        SetError(error, "asset name \"" + entry.name + "\" is used by two files: " + existing->path +
                            " and " + entry.path);
        return false;
    }
    auto pos = std::lower_bound(entries_.begin(), entries_.end(), entry.path,
                                [](const ManifestEntry& e, const std::string& p) { return e.path < p; });
    entries_.insert(pos, std::move(entry));
    Reindex();
    return true;
}

void Manifest::Reindex() {
    byName_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        byName_.emplace(entries_[i].name, i);
    }
}

const ManifestEntry* Manifest::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

uint64_t Manifest::TotalBytes() const {
    uint64_t n = 0;
    for (const auto& e : entries_) {
        n += e.size;
    }
    return n;
}

std::string Manifest::ToJson() const {
    nlohmann::ordered_json j;
    j["package"] = packageName;
    j["version"] = version;
    auto& list = j["assets"] = nlohmann::ordered_json::array();
    for (const auto& e : entries_) {
        list.push_back({{"name", e.name}, {"path", e.path}, {"size", e.size}, {"sha256", e.sha256}});
    }
    return j.dump(2) + "\n";
}

std::optional<Manifest> Manifest::FromJson(std::string_view text, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        SetError(error, "manifest is not a JSON object");
        return std::nullopt;
    }
    Manifest m;
    auto pkg = j.find("package");
    auto ver = j.find("version");
    auto list = j.find("assets");
    if (pkg == j.end() || !pkg->is_string() || ver == j.end() || !ver->is_string() || list == j.end() ||
        !list->is_array()) {
        SetError(error, "manifest lacks \"package\", \"version\" or \"assets\"");
        return std::nullopt;
    }
    m.packageName = pkg->get<std::string>();
    m.version = ver->get<std::string>();
    size_t index = 0;
    for (const auto& a : *list) {
        auto field = [&](const char* key) -> const nlohmann::json* {
            if (!a.is_object()) {
                return nullptr;
            }
            auto f = a.find(key);
            return f == a.end() ? nullptr : &*f;
        };
        const auto* name = field("name");
        const auto* path = field("path");
        const auto* size = field("size");
        const auto* sha = field("sha256");
        if (name == nullptr || !name->is_string() || path == nullptr || !path->is_string() ||
            size == nullptr || !size->is_number_unsigned() || sha == nullptr || !sha->is_string() ||
            !IsHex64(sha->get<std::string>())) {
            SetError(error, "manifest asset " + std::to_string(index) +
                                " needs \"name\", \"path\", \"size\" and a 64-digit hex \"sha256\"");
            return std::nullopt;
        }
        ManifestEntry e{name->get<std::string>(), path->get<std::string>(), size->get<uint64_t>(),
                        sha->get<std::string>()};
        // A path leaving the package would let a served manifest write outside the cache.
        const fs::path rel(e.path);
        if (e.path.empty() || rel.is_absolute() || e.path.find('\\') != std::string::npos ||
            std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; })) {
            SetError(error, "manifest asset \"" + e.name + "\" has a path outside the package: " + e.path);
            return std::nullopt;
        }
        if (!m.Add(std::move(e), error)) {
            return std::nullopt;
        }
        ++index;
    }
    return m;
}

std::optional<Manifest> Manifest::ReadFile(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string why;
    auto m = FromJson(ss.str(), &why);
    if (!m) {
        SetError(error, file.string() + ": " + why);
    }
    return m;
}

bool Manifest::WriteFile(const fs::path& file, std::string* error) const {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
    }
    fs::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string text = ToJson();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            SetError(error, "cannot write " + tmp.string());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        SetError(error, "cannot rename " + tmp.string() + " to " + file.string() + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace Engine
