// Texture pages that small images (sprites, glyphs, generated art) are packed into, so that a
// screen of them draws with few texture changes. Each page keeps its pixels in memory and is
// uploaded to the device when it changed (only the changed rows), and again when the device lost
// its textures.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Where an image sits: its page and pixel rectangle (top-left origin), and its texture
// coordinates.
struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
    bool Valid() const { return page >= 0; }
};

class TextureAtlas {
public:
    // pageSize: the side of a shared page. Images larger than a quarter page get a page of their own.
    explicit TextureAtlas(int pageSize = 2048);

    // Copies the image into a page, with its edge pixels repeated around it so that filtering at
    // the border does not pick up neighbours. An invalid region when the image is empty.
    AtlasRegion Add(const Bitmap& image);
    // A white image whose alpha is the coverage (glyphs): w x h bytes, `pitch` per row.
    AtlasRegion AddCoverage(const uint8_t* coverage, int w, int h, int pitch);
    // A region of plain white, for untextured quads that should batch with textured ones.
    const AtlasRegion& White() const { return white_; }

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
        int dirtyTop = 0, dirtyBottom = 0; // rows [top, bottom) changed
    };

    // Space for w x h (padding included) in a shared page, a new page when none has room.
    bool Reserve(int w, int h, int& page, int& x, int& y);
    AtlasRegion Finish(int page, int x, int y, int w, int h);
    void MarkDirty(Page& p, int y, int h);

    int pageSize_;
    std::vector<std::unique_ptr<Page>> pages_;
    AtlasRegion white_;
    RenderBackend* backend_ = nullptr;
    uint64_t deviceGeneration_ = 0;
};

} // namespace Engine
