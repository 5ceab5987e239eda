#include "engine/Math.h"

namespace Engine {

namespace {
// Cosine and sine of an angle in degrees. A zero angle (most of a 2D scene) skips the library:
// its cosine is exactly 1 and its sine the (signed) zero itself, as the library would give.
void CosSin(float degrees, float& c, float& s) {
    const float r = degrees * kDegToRad;
    if (r == 0.f) {
        c = 1.f;
        s = r;
        return;
    }
    c = std::cos(r);
    s = std::sin(r);
}
} // namespace

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    // Rotation R = Ry * Rx * Rz, so z is applied first.
    float cx, sx, cy, sy, cz, sz;
    CosSin(e.x, cx, sx);
    CosSin(e.y, cy, sy);
    CosSin(e.z, cz, sz);
    return FromCosSin(t, cx, sx, cy, sy, cz, sz, s);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float v = 0.f;
            for (int k = 0; k < 4; ++k) {
                v += m[k][row] * o.m[c][k];
            }
            r.m[c][row] = v;
        }
    }
    return r;
}

Mat4 Mat4::InverseAffine() const {
    // Invert the upper 3x3 by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    // B already carries its minus sign, so it is used as it is below.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // The determinant is the product of the scales, so a zero scale on one axis ends here with a
    // default Mat4, and so does a uniform scale of 0.00005 (about 1.25e-13).
    if (std::fabs(det) < 1e-12f) {
        return {};
    }
    const float inv = 1.f / det;
    Mat4 r;
    r.m[0][0] = A * inv;
    r.m[1][0] = -(b * i - c * h) * inv;
    r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv;
    r.m[1][2] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vec3 t{m[3][0], m[3][1], m[3][2]};
    // Undoing p' = Mp + t gives p = inv(M)p' - inv(M)t, so the translation must pass through the
    // finished 3x3 part. Scale 2 with a move of 6 inverts to scale 0.5 with a move of -3.
    const Vec3 it = r.MultiplyVector(t);
    r.m[3][0] = -it.x;
    r.m[3][1] = -it.y;
    r.m[3][2] = -it.z;
    return r;
}

} // namespace Engine
