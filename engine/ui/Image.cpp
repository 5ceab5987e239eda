#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::SetFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.f : std::clamp(f, 0.f, 1.f);
}

} // namespace Engine
