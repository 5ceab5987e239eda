#include "engine/assets/AssetManifest.h"

#include "engine/JsonReader.h"
#include "engine/assets/Sha256.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// A caller that does not want the reason passes nullptr, and the text is dropped here so that the
// reporting places need no test.
void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// Gives the last extension with its dot, in lower case: "Configs/Item.JSON" gives ".json" and
// "x.tar.gz" gives ".gz".
std::string LowerExtension(std::string_view path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: in "v1.2/readme" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    std::string ext(path.substr(dot));
    for (char& c : ext) {
        // tolower is undefined for negative values other than EOF, and a char outside ASCII may be
        // negative, hence the inner cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

// The asset name of a relative path: its file name without the last extension.
std::string NameOfPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // A dot at 0 is part of the name, so ".cfg" stays whole instead of becoming an empty name;
    // "b.tar.gz" becomes "b.tar".
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

// Why a relative package path cannot name one of the package's asset files; "" when it can. Such
// a path stays inside the package and names each file one way only, so a served manifest can
// neither reach outside the cache nor list one file twice under two spellings.
std::string PathFault(const std::string& path) {
    if (path.empty()) {
        return "an empty path";
    }
    // Tested before the checks whose messages quote the path, so a NUL does not end up in their
    // text.
    if (path.find('\0') != std::string::npos) {
        return "a NUL byte in its path";
    }
    // A backslash is refused anywhere because Windows treats it as a separator, while the loop
    // below splits at '/' only and would miss a ".." between backslashes.
    if (path.front() == '/' || path.find('\\') != std::string::npos) {
        return "a path outside the package: " + path;
    }
    // Compared with the whole path, so only the two files at the root are reserved;
    // "sub/manifest.json" is an ordinary asset.
    if (path == kManifestFileName || path == kVersionFileName) {
        return "the path of the package's own " + path;
    }
    size_t begin = 0;
    // For "a//b" the second segment has begin and end both at 2 and is empty. For "a/" the last
    // one begins at 2, the length of the path, where substr is still valid and gives an empty
    // view.
    for (;;) {
        const size_t end = path.find('/', begin);
        const std::string_view segment =
            std::string_view(path).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (segment.empty()) {
            return "an empty segment in its path: " + path;
        }
        if (segment == "..") {
            return "a path outside the package: " + path;
        }
        if (segment == ".") {
            return "a \".\" segment in its path: " + path;
        }
        if (end == std::string::npos) {
            return {};
        }
        begin = end + 1;
    }
}

// Upper-case digits are refused, so a hash has one spelling and can be compared as plain text.
bool IsHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The checks of Manifest::Add over a whole list, each entry in constant time: the names and
// paths seen so far are views into entries that the caller keeps in place (a vector reserved for
// the whole list) until the check is done.
class EntryChecker {
public:
    explicit EntryChecker(size_t expected) {
        pathOfName_.reserve(expected);
        nameOfPath_.reserve(expected);
    }

    // "" when `e` may join the entries seen so far (and then it counts as seen); else why not, in
    // Add's words.
    std::string Fault(const ManifestEntry& e) {
        if (e.name.empty()) {
            return "an asset of " + e.path + " has an empty name";
        }
        if (const std::string fault = PathFault(e.path); !fault.empty()) {
            return "asset \"" + e.name + "\" has " + fault;
        }
        if (auto it = pathOfName_.find(e.name); it != pathOfName_.end()) {
            return "asset name \"" + e.name + "\" is used by two files: " + std::string(it->second) +
                   " and " + e.path;
        }
        if (auto it = nameOfPath_.find(e.path); it != nameOfPath_.end()) {
            return "path " + e.path + " is listed twice: as \"" + std::string(it->second) + "\" and as \"" +
                   e.name + "\"";
        }
        if (e.size > UINT64_MAX - total_) {
            return "asset \"" + e.name + "\": the sizes add up to more than " + std::to_string(UINT64_MAX) +
                   " bytes";
        }
        total_ += e.size;
        pathOfName_.emplace(e.name, e.path);
        nameOfPath_.emplace(e.path, e.name);
        return {};
    }
    uint64_t Total() const { return total_; }

private:
    std::unordered_map<std::string_view, std::string_view> pathOfName_;
    std::unordered_map<std::string_view, std::string_view> nameOfPath_;
    uint64_t total_ = 0;
};

} // namespace

std::string LinkFault(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec) {
        return "cannot resolve the package folder " + root.string() + ": " + ec.message();
    }
    const fs::path target = fs::canonical(file, ec);
    if (ec) {
        return "cannot resolve " + file.string() + ": " + ec.message();
    }
    // Component by component, so that "/pkg" does not hold "/pkg-other/x".
    if (std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end()) {
        return file.string() + " is a link that leaves the package (to " + target.string() + ")";
    }
    return {};
}

