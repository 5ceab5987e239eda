#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool Finite(RectF r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vertex MakeVertex(Vec2 p, Color32 c, float u, float v) {
    Vertex out;
    out.x = p.x;
    out.y = p.y;
    out.color = c;
    out.u = u;
    out.v = v;
    return out;
}

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with y
// up, zero when the points are in line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

// The scratch rings hold the largest shape from the start: how many points a shape needs
// follows its size on the output, so growing them on demand would allocate on whichever frame a
// figure is first drawn bigger than ever (a zoom), long after the scene has shown.
Painter::Painter(DrawList& list, const TextureAtlas& atlas) : list_(list), atlas_(atlas) {
    scratch_.reserve(static_cast<size_t>(std::max(kMostSegments, kMostBoxPoints)));
    ring_.reserve(static_cast<size_t>(kMostPolygonPoints));
}

// The software rasteriser (SDL's, drawing off-screen) interpolates texture coordinates in 32 bits:
// a triangle's area in its fixed-point units (four times the pixels of its bounding box at most)
// times its largest texel coordinate has to stay below 2^31, or the coordinate wraps and the
// triangle shows another part of the page (a large panel whose image sits far into its page showed
// a neighbour's rim). A quad too large for that goes out in equal pieces: their shared edges are the
// same numbers, so nothing shows between them.
void Painter::QuadPieces(Vec2 across, Vec2 up, const AtlasRegion& region, int& nx, int& ny) {
    constexpr double kMostTexelArea = 2147483647.0;
    const double texel = std::max(region.x + region.w, region.y + region.h);
    const double ax = std::fabs(across.x), ay = std::fabs(across.y);
    const double ux = std::fabs(up.x), uy = std::fabs(up.y);
    nx = ny = 1;
    while (nx < kMostPieces || ny < kMostPieces) {
        // A piece's bounding box, with a pixel of rounding on each side.
        const double w = ax / nx + ux / ny + 2.0, h = ay / nx + uy / ny + 2.0;
        if (texel * 4.0 * w * h < kMostTexelArea) {
            return;
        }
        // Cut the longer side of a piece again.
        const bool wider = std::hypot(ax, ay) / nx >= std::hypot(ux, uy) / ny;
        if ((wider && nx < kMostPieces) || ny >= kMostPieces) {
            ++nx;
        } else {
            ++ny;
        }
    }
}

void Painter::Quad(const Affine2& m, RectF local, const AtlasRegion& region, UvRect uv, Color32 c) {
    if (!region.Valid() || c.a == 0 || !m.IsFinite() || !Finite(local) || local.w == 0.f || local.h == 0.f) {
        return;
    }
    int nx = 1, ny = 1;
    QuadPieces(m.ApplyVector({local.w, 0.f}), m.ApplyVector({0.f, local.h}), region, nx, ny);
    const AtlasUv r = atlas_.Uv(region);
    const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
    // Piece i's edges: the same expression for both pieces that share one, the far edge exact.
    const auto at = [](float from, float to, int i, int n) {
        return i == n ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
    };
    for (int iy = 0; iy < ny; ++iy) {
        const float y0 = at(local.y, local.yMax(), iy, ny), y1 = at(local.y, local.yMax(), iy + 1, ny);
        const float va = r.v1 - at(uv.y0, uv.y1, iy, ny) * dv;     // bottom
        const float vb = r.v1 - at(uv.y0, uv.y1, iy + 1, ny) * dv; // top
        for (int ix = 0; ix < nx; ++ix) {
            const float x0 = at(local.x, local.xMax(), ix, nx), x1 = at(local.x, local.xMax(), ix + 1, nx);
            const float ua = r.u0 + at(uv.x0, uv.x1, ix, nx) * du;
            const float ub = r.u0 + at(uv.x0, uv.x1, ix + 1, nx) * du;
            const Vertex corners[4] = {
                MakeVertex(m.Apply({x0, y0}), c, ua, va),
                MakeVertex(m.Apply({x0, y1}), c, ua, vb),
                MakeVertex(m.Apply({x1, y1}), c, ub, vb),
                MakeVertex(m.Apply({x1, y0}), c, ub, va),
            };
            list_.AddQuad(region.page, corners);
        }
    }
}

