/*
 * Walks a pose's draw order and fills each listed bone's shape through the Painter, taking the
 * geometry from the skeleton data and the transform and colour from the pose.
 */
#include "engine/render/SkeletonDrawing.h"

#include "engine/render/Painter.h"

namespace Engine {

void DrawSkeleton(Painter& painter, const Affine2& worldToDevice, const SkeletonPose& pose) {
    if (pose.data == nullptr) {
        return;
    }
    const auto& bones = pose.data->Bones();
    for (const uint16_t i : pose.drawOrder) {
        // The index must fit both arrays, since the shape and the pose are read with it; one that
        // does not is skipped.
        if (i >= bones.size() || i >= pose.bones.size()) {
            continue;
        }
        const BoneShape& shape = bones[i].shape;
        const BonePose& bone = pose.bones[i];
        const Affine2 m = worldToDevice * ToAffine2(bone.world);
        switch (shape.type) {
        case ShapeType::Ellipse:
            // FillEllipse takes radii while the bone stores the full size: 4 x 2 becomes 2 x 1.
            painter.FillEllipse(m, shape.center, shape.size * 0.5f, bone.color);
            break;
        case ShapeType::RoundedBox:
            painter.FillRoundedBox(m, shape.center, shape.size, shape.radius, bone.color);
            break;
        case ShapeType::Polygon:
            painter.FillPolygon(m, shape.points, bone.color);
            break;
        case ShapeType::None:
            break;
        }
    }
}

} // namespace Engine