// The kind is worked out from the path and not stored in the JSON, so a new extension here does
// not change the manifest format.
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
        // Leaves the switch for the return below, which also answers for a value outside the enum.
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
        // Folders reached here are real ones (links to folders are not followed): only a link to a
        // file can lead out.
        if (it->is_symlink(ec)) {
            if (std::string fault = LinkFault(root, p); !fault.empty()) {
                SetError(error, std::move(fault));
                return std::nullopt;
            }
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
    EntryChecker checker(found.size());
    for (const auto& e : found) {
        if (std::string fault = checker.Fault(e); !fault.empty()) {
            SetError(error, std::move(fault));
            return std::nullopt;
        }
    }
    m.Adopt(std::move(found), checker.Total());
    return m;
}

bool Manifest::Add(ManifestEntry entry, std::string* error) {
    EntryChecker checker(entries_.size() + 1);
    for (const auto& e : entries_) {
        checker.Fault(e); // passed when it was added
    }
    if (std::string fault = checker.Fault(entry); !fault.empty()) {
        SetError(error, std::move(fault));
        return false;
    }
    totalBytes_ = checker.Total();
    auto pos = std::lower_bound(entries_.begin(), entries_.end(), entry.path,
                                [](const ManifestEntry& e, const std::string& p) { return e.path < p; });
    entries_.insert(pos, std::move(entry));
    Reindex();
    return true;
}

void Manifest::Adopt(std::vector<ManifestEntry> entries, uint64_t totalBytes) {
    std::sort(entries.begin(), entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    entries_ = std::move(entries);
    totalBytes_ = totalBytes;
    byName_.reserve(entries_.size());
    Reindex();
}

void Manifest::Reindex() {
    byName_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        byName_.emplace(entries_[i].name, i);
    }
}

// The view is copied into a std::string because the map has no transparent hash to look it up
// directly.
const ManifestEntry* Manifest::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::string Manifest::ToJson() const {
    // ordered_json keeps the keys in the order they are set here, where plain json would sort
    // them.
    nlohmann::ordered_json j;
    j["package"] = packageName;
    j["version"] = version;
    // list refers into j, and ordered_json holds its members in a vector, so adding another key to
    // j after this line could leave the reference dangling.
    auto& list = j["assets"] = nlohmann::ordered_json::array();
    for (const auto& e : entries_) {
        list.push_back({{"name", e.name}, {"path", e.path}, {"size", e.size}, {"sha256", e.sha256}});
    }
    return j.dump(2) + "\n";
}

