#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RectTransform* ScrollRect::contentRect() const {
    GameObject* go = content_.Get();
    return go != nullptr ? go->rectTransform() : nullptr;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    const Vec2 next{std::isnan(p.x) ? position_.x : std::clamp(p.x, 0.f, 1.f),
                    std::isnan(p.y) ? position_.y : std::clamp(p.y, 0.f, 1.f)};
    if (next.x == position_.x && next.y == position_.y) {
        return;
    }
    position_ = next;
    onValueChanged_.Invoke(position_);
}

} // namespace Engine
