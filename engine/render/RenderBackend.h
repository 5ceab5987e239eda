// What the drawing code needs of a graphics device: textures, batches of textured, coloured
// triangles, clip rectangles and a read-back of the frame. One implementation runs on SDL2's
// renderer (SdlRenderBackend); tests and headless runs use its off-screen mode.
//
// Coordinates are pixels of the output, origin at the top left, y down. Colours multiply the
// texture's; alpha blends over what is drawn.
#pragma once

#include "engine/Geometry.h"
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <span>

namespace Engine {

// Laid out like SDL_Vertex, so a batch goes to SDL without conversion.
struct Vertex {
    float x = 0.f, y = 0.f;
    Color32 color;
    float u = 0.f, v = 0.f;
};

// 0 is "no texture" (plain coloured triangles).
using TextureId = uint32_t;

struct BackendStats {
    int64_t geometryCalls = 0; // triangle batches sent, since the backend was made
    int64_t triangles = 0;
    int64_t textureUploads = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the drawing surface in pixels (for a window on a high-DPI screen, its pixels, not
    // its points). Never below 1 x 1.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // The size of the window in the units pointer events use (points); equals the output size
    // off-screen.
    virtual int WindowWidth() const { return OutputWidth(); }
    virtual int WindowHeight() const { return OutputHeight(); }
    // Off-screen only: a new surface size (the frame is cleared). A window follows its own size.
    // May lose every texture: deviceGeneration() then changes and the owner makes them again.
    virtual void Resize(int width, int height) = 0;
    uint64_t deviceGeneration() const { return deviceGeneration_; }

    // A texture of width x height RGBA pixels (rows top to bottom); pixels may be null (cleared).
    // 0 when the device refuses it.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // Replaces a region; rgba has `pitch` bytes per row.
    virtual void UpdateTexture(TextureId id, IRect region, const uint8_t* rgba, int pitch) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // Fills area (the whole output when null) with c, ignoring the clip.
    virtual void Clear(Color32 c, const IRect* area) = 0;
    // Later triangles are cut to clip (none when null).
    virtual void SetClip(const IRect* clip) = 0;
    // One geometry call. indices index vertices; three per triangle.
    virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // The current frame into out (resized to the output size).
    virtual bool ReadPixels(Bitmap& out) = 0;
    // Shows the frame (a window) or ends it (off-screen).
    virtual void Present() = 0;

    const BackendStats& Stats() const { return stats_; }

protected:
    BackendStats stats_;
    uint64_t deviceGeneration_ = 1;
};

} // namespace Engine