std::optional<Manifest> Manifest::FromJson(std::string_view text, std::string* error) {
    JsonReadError why;
    const std::optional<nlohmann::json> doc = ReadJson(text, &why);
    if (!doc) {
        SetError(error, "manifest: " + why.ToString());
        return std::nullopt;
    }
    const nlohmann::json& j = *doc;
    if (!j.is_object()) {
        SetError(error, "manifest is not a JSON object");
        return std::nullopt;
    }
    auto pkg = j.find("package");
    auto ver = j.find("version");
    auto list = j.find("assets");
    if (pkg == j.end() || !pkg->is_string() || ver == j.end() || !ver->is_string() || list == j.end() ||
        !list->is_array()) {
        SetError(error, "manifest lacks \"package\", \"version\" or \"assets\"");
        return std::nullopt;
    }
    Manifest m;
    m.packageName = pkg->get<std::string>();
    m.version = ver->get<std::string>();
    // Reserved for the whole list: the checker keeps views into the entries.
    std::vector<ManifestEntry> entries;
    entries.reserve(list->size());
    EntryChecker checker(list->size());
    for (size_t index = 0; index < list->size(); ++index) {
        const nlohmann::json& a = (*list)[index];
        const std::string at = "/assets/" + std::to_string(index);
        auto field = [&](const char* key) -> const nlohmann::json* {
            auto f = a.find(key);
            return f == a.end() ? nullptr : &*f;
        };
        const nlohmann::json* name = a.is_object() ? field("name") : nullptr;
        const nlohmann::json* path = a.is_object() ? field("path") : nullptr;
        const nlohmann::json* size = a.is_object() ? field("size") : nullptr;
        const nlohmann::json* sha = a.is_object() ? field("sha256") : nullptr;
        if (name == nullptr || !name->is_string() || path == nullptr || !path->is_string() ||
            size == nullptr || sha == nullptr || !sha->is_string()) {
            SetError(error,
                     at + ": an asset needs the strings \"name\", \"path\", \"sha256\" and a \"size\"");
            return std::nullopt;
        }
        // A negative, fractional or huge size does not fit a byte count: refused, never converted.
        if (!size->is_number_unsigned()) {
            SetError(error,
                     at + "/size: expected a byte count (a whole number from 0), found " + size->dump());
            return std::nullopt;
        }
        if (!IsHex64(sha->get_ref<const std::string&>())) {
            SetError(error, at + "/sha256: expected 64 lower-case hex digits");
            return std::nullopt;
        }
        entries.push_back({name->get<std::string>(), path->get<std::string>(), size->get<uint64_t>(),
                           sha->get<std::string>()});
        if (const std::string fault = checker.Fault(entries.back()); !fault.empty()) {
            SetError(error, at + ": " + fault);
            return std::nullopt;
        }
    }
    m.Adopt(std::move(entries), checker.Total());
    return m;
}

std::optional<Manifest> Manifest::ReadFile(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    // In pieces, up to one byte past the bound: that byte tells a manifest at the bound from a
    // longer one (or a device that never ends).
    std::string text;
    char piece[65536];
    while (text.size() <= kMaxManifestBytes && in.read(piece, sizeof piece).gcount() > 0) {
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    if (text.size() > kMaxManifestBytes) {
        SetError(error, file.string() + ": larger than " + std::to_string(kMaxManifestBytes) + " bytes");
        return std::nullopt;
    }
    std::string why;
    auto m = FromJson(text, &why);
    if (!m) {
        SetError(error, file.string() + ": " + why);
    }
    return m;
}

// The temporary file stands beside the target, so the rename does not have to cross file systems.
// Its ".part" ending also keeps a leftover out of BuildFromFolder's scan.
bool Manifest::WriteFile(const fs::path& file, std::string* error) const {
    std::error_code ec;
    if (file.has_parent_path()) {
        // If the folder cannot be made, the open below fails and the flush test reports it.
        fs::create_directories(file.parent_path(), ec);
    }
    fs::path tmp = file;
    tmp += ".part";
    {
        // The enclosing block closes the stream before the rename, because Windows may refuse to
        // rename a file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string text = ToJson();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Small writes can sit in the stream's buffer, so an error such as a full disk may show
        // only when they are flushed.
        if (!out.flush()) {
            SetError(error, "cannot write " + tmp.string());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        SetError(error, "cannot rename " + tmp.string() + " to " + file.string() + ": " + ec.message());
        // Comes after the message, because remove reuses ec and would overwrite the reason.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace Engine
