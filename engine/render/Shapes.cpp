/*
 * Picks the Painter fill that matches a shape's kind; an ellipse's size is passed on unchanged, as
 * radii.
 */
#include "engine/render/Shapes.h"

#include "engine/render/Painter.h"

namespace Engine {

void DrawShape(Painter& painter, const Affine2& toDevice, const ShapeDesc& shape) {
    // The shape's own transform acts first, then toDevice, so the order of the factors matters.
    const Affine2 m = toDevice * shape.transform;
    switch (shape.kind) {
    case ShapeKind::Ellipse:
        painter.FillEllipse(m, shape.center, shape.size, shape.color);
        break;
    case ShapeKind::RoundedBox:
        painter.FillRoundedBox(m, shape.center, shape.size, shape.cornerRadius, shape.color);
        break;
    case ShapeKind::Polygon:
        painter.FillPolygon(m, shape.points, shape.color);
        break;
    }
}

} // namespace Engine
