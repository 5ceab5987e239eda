#include "ui/PopupQualityGrowth.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IDevelopSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "ui/HeroScreens.h"
#include "ui/OnClick.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"

#include <string>

namespace Zarn::UI {

namespace {

using ThirdPart::Utility::ObjectPool;

void ShowIndex(const std::vector<Engine::ObjectRef<Engine::GameObject>>& lst, size_t shown) {
    for (size_t i = 0; i < lst.size(); ++i) {
        PanelBase::SetActive(lst[i].Get(), i == shown);
    }
}

} // namespace

void PopupQualityGrowth::Awake() {
    OnClick(btnSelectMat.Get(), this, [](PopupQualityGrowth& p) { p.OnClickSelectMat(); });
    OnClick(btnMatConfirm.Get(), this, [](PopupQualityGrowth& p) { p.CloseMaterialPanel(); });
    OnClick(btnMatCancel.Get(), this, [](PopupQualityGrowth& p) { p.CloseMaterialPanel(); });
    OnClick(btnConfirm.Get(), this, [](PopupQualityGrowth& p) { p.OnClickConfirm(); });
    OnClick(btnCancel.Get(), this, [](PopupQualityGrowth& p) { p.OnClickCancel(); });
    const Engine::ObjectRef<PopupQualityGrowth> self(this);
    Engine::GameObject& go = *gameObject();
    if (const auto mat = GetGlobalCfg().SelectedMat()) {
        // The material object lives as long as the game: the listener goes with the popup.
        mat->SelectedCount
            .RegisterWithInitValue([self](const int& n) {
                if (PopupQualityGrowth* p = self.Get()) {
                    p->OnSelectedCount(n);
                }
            })
            .UnRegisterWhenGameObjectDestroyed(go);
    }
    OnEvent<Event::RefreshQualityGrowthEvt>(this, [](PopupQualityGrowth& p) {
        if (p._matOpen) {
            p.RefreshMaterials();
        }
    });
}

void PopupQualityGrowth::InitWnd() {
    const bool evolution = GetGlobalCfg().IsEvolution();
    ShowIndex(titleLst, evolution ? 1 : 0);
    ShowIndex(tipLst, evolution ? 1 : 0);
    SetActive(skillUpgrade.Get(), false);
    SetActive(imgChosen.Get(), false);
    RecycleSlots();
    _matOpen = false;
    _updateScale = false;
    if (Engine::GameObject* panel = materialPanel.Get()) {
        Engine::Tweens::Kill(panel);
        panel->SetActive(false);
    }
    SetActive(attrChange.Get(), true);

    _originalCard = GetGlobalCfg().SelectedCard();
    _upgradedCard = _originalCard ? GetInventorySys().GetUpgradedCard(*_originalCard) : nullptr;
    auto& rules = GetInventorySys();
    const auto fill = [&rules](const std::vector<Engine::ObjectRef<Engine::Text>>& texts,
                               const Data::CardDataPtr& card) {
        const int values[] = {card ? rules.GetMaxLevel(*card) : 0, card ? rules.GetAtk(*card) : 0,
                              card ? rules.GetDef(*card) : 0, card ? rules.GetHp(*card) : 0};
        for (size_t i = 0; i < texts.size() && i < std::size(values); ++i) {
            SetText(texts[i].Get(), values[i]);
        }
    };
    fill(txtNowLst, _originalCard);
    fill(txtNextLst, _upgradedCard);
    if (SlotCardHead* head = cardHeadNow.Get()) {
        head->SetCardHead(_originalCard);
    }
    if (SlotCardHead* head = cardHeadNext.Get()) {
        head->SetCardHead(_upgradedCard);
    }
    if (const auto mat = GetGlobalCfg().SelectedMat()) {
        mat->ClearData();
        OnSelectedCount(0); // the count may have been 0 already: nobody was told
    }
}

void PopupQualityGrowth::ClearWnd() {
    PanelBase::ClearWnd();
    RecycleSlots();
}

void PopupQualityGrowth::LateUpdate() {
    if (_updateScale) {
        if (Engine::GameObject* content = matContent.Get()) {
            if (Engine::RectTransform* rect = content->rectTransform()) {
                Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
        }
    }
}

void PopupQualityGrowth::OnSelectedCount(int n) {
    auto& develop = GetSystem<Manager::IDevelopSystem>();
    const bool enough = develop.JudgeMatEnough();
    // The judgement counts entries again (a second unit of a chosen item is no new entry) and
    // sets the count it found: that is the count to show, not the one this call was told.
    if (const auto mat = GetGlobalCfg().SelectedMat()) {
        n = mat->SelectedCount.Value();
    }
    if (Engine::Text* text = txtChosenCount.Get()) {
        text->SetText(develop.GetSelectedCountText(n));
    }
    SetActive(txtHint.Get(), !enough);
    SetActive(imgChosen.Get(), n > 0);
    if (n > 0) {
        SetSprite(imgChosen.Get(), Data::Consts::ICON_SELECTED_MAT);
    }
}

// ---- the material panel ----

void PopupQualityGrowth::OnClickSelectMat() {
    Engine::GameObject* section = attrChange.Get();
    Engine::GameObject* panel = materialPanel.Get();
    if (section == nullptr || !section->activeSelf() || panel == nullptr) {
        return;
    }
    section->SetActive(false);
    Engine::RectTransform* rect = panel->rectTransform();
    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    Engine::Tweens::Kill(panel);
    if (rect != nullptr) {
        rect->SetSizeDelta({rect->sizeDelta().x, ANI_HEIGHT});
    }
    if (group != nullptr) {
        group->SetAlpha(0.f);
    }
    panel->SetActive(true);
    _matOpen = true;
    _updateScale = true;
    const Engine::ObjectRef<PopupQualityGrowth> self(this);
    if (rect != nullptr) {
        Engine::Tweens::DoSizeDelta(*rect, {rect->sizeDelta().x, ORI_HEIGHT}, kResizeTime)
            .SetUpdate(true)
            .OnComplete([self] {
                if (PopupQualityGrowth* p = self.Get()) {
                    p->_updateScale = false;
                }
            });
    }
    if (group != nullptr) {
        Engine::Tweens::DoFade(*group, 1.f, kFadeTime).SetUpdate(true);
    }
    RefreshMaterials();
}

void PopupQualityGrowth::CloseMaterialPanel() {
    Engine::GameObject* panel = materialPanel.Get();
    if (panel == nullptr || !_matOpen) {
        return;
    }
    _matOpen = false;
    _updateScale = true;
    panel->transform().SetLocalScale({1.f, 1.f, 1.f});
    Engine::Tweens::Kill(panel);
    const Engine::ObjectRef<PopupQualityGrowth> self(this);
    const auto done = [self] {
        if (PopupQualityGrowth* p = self.Get()) {
            p->_updateScale = false;
            SetActive(p->materialPanel.Get(), false);
            SetActive(p->attrChange.Get(), true);
            p->RecycleSlots();
        }
    };
    if (auto* group = panel->GetComponent<Engine::CanvasGroup>()) {
        Engine::Tweens::DoFade(*group, 0.f, kFadeTime).SetUpdate(true);
    }
    if (Engine::RectTransform* rect = panel->rectTransform()) {
        Engine::Tweens::DoSizeDelta(*rect, {rect->sizeDelta().x, ANI_HEIGHT}, kResizeTime)
            .SetUpdate(true)
            .OnComplete(done);
    } else {
        done();
    }
}

void PopupQualityGrowth::RecycleSlots() {
    for (Engine::GameObject* slot : _slotObjLst) {
        slot->SetName("Slot_Growth(Clone)"); // a pooled slot answers to no material
        ObjectPool::Recycle(slot);
    }
    _slotObjLst.clear();
}

std::string PopupQualityGrowth::SlotName(const Manager::GrowthMatSlot& material) const {
    // Named after what they offer, so a script or a test finds each one: "Item_<id>" (the chosen
    // units "Item_<id>_Chosen"), "Hero_<name>", a second card of one hero "Hero_<name>_2".
    if (material.kind == Manager::GrowthMatSlot::Kind::Item) {
        const int id = material.item ? material.item->ItemId : 0;
        return "Item_" + std::to_string(id) + (material.chosen ? "_Chosen" : "");
    }
    const std::string base = "Hero_" + (material.card ? material.card->GetCharName() : std::string());
    int same = 0;
    for (const Engine::GameObject* go : _slotObjLst) {
        const std::string& name = go->name();
        same +=
            name == base || (name.size() > base.size() && name.compare(0, base.size() + 1, base + "_") == 0);
    }
    return same == 0 ? base : base + "_" + std::to_string(same + 1);
}

void PopupQualityGrowth::RefreshMaterials() {
    RecycleSlots();
    Engine::GameObject* content = matContent.Get();
    if (content == nullptr) {
        return;
    }
    for (const Manager::GrowthMatSlot& material : GetSystem<Manager::IDevelopSystem>().GetGrowthMatLst()) {
        const bool item = material.kind == Manager::GrowthMatSlot::Kind::Item;
        Engine::GameObject* go =
            ObjectPool::Spawn(item ? "Slot_Item_Growth" : "Slot_Card_Growth", &content->transform());
        if (go == nullptr) {
            continue;
        }
        if (item) {
            if (auto* slot = go->GetComponent<SlotItemGrowth>()) {
                slot->SetMaterial(material);
            }
        } else if (auto* slot = go->GetComponent<SlotCardGrowth>()) {
            slot->SetMaterial(material);
        }
        go->SetName(SlotName(material));
        _slotObjLst.push_back(go);
    }
    if (auto* grid = content->GetComponent<Engine::GridLayoutGroup>()) {
        FitGridContent(*grid); // the list scrolls over every material and no further
    }
}

// ---- confirm and cancel ----

void PopupQualityGrowth::OnClickConfirm() {
    // Pays and grows, or shows the short-materials tip; the hero detail redraws either way.
    if (GetSystem<Manager::IDevelopSystem>().ConfirmGrowth()) {
        UIRoot::HidePanel(Data::PanelEnum::PopupQualityGrowth);
    }
}

void PopupQualityGrowth::OnClickCancel() {
    UIRoot::HidePanel(Data::PanelEnum::PopupQualityGrowth);
}

} // namespace Zarn::UI
