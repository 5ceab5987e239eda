// A slider: a value between a minimum and a maximum, optionally whole numbers only.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>

namespace Engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// The player drags the handle or presses anywhere on the track (the handle's parent, else the
// fill's parent); the fill and the handle follow the value.
class Image;

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range keeps the value inside it (notifying if that moves it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    // Rounds the value at once when switched on.
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d) { direction_ = d; }

    float value() const { return value_; }
    // Clamped to the range (min and max in either order), rounded when wholeNumbers; a NaN is
    // ignored. onValueChanged runs only when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    // The element stretched to the value (an Image filled by it when its type is Filled), and
    // the handle placed at it; nullptr: none.
    GameObject* fillRect() const { return fill_.Get(); }
    void SetFillRect(GameObject* go);
    GameObject* handleRect() const { return handle_.Get(); }
    void SetHandleRect(GameObject* go);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void CheckRefs();
    void SetFromPointer(const PointerEventData& e);

    ObjectRef<GameObject> fill_;
    ObjectRef<GameObject> handle_;
    // fill_ and handle_ as checked after refsFreedSeen_ objects of the world were freed.
    GameObject* fillLive_ = nullptr;
    GameObject* handleLive_ = nullptr;
    uint64_t refsFreedSeen_ = 0;
    bool refsChecked_ = false;
    // The fill's image, looked up again only when the fill or its components change.
    Image* fillImage_ = nullptr;
    ObjectId fillSeen_;
    size_t fillComponentsSeen_ = 0;

    float min_ = 0.f;
    float max_ = 1.f;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0.f;
    UiEvent<float> onValueChanged_;
};

} // namespace Engine
