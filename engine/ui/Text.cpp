#include "engine/ui/Text.h"

namespace Engine {

void Text::SetAlignment(TextAnchor a) {
    const int v = static_cast<int>(a);
    alignment_ = (v >= 0 && v <= static_cast<int>(TextAnchor::LowerRight)) ? a : TextAnchor::UpperLeft;
}

} // namespace Engine
