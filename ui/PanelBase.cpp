/*
 * Switches a panel on or off together with its fill or clean-up step, and offers helpers that
 * accept null elements. The Transform and Component forms only look up the object or text and pass
 * it on, so the null check that matters sits in the GameObject and Text forms. GetTrans searches
 * from the panel itself when it gets no starting point.
 */
#include "ui/PanelBase.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "ui/PopupTip.h"

#include <string>

namespace Zarn::UI {

void PanelBase::ClearWnd() {
    PopupTip::HideTip();
}

void PanelBase::SetWndState(bool isActive, Data::PanelType /*type*/) {
    if (gameObject()->activeSelf() != isActive) {
        gameObject()->SetActive(isActive);
    }
    // The hook runs after the switch, so InitWnd finds the object already on. It also runs when
    // nothing was switched, so showing an open panel again refills it.
    if (isActive) {
        InitWnd();
    } else {
        ClearWnd();
    }
}

bool PanelBase::GetWndState() const {
    return gameObject()->activeSelf();
}

void PanelBase::SetActive(Engine::GameObject* element, bool state) {
    if (element != nullptr) {
        element->SetActive(state);
    }
}

void PanelBase::SetActive(Engine::Transform* element, bool state) {
    SetActive(element != nullptr ? element->gameObject() : nullptr, state);
}

void PanelBase::SetActive(Engine::Component* element, bool state) {
    SetActive(element != nullptr ? element->gameObject() : nullptr, state);
}

void PanelBase::SetText(Engine::Text* text, std::string_view context) {
    if (text != nullptr) {
        text->SetText(std::string(context));
    }
}

void PanelBase::SetText(Engine::Text* text, int num) {
    if (text != nullptr) {
        text->SetText(std::to_string(num));
    }
}

void PanelBase::SetText(Engine::Transform* trans, std::string_view context) {
    // A transform without a text component yields null as well and is skipped like a null
    // transform.
    SetText(trans != nullptr ? trans->gameObject()->GetComponent<Engine::Text>() : nullptr, context);
}

void PanelBase::SetText(Engine::Transform* trans, int num) {
    SetText(trans != nullptr ? trans->gameObject()->GetComponent<Engine::Text>() : nullptr, num);
}

Engine::Transform* PanelBase::GetTrans(Engine::Transform* trans, std::string_view name) const {
    const Engine::Transform& from = trans != nullptr ? *trans : transform();
    return from.Find(name);
}

} // namespace Zarn::UI
