// The base of controls the player operates (buttons, toggles, sliders, drop-downs, input fields).
#pragma once

#include "engine/Component.h"

namespace Engine {

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // interactable, active and enabled, and not switched off by a canvas group above it.
    bool IsInteractable() const;

private:
    bool interactable_ = true;
};

} // namespace Engine
