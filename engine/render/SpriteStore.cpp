/*
 * Resolves names to sprites and keeps the answers in two maps, one for single sprites and one for
 * the frame lists of sheets. Find tries the map, then the loader, then Generate, and what it makes
 * is stored under the name, so the next request ends at the map. Sheet does the same for frame
 * lists, and may go through Find to get a generated one. Pictures enter the atlas through Add or
 * Generate, and both maps hold plain pointers into the deque that owns the sprites.
 */
#include "engine/render/SpriteStore.h"

#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>

namespace Engine {

namespace {

// Counting starts at 1, so 0 can stand for no store in a cache that compares serials.
std::atomic<uint64_t> g_nextSerial{1};

// A whole number of pixels in 0..limit, or nothing.
bool PixelValue(const nlohmann::json& j, int limit, int& out) {
    if (!j.is_number()) {
        return false;
    }
    const double v = j.get<double>();
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined. With limit 64, 12.0 passes, while 12.5, -1 and 65 are refused.
    if (!std::isfinite(v) || v < 0.0 || v > static_cast<double>(limit) || v != std::floor(v)) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

} // namespace

SpriteStore::SpriteStore(TextureAtlas& atlas, LabelPainter labels)
    : atlas_(atlas), labels_(std::move(labels)), serial_(g_nextSerial++) {}

const Sprite* SpriteStore::Store(Sprite s) {
    // A deque's push_back leaves existing elements where they are, so pointers handed out earlier
    // stay valid; a vector would move them.
    sprites_.push_back(std::move(s));
    return &sprites_.back();
}

// The first sprite under a name wins: a later call gets that one back, and its image and border
// are ignored without touching the atlas.
const Sprite* SpriteStore::Add(std::string name, const Bitmap& image, SpriteBorder border) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    Sprite s;
    s.name = name;
    s.region = atlas_.Add(image);
    s.width = image.width();
    s.height = image.height();
    s.border = border;
    const Sprite* stored = Store(std::move(s));
    byName_.emplace(std::move(name), stored);
    return stored;
}

const Sprite* SpriteStore::Generate(std::string_view name) {
    std::optional<PlaceholderSpec> spec;
    if (rule_) {
        spec = rule_(name);
    }
    // The rule may be unset or may decline a name; both cases end in the default look.
    const PlaceholderSpec s = spec ? *spec : DefaultPlaceholder(name);
    if (s.style == PlaceholderStyle::Sheet) {
        // A sheet named like a sprite: the sprite is its whole picture.
        Bitmap image = PaintPlaceholder(s, labels_);
        std::vector<SheetFrame> frames;
        const int columns = std::max(1, s.columns);
        for (size_t i = 0; i < s.cells.size(); ++i) {
            // Cells run row by row: with 4 columns, cell 5 lies in column 1 of row 1, so its
            // corner is one cell width across and one cell height down.
            const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
            frames.push_back({std::string(name) + "_" + std::to_string(i),
                              c * s.width,
                              r * s.height,
                              s.width,
                              s.height,
                              {}});
        }
        // The frames are registered as name_0, name_1 and so on, so they can also be found one by
        // one; the whole picture then goes under the plain name.
        AddSheet(std::string(name), image, frames);
        ++generated_;
        return Add(std::string(name), image);
    }
    Bitmap image = PaintPlaceholder(s, labels_);
    Sprite sp;
    sp.name = std::string(name);
    sp.region = atlas_.Add(image);
    sp.width = image.width();
    sp.height = image.height();
    // Opposite borders may not overlap, so each is held to half the shorter side: a border of 5 on
    // a 10 x 6 picture becomes 3, and a negative one becomes 0.
    const float b = static_cast<float>(std::clamp(s.border, 0, std::min(sp.width, sp.height) / 2));
    sp.border = {b, b, b, b};
    sp.generated = true;
    ++generated_;
    const Sprite* stored = Store(std::move(sp));
    byName_.emplace(std::string(name), stored);
    return stored;
}

const Sprite* SpriteStore::Find(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    // One key string per miss only: a hit needs none (the map is keyed by the name's bytes).
    thread_local std::string key;
    key.assign(name);
    if (auto it = byName_.find(key); it != byName_.end()) {
        return it->second;
    }
    if (loader_) {
        // An asset of another kind is passed over without a warning and the name gets a
        // placeholder.
        if (AssetPtr asset = loader_(name); asset && asset->kind == AssetKind::Sprite) {
            Bitmap image;
            std::string error;
            if (image.Decode(asset->bytes, &error)) {
                ++loaded_;
                return Add(std::string(name), image);
            }
            Log::Warning("sprite \"" + std::string(name) + "\": " + asset->path.string() +
                         " is not a readable image (" + error + "); a placeholder is drawn instead");
        }
    }
    // Reached also after a failed decode. Generate stores the placeholder under the name, which is
    // why the file is not decoded, nor the warning repeated, on the next request.
    return Generate(name);
}

void SpriteStore::AddSheet(const std::string& name, const Bitmap& image,
                           const std::vector<SheetFrame>& frames) {
    std::vector<const Sprite*> list;
    for (const SheetFrame& f : frames) {
        // A negative size becomes an empty picture, so the copy loops do not run.
        Bitmap part(std::max(0, f.w), std::max(0, f.h));
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                part.Set(x, y, image.At(f.x + x, f.y + y));
            }
        }
        // A frame without a name is called after its position, the third one name_2. If a frame's
        // name is already taken, Add returns the earlier sprite, and the list still gets an entry,
        // so later indices do not shift.
        list.push_back(
            Add(f.name.empty() ? name + "_" + std::to_string(list.size()) : f.name, part, f.border));
    }
    // Adding a sheet again under the same name replaces its frame list, though frames whose names
    // were known keep their first pictures.
    sheets_[name] = std::move(list);
}

