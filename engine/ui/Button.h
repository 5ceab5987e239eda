// A button: listeners that run when it is clicked (a tap released over it, or Click()).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& onClick() { return onClick_; }
    // A click from the player (or a test): runs onClick when IsInteractable(); returns whether it did.
    bool Click();
    void OnPointerClick(PointerEventData& e) override;

private:
    UiEvent<> onClick_;
};

} // namespace Engine
