// Drawing skeleton figures (SkeletonAnimation's pose): each bone's shape under the bone's world
// transform, in the pose's draw order, filled with the bone's colour. The draw walk calls it for
// every figure a camera sees (by the figure's sorting order), and in hierarchy order for figures
// inside a canvas (the dolls of the interface).
#pragma once

#include "engine/Geometry.h"
#include "engine/anim/SkeletonPose.h"

namespace Engine {

class Painter;

// The animation runtime's row-major transform as the drawing code's.
inline Affine2 ToAffine2(const Affine2D& m) {
    return {m.a, m.c, m.b, m.d, m.tx, m.ty};
}

// worldToDevice: world units to output pixels.
void DrawSkeleton(Painter& painter, const Affine2& worldToDevice, const SkeletonPose& pose);

} // namespace Engine
