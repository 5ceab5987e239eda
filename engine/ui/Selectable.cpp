/*
 * Turns pointer and selection events into a state, and the state into a tint. The handlers only
 * set flags; currentState derives the state from them on demand, and LateUpdate applies its colour
 * each frame, so changes of interactability or colours need no notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(*gameObject());
}

Graphic* Selectable::targetGraphic() const {
    // Once a target has been assigned, losing it doesn't make the control tint its own graphic
    // instead.
    if (targetSet_) {
        return target_.Get();
    }
    return gameObject() != nullptr ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    targetSet_ = true;
}

// The order of the tests is the priority: disabled hides everything, and the pointer outranks
// selection. Sliding off while pressed leaves Pressed, and sliding back restores it, because
// pointerDown_ lasts until the release.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown_ && pointerInside_) {
        return SelectionState::Pressed;
    }
    if (pointerInside_) {
        return SelectionState::Highlighted;
    }
    return selected_ ? SelectionState::Selected : SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic();
    if (g == nullptr) {
        return;
    }
    switch (currentState()) {
    case SelectionState::Normal:
        g->SetTint(colors_.normal);
        break;
    case SelectionState::Highlighted:
        g->SetTint(colors_.highlighted);
        break;
    case SelectionState::Pressed:
        g->SetTint(colors_.pressed);
        break;
    case SelectionState::Selected:
        g->SetTint(colors_.selected);
        break;
    case SelectionState::Disabled:
        g->SetTint(colors_.disabled);
        break;
    }
}

void Selectable::OnDisable() {
    // Cleared here so that a control disabled under the pointer doesn't return looking pressed or
    // highlighted.
    pointerInside_ = false;
    pointerDown_ = false;
    selected_ = false;
    // A control switched off shows its normal look when it comes back.
    if (Graphic* g = targetGraphic()) {
        g->SetTint(colors_.normal);
    }
}

} // namespace Engine