void Painter::Solid(const Affine2& m, RectF local, Color32 c) {
    Quad(m, local, atlas_.White(), {}, c);
}

void Painter::TexturedFan(const Affine2& m, Vec2 centre, std::span<const Vec2> points, RectF local,
                          const AtlasRegion& region, Color32 c) {
    if (points.size() < 2 || !region.Valid() || c.a == 0 || !m.IsFinite() || !Finite(local) ||
        local.w == 0.f || local.h == 0.f) {
        return;
    }
    const AtlasUv r = atlas_.Uv(region);
    auto uvOf = [&](Vec2 p, float& u, float& v) {
        const float fx = (p.x - local.x) / local.w, fy = (p.y - local.y) / local.h;
        u = r.u0 + fx * (r.u1 - r.u0);
        v = r.v1 - fy * (r.v1 - r.v0);
    };
    Vertex* v = nullptr;
    int* idx = nullptr;
    const int n = static_cast<int>(points.size());
    const int base = list_.Reserve(region.page, n + 1, (n - 1) * 3, v, idx);
    float u = 0.f, vv = 0.f;
    uvOf(centre, u, vv);
    v[0] = MakeVertex(m.Apply(centre), c, u, vv);
    for (int i = 0; i < n; ++i) {
        uvOf(points[static_cast<size_t>(i)], u, vv);
        v[i + 1] = MakeVertex(m.Apply(points[static_cast<size_t>(i)]), c, u, vv);
    }
    for (int i = 0; i < n - 1; ++i) {
        idx[i * 3] = base;
        idx[i * 3 + 1] = base + i + 1;
        idx[i * 3 + 2] = base + i + 2;
    }
}

int Painter::Segments(const Affine2& m, Vec2 radii) {
    const float r = std::max(std::fabs(radii.x), std::fabs(radii.y)) * m.UniformScale();
    return std::clamp(static_cast<int>(r * 0.5f), 12, kMostSegments);
}

void Painter::ConvexFan(const Affine2& m, std::span<const Vec2> loop, Color32 c) {
    if (loop.size() < 3) {
        return;
    }
    const AtlasRegion& white = atlas_.White();
    const AtlasUv w = atlas_.Uv(white);
    Vertex* v = nullptr;
    int* idx = nullptr;
    const int n = static_cast<int>(loop.size());
    const int base = list_.Reserve(white.page, n, (n - 2) * 3, v, idx);
    for (int i = 0; i < n; ++i) {
        v[i] = MakeVertex(m.Apply(loop[static_cast<size_t>(i)]), c, w.u0, w.v0);
    }
    for (int i = 0; i < n - 2; ++i) {
        idx[i * 3] = base;
        idx[i * 3 + 1] = base + i + 1;
        idx[i * 3 + 2] = base + i + 2;
    }
}

void Painter::FillEllipse(const Affine2& m, Vec2 centre, Vec2 radii, Color color) {
    const Color32 c = Color32::From(color);
    // Tested after rounding to 8 bits, so an alpha below about 0.002 also draws nothing.
    if (c.a == 0 || !m.IsFinite() || !Finite(centre) || !Finite(radii) || radii.x == 0.f || radii.y == 0.f) {
        return;
    }
    const int n = Segments(m, radii);
    scratch_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        scratch_[static_cast<size_t>(i)] = {centre.x + radii.x * std::cos(a),
                                            centre.y + radii.y * std::sin(a)};
    }
    ConvexFan(m, scratch_, c);
}

