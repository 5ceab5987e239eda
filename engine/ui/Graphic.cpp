/*
 * Computes the colour a graphic is drawn with; a NaN or infinite group alpha makes it transparent.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color Graphic::DrawnColor(float groupAlpha) const {
    Color c = Multiply(color_, tint_);
    c.a *= std::isfinite(groupAlpha) ? std::clamp(groupAlpha, 0.f, 1.f) : 0.f;
    return c;
}

} // namespace Engine
