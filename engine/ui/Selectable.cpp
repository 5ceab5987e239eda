#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) {
        return false;
    }
    // The groups above change only with the hierarchy's structure.
    const uint64_t version = world().structureVersion();
    if (version != groupsSeen_) {
        groupsAllow_ = GroupsAllowInteraction(*gameObject());
        groupsSeen_ = version;
    }
    return groupsAllow_;
}

Graphic* Selectable::targetGraphic() const {
    if (targetSet_) {
        return target_.Get();
    }
    const GameObject* go = gameObject();
    if (go == nullptr) {
        return nullptr;
    }
    // Components are only ever added (they go with their object), so the answer holds until the
    // object has more of them.
    if (go->Components().size() != ownGraphicSeen_) {
        ownGraphic_ = go->GetComponent<Graphic>();
        ownGraphicSeen_ = go->Components().size();
    }
    return ownGraphic_;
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
