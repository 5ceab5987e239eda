#include "ui/FormationEntry.h"

#include "api/CardData.h"
#include "api/Commands.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/HtmlColor.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PanelBase.h"

#include <string>

namespace Zarn::UI {

void FormationEntry::Awake() {
    EnsureParts();
}

// A panel fills its list while it may still be off in the hierarchy (before Awake has run), so
// the parts are made on first need.
void FormationEntry::EnsureParts() {
    if (_partsMade) {
        return;
    }
    _partsMade = true;
    Engine::GameObject& go = *gameObject();
    _button = go.GetComponent<Engine::Button>();
    if (Engine::Transform* t = transform().Find("Text")) {
        _text = t->gameObject()->GetComponent<Engine::Text>();
    }
    const Engine::ObjectRef<FormationEntry> self(this);
    if (Engine::Button* b = _button.Get()) {
        b->onClick().AddListener([self] {
            if (FormationEntry* e = self.Get()) {
                e->OnClickSlot();
            }
        });
    }
    // The check mark: a green tile in the upper right corner that takes the tap back.
    Engine::GameObject* check = world().CreateUIObject("Check", &transform());
    if (Engine::RectTransform* rt = check->rectTransform()) {
        rt->SetSizeDelta({56.f, 56.f});
        rt->SetLocalPosition({50.f, 50.f, 0.f});
    }
    auto* image = check->AddComponent<Engine::Image>();
    image->SetSprite("white");
    image->SetColor(Engine::ParseHtmlColor("#3FBF5A").value_or(Engine::Color{}));
    check->AddComponent<Engine::Button>()->onClick().AddListener([self] {
        if (FormationEntry* e = self.Get()) {
            e->OnClickCheck();
        }
    });
    check->SetLayer(go.layer());
    check->SetActive(false);
    _check = check;
}

void FormationEntry::SetCharaCard(Data::CardDataPtr card) {
    EnsureParts();
    cardData = std::move(card);
    if (Engine::Text* text = _text.Get()) {
        text->SetText(cardData ? cardData->GetDisplayName() + " " + std::string(Data::Consts::LEVEL_PREF) +
                                     std::to_string(cardData->GetLevel())
                               : std::string());
    }
    SetCheck(cardData && cardData->IsOn);
}

void FormationEntry::SetCheck(bool hasCheck) {
    EnsureParts();
    if (cardData) {
        cardData->IsOn = hasCheck;
    }
    if (Engine::Button* b = _button.Get()) {
        b->SetInteractable(!hasCheck);
    }
    PanelBase::SetActive(_check.Get(), hasCheck);
}

void FormationEntry::OnClickSlot() {
    if (!cardData) {
        return;
    }
    SetCheck(true);
    Command::ClickCharaSlotCmd cmd;
    cmd.CharaName = cardData->GetCharName();
    SendCommand(cmd);
}

void FormationEntry::OnClickCheck() {
    if (!cardData) {
        return;
    }
    Command::ClickCharaBackPkgCmd cmd;
    cmd.CharaUIName = cardData->GetCharUiName();
    SendCommand(cmd);
}

} // namespace Zarn::UI
