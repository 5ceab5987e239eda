/*
 * Switches toggles on and off and keeps a group to at most one that is on. Clicks, setters and the
 * group's own switching-off all end in Toggle::Set, which changes the flag, the mark and the group
 * before it calls listeners.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    // A snapshot, so that callers can switch toggles whose listeners join or leave the group
    // meanwhile.
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.Get(); t != nullptr && t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff_;
    // Lifted for the loop, or Set would refuse to switch off the last toggle on.
    allowSwitchOff_ = true;
    for (Toggle* t : ActiveToggles()) {
        t->SetIsOn(false);
    }
    allowSwitchOff_ = keep;
}

void ToggleGroup::Add(Toggle* t) {
    std::erase_if(toggles_, [](const ObjectRef<Toggle>& r) { return !r; });
    if (std::find(toggles_.begin(), toggles_.end(), ObjectRef<Toggle>(t)) == toggles_.end()) {
        toggles_.emplace_back(t);
    }
}

void ToggleGroup::Remove(Toggle* t) {
    const ObjectRef<Toggle> ref(t);
    std::erase_if(toggles_, [&ref](const ObjectRef<Toggle>& r) { return !r || r == ref; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
    for (Toggle* t : ActiveToggles()) {
        if (t != on) {
            t->SetIsOn(false);
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

// Silent for this toggle only: those the group switches off in turn still notify their listeners.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        return;
    }
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that may not be empty stays on.
    if (!on && g != nullptr && !g->allowSwitchOff() && g->ActiveToggles().size() == 1) {
        return;
    }
    // Stored before NotifyOn: with A on and B going on, the group then counts two, so A passes the
    // check above and goes off.
    isOn_ = on;
    ShowMark();
    if (on && g != nullptr) {
        g->NotifyOn(this);
    }
    if (notify) {
        onValueChanged_.Invoke(isOn_);
    }
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic_.Get()) {
        Color t = mark->tint();
        t.a = isOn_ ? 1.f : 0.f;
        mark->SetTint(t);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowMark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    Click();
}

bool Toggle::Click() {
    if (!IsInteractable()) {
        return false;
    }
    SetIsOn(!isOn_);
    return true;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) {
        old->Remove(this);
    }
    group_ = g;
    if (g != nullptr) {
        g->Add(this);
        // A toggle that joins while on displaces the one already on.
        if (isOn_) {
            g->NotifyOn(this);
        }
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->Remove(this);
    }
}

} // namespace Engine
