// A toggle (a tick box or a tab), optionally one of a group in which at most one is on.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, clicking the toggle that is on
// leaves it on.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    // The toggles of the group that are on (freed ones skipped).
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    // Switches every other member off (with notification) after t went on.
    void NotifyOn(Toggle* t);

    std::vector<ObjectRef<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // onValueChanged runs only when the value changes; in a group, the others go off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }
    // A click: flips the toggle when IsInteractable() (a grouped toggle that is on stays on unless
    // the group allows switching off). Returns whether the click was taken.
    bool Click();

    ToggleGroup* group() const { return group_.Get(); }
    // nullptr leaves the group.
    void SetGroup(ToggleGroup* g);
    // The mark shown while the toggle is on (its alpha follows isOn); nullptr: none.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowMark();

    bool isOn_ = false;
    ObjectRef<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
    ObjectRef<ToggleGroup> group_;
};

} // namespace Engine
