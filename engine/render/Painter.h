// Drawing primitives on a DrawList: textured and plain rectangles, triangle fans, and the filled
// shapes that skeleton figures and generated art are made of (ellipse, rounded box, polygon), each
// under a 2D affine transform from its local units to output pixels. Plain shapes use the atlas's
// white region, so they batch with the sprites of the same page.
//
// Shapes whose transform or size is not finite, or that are empty, draw nothing.
#pragma once

#include "engine/Geometry.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"

#include <span>
#include <vector>

namespace Engine {

// A sub-rectangle of a region in 0..1 of its width and height, y up (0 is its bottom edge).
struct UvRect {
    float x0 = 0.f, y0 = 0.f, x1 = 1.f, y1 = 1.f;
};

class Painter {
public:
    Painter(DrawList& list, const TextureAtlas& atlas);

    // local (y up) drawn with the part `uv` of region; in pieces where it is large on the output
    // and its image sits far into its page (see QuadPieces).
    void Quad(const Affine2& toDevice, RectF local, const AtlasRegion& region, UvRect uv, Color32 c);
    void Solid(const Affine2& toDevice, RectF local, Color32 c);
    // A fan around centre through points (in order); texture coordinates follow the positions
    // linearly from `local` (the rectangle that maps to the whole region).
    void TexturedFan(const Affine2& toDevice, Vec2 centre, std::span<const Vec2> points, RectF local,
                     const AtlasRegion& region, Color32 c);

    void FillEllipse(const Affine2& toDevice, Vec2 centre, Vec2 radii, Color color);
    // size is the whole box; radius is clamped to half the shorter side.
    void FillRoundedBox(const Affine2& toDevice, Vec2 centre, Vec2 size, float radius, Color color);
    // Any simple polygon (convex or not, either winding); at most 256 points are used.
    void FillPolygon(const Affine2& toDevice, std::span<const Vec2> points, Color color);

    DrawList& list() { return list_; }
    const TextureAtlas& atlas() const { return atlas_; }

    // The most points any shape uses: an ellipse, the four corners of a rounded box, a polygon.
    static constexpr int kMostSegments = 96;
    static constexpr int kMostBoxPoints = 4 * (kMostSegments / 4 + 1);
    static constexpr int kMostPolygonPoints = 256;
    // The most pieces a quad is cut into along each of its sides.
    static constexpr int kMostPieces = 64;

    // Pieces across and up for a quad whose sides on the output are `across` and `up`, so that no
    // triangle of it overflows the software rasteriser's texture interpolation.
    static void QuadPieces(Vec2 across, Vec2 up, const AtlasRegion& region, int& nx, int& ny);

private:
    // Points around an ellipse for a given size on the output.
    static int Segments(const Affine2& toDevice, Vec2 radii);
    void ConvexFan(const Affine2& toDevice, std::span<const Vec2> loop, Color32 c);

    DrawList& list_;
    const TextureAtlas& atlas_;
    std::vector<Vec2> scratch_;
    std::vector<int> ring_;
};

} // namespace Engine
