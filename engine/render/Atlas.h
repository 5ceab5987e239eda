// Texture pages that small images (sprites, glyphs, generated art) are packed into, so that a
// screen of them draws with few texture changes. Each page keeps its pixels in memory and is
// uploaded to the device when it changed (only the changed rows), and again when the device lost
// its textures.
//
// A shared page may start small and double its sides when it is full, up to the page size: a
// start screen with a few glyphs then zeroes and uploads a few hundred kilobytes instead of
// 16 MB. An image keeps its pixel place when its page grows; its texture coordinates follow the
// page's size (Uv), so whoever keeps coordinates made before a growth hears of it (SetGrowHook).
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Where an image sits: its page and pixel rectangle (top-left origin). It stays there when the
// page grows.
struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
    bool Valid() const { return page >= 0; }
};

// A region's texture coordinates on its page as the page is now (0..1, v down).
struct AtlasUv {
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
};

class TextureAtlas {
public:
    // pageSize: the side of a shared page when it is full grown. Images larger than a quarter of it
    // get a page of their own. firstSide: the side a shared page starts at (a power-of-two fraction
    // of pageSize; 0 or pageSize: pages are made full grown).
    explicit TextureAtlas(int pageSize = 2048, int firstSide = 0);

    // Copies the image into a page, with its edge pixels repeated around it so that filtering at
    // the border does not pick up neighbours. An invalid region when the image is empty.
    AtlasRegion Add(const Bitmap& image);
    // A white image whose alpha is the coverage (glyphs): w x h bytes, `pitch` per row.
    AtlasRegion AddCoverage(const uint8_t* coverage, int w, int h, int pitch);
    // A point of plain white (a region of no size in the middle of a white square), for
    // untextured quads that should batch with textured ones.
    const AtlasRegion& White() const { return white_; }
    // The region's texture coordinates for the page's size now.
    AtlasUv Uv(const AtlasRegion& r) const;
    // Called when a page doubled its sides, with the factors (0.5) that turn a texture coordinate
    // made before into one of the grown page. Growth happens inside Add, so a draw list being
    // filled when a glyph arrives is mended before its next quad.
    using GrowHook = std::function<void(int page, float scaleU, float scaleV)>;
    void SetGrowHook(GrowHook hook) { growHook_ = std::move(hook); }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    const Bitmap& PagePixels(int page) const { return pages_[static_cast<size_t>(page)]->pixels; }
    // The page's texture; valid after Sync.
    TextureId Texture(int page) const { return pages_[static_cast<size_t>(page)]->texture; }

    // Uploads what changed since the last call (everything when the device is new or lost its
    // textures). Call before drawing.
    void Sync(RenderBackend& backend);

private:
    struct Shelf {
        int y = 0, h = 0, x = 0;
    };
    struct Page {
        Bitmap pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        bool shared = true;
        TextureId texture = 0;
        int textureSide = 0;               // the width the texture was made with
        int dirtyTop = 0, dirtyBottom = 0; // rows [top, bottom) changed
    };

    // Space for w x h (padding included) in a shared page, growing the last one or opening a new
    // page when none has room.
    bool Reserve(int w, int h, int& page, int& x, int& y);
    // Room on the page's shelves as it is.
    static bool Fit(Page& p, int side, int w, int h, int& x, int& y);
    // Doubles the page's sides, its pixels kept in place.
    void Grow(int pageIndex);
    void MarkDirty(Page& p, int y, int h);

    int pageSize_;
    int firstSide_;
    GrowHook growHook_;
    std::vector<std::unique_ptr<Page>> pages_;
    AtlasRegion white_;
    RenderBackend* backend_ = nullptr;
    uint64_t deviceGeneration_ = 0;
};

} // namespace Engine