bool SpriteStore::LoadSheet(const std::string& name) {
    AssetPtr image = loader_ ? loader_(name) : nullptr;
    AssetPtr desc = loader_ ? loader_(name + ".sheet") : nullptr;
    if (!image || !desc) {
        Log::Warning("sprite sheet \"" + name + "\": the package needs the image " + name + " and the text " +
                     name + ".sheet");
        return false;
    }
    Bitmap pixels;
    std::string error;
    if (!pixels.Decode(image->bytes, &error)) {
        Log::Warning("sprite sheet \"" + name + "\": " + image->path.string() + " is not a readable image (" +
                     error + ")");
        return false;
    }
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // so fails the next check.
    const nlohmann::json j = nlohmann::json::parse(desc->bytes, nullptr, false);
    const std::string where = desc->path.string();
    if (!j.is_object() || !j.contains("frames") || !j["frames"].is_array()) {
        Log::Warning(where + ": expected an object with an array \"frames\"");
        return false;
    }
    std::vector<SheetFrame> frames;
    // The longer side serves as a coarse limit for single values; the exact test against width and
    // height follows once the rectangle is complete.
    const int limit = std::max(pixels.width(), pixels.height());
    for (size_t i = 0; i < j["frames"].size(); ++i) {
        const nlohmann::json& f = j["frames"][i];
        const std::string at = where + ": /frames/" + std::to_string(i);
        SheetFrame frame;
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("rect") ||
            !f["rect"].is_array() || f["rect"].size() != 4) {
            Log::Warning(at + ": expected {\"name\": text, \"rect\": [x, y, w, h]}");
            return false;
        }
        frame.name = f["name"].get<std::string>();
        int v[4] = {};
        for (size_t k = 0; k < 4; ++k) {
            if (!PixelValue(f["rect"][k], limit, v[k])) {
                Log::Warning(at + "/rect: expected whole pixel numbers inside the image");
                return false;
            }
        }
        frame.x = v[0];
        frame.y = v[1];
        frame.w = v[2];
        frame.h = v[3];
        // Each value can be in range while the sum is not: x 90 with w 20 reaches 110 in an image
        // 100 wide.
        if (frame.x + frame.w > pixels.width() || frame.y + frame.h > pixels.height()) {
            Log::Warning(at + "/rect: the frame leaves the image");
            return false;
        }
        if (f.contains("border")) {
            int b[4] = {};
            if (!f["border"].is_array() || f["border"].size() != 4) {
                Log::Warning(at + "/border: expected [left, bottom, right, top]");
                return false;
            }
            for (size_t k = 0; k < 4; ++k) {
                if (!PixelValue(f["border"][k], limit, b[k])) {
                    Log::Warning(at + "/border: expected whole pixel numbers");
                    return false;
                }
            }
            frame.border = {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                            static_cast<float>(b[3])};
        }
        frames.push_back(std::move(frame));
    }
    // Frames are added only after the whole description has passed, so a malformed one leaves no
    // partial sheet behind.
    AddSheet(name, pixels, frames);
    return true;
}

const std::vector<const Sprite*>* SpriteStore::Sheet(std::string_view name) {
    thread_local std::string key;
    key.assign(name);
    if (auto it = sheets_.find(key); it != sheets_.end()) {
        return &it->second;
    }
    // First use: a package sheet, else generated art for the name.
    if (loader_ && loader_(key + ".sheet") && LoadSheet(key)) {
        // The loader is asked for the description first, so a name without one does not trigger
        // LoadSheet's warning.
        return &sheets_[key];
    }
    // Called for its side effect: generating a placeholder of the sheet style fills sheets_ under
    // this name.
    Find(name);
    if (auto it = sheets_.find(key); it != sheets_.end()) {
        return &it->second;
    }
    sheets_[key] = {}; // not a sheet: asked once
    // References to the elements of an unordered_map survive a rehash, so the returned pointer
    // holds while other sheets are added.
    return &sheets_[key];
}

const Sprite* SpriteStore::SheetSprite(std::string_view sheet, int index) {
    const auto* list = Sheet(sheet);
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size())) {
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)];
}

int SpriteStore::SheetSize(std::string_view sheet) {
    const auto* list = Sheet(sheet);
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

} // namespace Engine
