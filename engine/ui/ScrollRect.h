// A scroll view: which axes scroll, its content, and the normalised scroll position.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UiEvent.h"

#include "engine/Component.h"

namespace Engine {

class RectTransform;

class ScrollRect final : public Component {
public:
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    // The scrolled element (nullptr when unset or freed).
    GameObject* content() const { return content_.Get(); }
    RectTransform* contentRect() const;
    void SetContent(GameObject* go) { content_ = go; }

    // 0 left .. 1 right; 0 bottom .. 1 top. Clamped to 0..1 (a NaN is ignored). onValueChanged
    // runs with both positions when either changes.
    float horizontalNormalizedPosition() const { return position_.x; }
    float verticalNormalizedPosition() const { return position_.y; }
    Vec2 normalizedPosition() const { return position_; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
    void SetNormalizedPosition(Vec2 p);
    UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }

private:
    bool horizontal_ = true;
    bool vertical_ = true;
    ObjectRef<GameObject> content_;
    Vec2 position_{0.f, 1.f}; // a new list shows its top
    UiEvent<Vec2> onValueChanged_;
};

} // namespace Engine
