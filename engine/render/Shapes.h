// Plain shapes under a 2D transform: what skeleton figures and code-built figures are drawn
// from. A figure hands over its shapes as plain data; DrawShape draws one.
#pragma once

#include "engine/Geometry.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {

class Painter;

enum class ShapeKind { Ellipse = 0, RoundedBox = 1, Polygon = 2 };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Ellipse;
    // From the shape's own units to its figure's (a bone's world transform, for a skeleton).
    Affine2 transform;
    Vec2 center;              // ellipse and box: the middle, in the shape's units
    Vec2 size{1.f, 1.f};      // ellipse: the radii; box: the whole width and height
    float cornerRadius = 0.f; // box only
    std::vector<Vec2> points; // polygon only, in order
    Color color = Color::White();
};

// Draws one shape; toDevice maps the figure's units to output pixels.
void DrawShape(Painter& painter, const Affine2& toDevice, const ShapeDesc& shape);

} // namespace Engine
