#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) {
        return;
    }
    min_ = whole_ ? std::round(v) : v;
    // Passes the present value through the new range: a value of 0.2 with a new minimum of 0.5
    // becomes 0.5 and is reported.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) {
        return;
    }
    max_ = whole_ ? std::round(v) : v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    if (whole_) {
        // The limits are rounded before the value, so that rounding in Clamp can't leave the
        // range.
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, while min_ may be above max_.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        return;
    }
    const float next = Clamp(v);
    // Stops repeated notifications, including those from a handler that sets the same value again.
    if (next == value_) {
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) {
        onValueChanged_.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // Holds for a reversed range too: with min 10, max 0 and value 2.5 it is -7.5 / -10 = 0.75.
    // The equality test avoids dividing by zero.
    return min_ == max_ ? 0.f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        return;
    }
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetFillRect(GameObject* go) {
    fill_ = go;
    refsChecked_ = false;
    UpdateVisuals();
}

void Slider::SetHandleRect(GameObject* go) {
    handle_ = go;
    refsChecked_ = false;
    UpdateVisuals();
}

void Slider::CheckRefs() {
    // Restyled every frame: the references are checked again only after the world freed something.
    const bool inWorld = gameObject() != nullptr;
    const uint64_t freed = inWorld ? world().objectsFreed() : 0;
    if (!inWorld || !refsChecked_ || freed != refsFreedSeen_) {
        fillLive_ = fill_.Get();
        handleLive_ = handle_.Get();
        refsChecked_ = inWorld;
        refsFreedSeen_ = freed;
    }
}

void Slider::UpdateVisuals() {
    CheckRefs();
    const float t = std::clamp(normalizedValue(), 0.f, 1.f);
    const bool horizontal =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    const bool reversed =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    // The anchors are made whole rather than written a field at a time: restyled every frame.
    const auto along = [horizontal](float lo, float hi) {
        return horizontal ? std::pair{Vec2{lo, 0.f}, Vec2{hi, 1.f}} : std::pair{Vec2{0.f, lo}, Vec2{1.f, hi}};
    };
    if (GameObject* f = fillLive_) {
        if (f->Id() != fillSeen_ || f->Components().size() != fillComponentsSeen_) {
            fillImage_ = f->GetComponent<Image>();
            fillSeen_ = f->Id();
            fillComponentsSeen_ = f->Components().size();
        }
        Image* img = fillImage_;
        if (img != nullptr && img->type() == ImageType::Filled) {
            img->SetFillAmount(t);
        } else if (RectTransform* rt = f->rectTransform()) {
            const auto [mn, mx] = reversed ? along(1.f - t, 1.f) : along(0.f, t);
            rt->SetAnchors(mn, mx);
        }
    }
    if (GameObject* h = handleLive_) {
        if (RectTransform* rt = h->rectTransform()) {
            const float at = reversed ? 1.f - t : t;
            const auto [mn, mx] = along(at, at);
            rt->SetAnchors(mn, mx);
        }
    }
}

// Measures against the parent of the handle or fill, because their anchors are fractions of it and
// it stays put while they move.
void Slider::SetFromPointer(const PointerEventData& e) {
    GameObject* area = nullptr;
    if (GameObject* h = handle_.Get(); h != nullptr && h->transform().parent() != nullptr) {
        area = h->transform().parent()->gameObject();
    } else if (GameObject* f = fill_.Get(); f != nullptr && f->transform().parent() != nullptr) {
        area = f->transform().parent()->gameObject();
    } else {
        area = gameObject();
    }
    const RectTransform* rt = area->rectTransform();
    Vec2 local;
    if (rt == nullptr || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                             *rt, e.position, e.pressEventCamera, local)) {
        return;
    }
    const RectF r = rt->rect();
    const bool horizontal =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    const bool reversed =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const float len = horizontal ? r.w : r.h;
    if (!(len > 0.f)) {
        return;
    }
    // Local points are relative to the pivot, so the rectangle's start is subtracted. With r.x =
    // -100, a width of 200 and local.x = 50, t is 0.75, or 0.25 when reversed.
    float t = horizontal ? (local.x - r.x) / len : (local.y - r.y) / len;
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(reversed ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base records the press even when the control can't be used.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        SetFromPointer(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    // Tested on each event, so a slider disabled in mid-drag stops following.
    if (IsInteractable()) {
        SetFromPointer(e);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false; // the handle follows from the first movement
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

} // namespace Engine
