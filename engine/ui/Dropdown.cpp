#include "engine/ui/Dropdown.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

int Dropdown::Clamp(int index) const {
    if (options_.empty()) {
        return 0;
    }
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    const int next = Clamp(index);
    const bool changed = next != value_;
    value_ = next;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    Set(value_, true);
}

void Dropdown::ClearOptions() {
    options_.clear();
    Set(value_, true);
}

void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = caption_.Get()) {
        t->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)]);
    }
}

} // namespace Engine
