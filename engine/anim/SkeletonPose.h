// What a renderer needs to draw a skeleton figure, read from SkeletonAnimation::Pose().
//
//   const Engine::SkeletonPose& pose = skeleton.Pose();
//   for (uint16_t i : pose.drawOrder) {                  // back to front
//       const Engine::BoneShape& shape = pose.data->Bones()[i].shape;
//       const Engine::BonePose& bone = pose.bones[i];
//       // shape geometry is in bone space: bone.world.Apply(point) gives world coordinates;
//       // fill with bone.color (already tinted and faded).
//   }
//
// Shapes (BoneShape, engine/anim/SkeletonData.h), all in the bone's space:
//   Ellipse     centre `center`, full width and height `size`
//   RoundedBox  centre `center`, full size `size`, corner radius `radius`
//   Polygon     convex outline `points` (either winding; draw as a fan)
// The bone transform may shear and mirror (a flipped figure has a negative determinant), so a
// renderer should transform outline points rather than assume a rotated axis-aligned shape.
// Figures of one camera are drawn by `sortingOrder`, lower first; `layer` is the object's layer
// for culling masks.
//
// The pose is the one of the last LateUpdate (or UpdatePose()); it refers to the figure's own
// buffers and data: valid until the figure changes its skeleton data or is freed.
#pragma once

#include "engine/Math.h"
#include "engine/anim/SkeletonData.h"

#include <cstdint>
#include <span>

namespace Engine {

// A 2D affine transform: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2D {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Direction only (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // this after o: (this * o).Apply(p) == this->Apply(o.Apply(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    // Translate, rotate (degrees, counter-clockwise), scale.
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
    // The x/y part of an object's local-to-world matrix.
    static Affine2D FromMatrix(const Mat4& m) {
        return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[3][0], m.m[3][1]};
    }
};

struct BonePose {
    Affine2D world; // bone space -> world space (object transform, facing and bone chain)
    Color color;    // the shape's colour x the animated tint x the figure's colour
};

struct SkeletonPose {
    const SkeletonData* data = nullptr;  // bones and shapes; nullptr: nothing to draw
    std::span<const BonePose> bones;     // one per bone, in data order
    std::span<const uint16_t> drawOrder; // bones with a shape, back to front
    int sortingOrder = 0;
    bool flipX = false; // the figure faces left (its horizontal scale is -1)
    int layer = 0;
};

} // namespace Engine
