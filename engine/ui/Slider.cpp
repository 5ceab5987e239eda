#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) {
        return;
    }
    min_ = whole_ ? std::round(v) : v;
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
    if (next == value_) {
        return;
    }
    value_ = next;
    if (notify) {
        onValueChanged_.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    return min_ == max_ ? 0.f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        return;
    }
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f));
}

} // namespace Engine
