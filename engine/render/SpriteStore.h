// Sprites by name: PNG files of the asset package, frames of sprite sheets, and generated
// placeholder art for every name that has neither. A name is resolved once and kept; pictures
// live in the texture atlas.
//
// Resolution of a name: a sheet frame or a sprite added by code with that name, else the
// package's image asset of that name (through the loader), else the placeholder the rule
// describes (or the default look). A file that is not a readable image gets one warning naming
// it, and its placeholder is drawn instead.
//
// Sheets: AddSheet with frames, or LoadSheet(name): the image asset `name` and the text asset
// `name.sheet` (file "name.sheet.json"):
//   {"frames": [{"name": "digit_0", "rect": [x, y, w, h], "border": [left, bottom, right, top]}]}
// rect in pixels from the image's top-left corner; border (optional) for nine-slicing.
// Frames are reached by name, and by index (their order) for inline sprites (<sprite=N>).
//
// Main thread only.
#pragma once

#include "engine/render/Atlas.h"
#include "engine/render/Placeholder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

struct Asset;
using AssetPtr = std::shared_ptr<const Asset>;

// Nine-slice borders in pixels.
struct SpriteBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    bool Any() const { return left > 0.f || bottom > 0.f || right > 0.f || top > 0.f; }
};

struct Sprite {
    std::string name;
    AtlasRegion region;
    int width = 0, height = 0; // pixels
    SpriteBorder border;
    bool generated = false; // placeholder art
};

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // pixels, top-left origin
    SpriteBorder border;
};

class SpriteStore {
public:
    // The asset of that name, or nullptr when the package has none (no warning wanted).
    using Loader = std::function<AssetPtr(std::string_view name)>;

    SpriteStore(TextureAtlas& atlas, LabelPainter labels);
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    void SetPlaceholderRule(PlaceholderRule rule) { rule_ = std::move(rule); }
    // The sheet that <sprite=N> of a text without its own sheet indexes.
    void SetDefaultInlineSheet(std::string name) { defaultSheet_ = std::move(name); }
    const std::string& defaultInlineSheet() const { return defaultSheet_; }

    // Never null for a non-empty name (a placeholder at worst); null for "".
    const Sprite* Find(std::string_view name);
    // Frame `index` of a sheet (loaded or generated on first use); null when out of range.
    const Sprite* SheetSprite(std::string_view sheet, int index);
    int SheetSize(std::string_view sheet);

    // A picture made by code; replaces nothing that was already resolved (returns that one).
    const Sprite* Add(std::string name, const Bitmap& image, SpriteBorder border = {});
    void AddSheet(const std::string& name, const Bitmap& image, const std::vector<SheetFrame>& frames);
    // false (logged) when the package lacks the image or the description, or they are malformed.
    bool LoadSheet(const std::string& name);

    // Distinct for every store made in this process (caches in components compare it).
    uint64_t serial() const { return serial_; }
    int GeneratedCount() const { return generated_; }
    int LoadedCount() const { return loaded_; }

private:
    const Sprite* Store(Sprite s);
    const Sprite* Generate(std::string_view name);
    const std::vector<const Sprite*>* Sheet(std::string_view name);

    TextureAtlas& atlas_;
    LabelPainter labels_;
    Loader loader_;
    PlaceholderRule rule_;
    std::string defaultSheet_ = "InlineSprites";
    std::deque<Sprite> sprites_; // stable addresses
    std::unordered_map<std::string, const Sprite*> byName_;
    std::unordered_map<std::string, std::vector<const Sprite*>> sheets_;
    uint64_t serial_;
    int generated_ = 0;
    int loaded_ = 0;
};

} // namespace Engine