void Painter::FillRoundedBox(const Affine2& m, Vec2 centre, Vec2 size, float radius, Color color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0 || !m.IsFinite() || !Finite(centre) || !Finite(size) || !std::isfinite(radius)) {
        return;
    }
    const float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    if (hw == 0.f || hh == 0.f) {
        return;
    }
    // A radius of more than half the shorter side would make the corner arcs overlap and the
    // outline would no longer be convex.
    const float r = std::clamp(radius, 0.f, std::min(hw, hh));
    scratch_.clear();
    if (r <= 0.f) {
        scratch_.push_back({centre.x - hw, centre.y - hh});
        scratch_.push_back({centre.x + hw, centre.y - hh});
        scratch_.push_back({centre.x + hw, centre.y + hh});
        scratch_.push_back({centre.x - hw, centre.y + hh});
        ConvexFan(m, scratch_, c);
        return;
    }
    // A quarter of the points a full circle of radius r would get. With r = 40 at scale 1 that is
    // 20 / 4 = 5 steps, so 6 points per corner and 24 in all.
    const int perCorner = std::max(3, Segments(m, {r, r}) / 4);
    const Vec2 corners[4] = {{centre.x + hw - r, centre.y - hh + r},
                             {centre.x + hw - r, centre.y + hh - r},
                             {centre.x - hw + r, centre.y + hh - r},
                             {centre.x - hw + r, centre.y - hh + r}};
    for (int k = 0; k < 4; ++k) {
        // The arcs start at the lower-right corner, pointing down, and go counter-clockwise in the
        // same order as corners. Both ends of an arc are included, so the straight sides appear
        // between the last point of one arc and the first of the next.
        const float start = -1.5707963f + 1.5707963f * static_cast<float>(k);
        for (int i = 0; i <= perCorner; ++i) {
            const float a = start + 1.5707963f * static_cast<float>(i) / static_cast<float>(perCorner);
            scratch_.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    }
    ConvexFan(m, scratch_, c);
}

void Painter::FillPolygon(const Affine2& m, std::span<const Vec2> points, Color color) {
    const Color32 c = Color32::From(color);
    if (c.a == 0 || points.size() < 3 || !m.IsFinite()) {
        return;
    }
    const size_t n = std::min<size_t>(points.size(), kMostPolygonPoints);
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(points[i])) {
            return;
        }
    }
    // Ear clipping on a counter-clockwise ring.
    float area = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0.f) {
        return;
    }
    ring_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        ring_[i] = area > 0.f ? static_cast<int>(i) : static_cast<int>(n - 1 - i);
    }
    const AtlasRegion& white = atlas_.White();
    const AtlasUv w = atlas_.Uv(white);
    Vertex* v = nullptr;
    int* idx = nullptr;
    const int base = list_.Reserve(white.page, static_cast<int>(n), static_cast<int>((n - 2) * 3), v, idx);
    for (size_t i = 0; i < n; ++i) {
        v[i] = MakeVertex(m.Apply(points[i]), c, w.u0, w.v0);
    }
    size_t written = 0;
    size_t guard = 0;
    size_t i = 0;
    while (ring_.size() > 3 && guard < n * n) {
        ++guard;
        const size_t count = ring_.size();
        const int ia = ring_[(i + count - 1) % count], ib = ring_[i % count], ic = ring_[(i + 1) % count];
        const Vec2 a = points[static_cast<size_t>(ia)], b = points[static_cast<size_t>(ib)],
                   cc = points[static_cast<size_t>(ic)];
        bool ear = Cross(a, b, cc) > 0.f;
        for (size_t k = 0; ear && k < count; ++k) {
            const int ip = ring_[k];
            if (ip == ia || ip == ib || ip == ic) {
                continue;
            }
            const Vec2 p = points[static_cast<size_t>(ip)];
            if (Cross(a, b, p) >= 0.f && Cross(b, cc, p) >= 0.f && Cross(cc, a, p) >= 0.f) {
                ear = false;
            }
        }
        if (ear) {
            idx[written++] = base + ia;
            idx[written++] = base + ib;
            idx[written++] = base + ic;
            ring_.erase(ring_.begin() + static_cast<ptrdiff_t>(i % count));
            i = i == 0 ? 0 : i - 1;
        } else {
            i = (i + 1) % count;
        }
    }
    if (ring_.size() == 3) {
        idx[written++] = base + ring_[0];
        idx[written++] = base + ring_[1];
        idx[written++] = base + ring_[2];
    }
    // A self-intersecting ring leaves ears unfound: the rest is degenerate (zero-area) triangles.
    while (written < (n - 2) * 3) {
        idx[written++] = base;
    }
}

} // namespace Engine
