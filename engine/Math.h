// Small value types of the engine: vectors, colours, a 4x4 matrix for transforms.
#pragma once

#include <cmath>

namespace Engine {

// Small value types for positions, colours and transforms, meant to be copied rather than shared.
// A default vector is zero, a default Color is transparent black and a default Mat4 is the
// identity, so a field left unset has a defined value. Vector arithmetic works per component and
// is constexpr; only what needs a square root runs outside constant expressions. Distance builds
// on subtraction and Length, and Normalized on Length with a cut-off for very short vectors.
struct Vec2 {
    float x = 0.f, y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, so a caller that may hold zero has
    // to test it first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison per component, with no tolerance; a vector holding NaN is unequal even to
    // itself.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Zero for a zero vector, like the engine the game was designed on.
    Vec2 Normalized() const {
        float len = Length();
        // The cut-off also catches tiny lengths, where dividing would blow up rounding noise. (3,
        // 4) has length 5 and gives (0.6, 0.8); (0.000001, 0) gives zero.
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not silently turn into a Vec3 with z 0.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 XY() const { return {x, y}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from x 0 to x 10, t 1.5 gives 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vec3 One() { return {1.f, 1.f, 1.f}; }
};

// Colour channels in 0..1.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

    constexpr Color() = default;
    // Alpha defaults to 1 here, while the default constructor leaves it at 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Column-major affine 4x4 matrix: m[col][row].
struct Mat4 {
    // Each inner brace is one column, so m[3] is the fourth column, not the fourth row.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    // Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
    static Mat4 TRS(Vec3 t, Vec3 eulerDeg, Vec3 s);
    // TRS for angles that are all zero (of either sign), without the trigonometry: the same bits.
    static Mat4 TRSUnrotated(Vec3 t, Vec3 eulerDeg, Vec3 s) {
        return FromCosSin(t, 1.f, eulerDeg.x * kDegToRad, 1.f, eulerDeg.y * kDegToRad, 1.f,
                          eulerDeg.z * kDegToRad, s);
    }
    // Translation * rotation (from the angles' cosines and sines) * scale.
    static Mat4 FromCosSin(Vec3 t, float cx, float sx, float cy, float sy, float cz, float sz, Vec3 s) {
        // Rows of R = Ry * Rx * Rz.
        const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
        const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
        const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
        Mat4 out;
        out.m[0][0] = r00 * s.x;
        out.m[0][1] = r10 * s.x;
        out.m[0][2] = r20 * s.x;
        out.m[0][3] = 0;
        out.m[1][0] = r01 * s.y;
        out.m[1][1] = r11 * s.y;
        out.m[1][2] = r21 * s.y;
        out.m[1][3] = 0;
        out.m[2][0] = r02 * s.z;
        out.m[2][1] = r12 * s.z;
        out.m[2][2] = r22 * s.z;
        out.m[2][3] = 0;
        out.m[3][0] = t.x;
        out.m[3][1] = t.y;
        out.m[3][2] = t.z;
        out.m[3][3] = 1;
        return out;
    }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    Vec3 MultiplyVector(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // Inverse of an affine matrix; identity if it is singular.
    Mat4 InverseAffine() const;
};

inline float Clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged.
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace Engine
