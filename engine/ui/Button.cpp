/*
 * Routes pointer clicks and direct calls through one interactability check before listeners run.
 */
#include "engine/ui/Button.h"

namespace Engine {

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

} // namespace Engine
