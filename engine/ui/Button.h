// A button: listeners that run when it is clicked.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button final : public Selectable {
public:
    UiEvent<>& onClick() { return onClick_; }
    // A click from the player (or a test): runs onClick when IsInteractable(); returns whether it did.
    bool Click();

private:
    UiEvent<> onClick_;
};

} // namespace Engine
