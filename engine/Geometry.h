// Small 2D types of the engine's base, shared by transforms, cameras, the drawing code and the
// interface: a 2D affine transform, float and integer rectangles, and 8-bit colours.
#pragma once

#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (columns (a,b) and (c,d) are the images of the axes).
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
    static constexpr Affine2 Scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
    static Affine2 Rotate(float degrees) {
        const float r = degrees * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }
    // The x/y part of a 3D affine matrix (z dropped).
    static Affine2 FromMat4(const Mat4& m) {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this * o: o applied first.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // Identity when singular (a zero scale): callers test IsInvertible first when it matters.
    Affine2 Inverse() const {
        const float det = Determinant();
        if (!(std::fabs(det) > 1e-20f)) {
            return {};
        }
        const float inv = 1.f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.f, 0.f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    bool IsInvertible() const { return std::fabs(Determinant()) > 1e-20f; }
    // How many output units one input unit is, on average (sqrt of the area scale).
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    bool IsFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
};

// A rectangle by its lower-left corner and size (y up), in whatever units its owner uses.
struct RectF {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;

    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool operator==(const RectF&) const = default;
};

// A pixel rectangle, top-left origin, y down (the drawing surface's own convention).
struct IRect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    constexpr IRect Intersect(const IRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    constexpr bool operator==(const IRect&) const = default;
};

// 8-bit colour, straight (not premultiplied) alpha.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;

    static Color32 From(Color c) {
        auto ch = [](float v) {
            if (!(v > 0.f)) {
                return uint8_t{0};
            }
            return v >= 1.f ? uint8_t{255} : static_cast<uint8_t>(v * 255.f + 0.5f);
        };
        return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

inline Color Multiply(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

} // namespace Engine
