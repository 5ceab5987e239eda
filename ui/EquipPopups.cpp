#include "ui/EquipPopups.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "api/IUIEventSystem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/OnClick.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"

#include <algorithm>
#include <string>

namespace Zarn::UI {

namespace {

using ThirdPart::Utility::ObjectPool;

// The events name pieces and heroes by address: the package's own shared objects.
Data::EquipDataPtr OwnedEquip(Data::IInventoryData& inventory, const Data::EquipData* equip) {
    if (equip == nullptr) {
        return nullptr;
    }
    for (const Data::EquipList* list : {&inventory.EquipHasHolder(), &inventory.EquipInPkg()}) {
        for (const auto& piece : *list) {
            if (piece.get() == equip) {
                return piece;
            }
        }
    }
    return nullptr;
}

Data::CardDataPtr OwnedCard(Data::IInventoryData& inventory, const Data::CardData* card) {
    for (const auto& c : inventory.CardPackage()) {
        if (c.get() == card) {
            return c;
        }
    }
    return nullptr;
}

void CloseBoth() {
    UIRoot::HidePanel(Data::PanelEnum::PopupEquipInfo);
    UIRoot::HidePanel(Data::PanelEnum::PopupEquipSelect);
}

} // namespace

// ---- a bar ----

void EquipSelectBar::Awake() {
    OnClick(btnEquip.Get(), this, [](EquipSelectBar& b) { b.OnClickEquip(); });
    OnClick(btnReplace.Get(), this, [](EquipSelectBar& b) { b.OnClickReplace(); });
}

void EquipSelectBar::SetEntry(const Manager::EquipSelectEntry& entry, Data::CardDataPtr hero,
                              Data::EquipDataPtr oldEquip) {
    using Kind = Manager::EquipSelectEntry::Kind;
    _equip = entry.equip;
    _hero = std::move(hero);
    _oldEquip = std::move(oldEquip);
    if (SlotEquip* slot = slotEquip.Get()) {
        slot->SetSlotEquip(_equip, false);
    }
    if (Engine::Text* text = txtName.Get()) {
        text->SetText(_equip ? _equip->GetEquipName() : std::string());
    }
    const bool worn = _equip && _equip->HasHolder();
    PanelBase::SetActive(wornMark.Get(), worn);
    if (SlotCardHead* head = cardHead.Get()) {
        head->gameObject()->SetActive(worn);
        if (worn) {
            head->SetCardHead(_equip->Holder);
        }
    }
    PanelBase::SetActive(btnEquip.Get(), entry.kind == Kind::Wear);
    PanelBase::SetActive(btnReplace.Get(), entry.kind == Kind::Replace);
}

void EquipSelectBar::OnClickEquip() {
    if (_hero && _equip && GetSystem<Manager::IEquipmentSystem>().WearEquip(_hero, _equip)) {
        CloseBoth();
    }
}

void EquipSelectBar::OnClickReplace() {
    if (_hero && _equip && GetSystem<Manager::IEquipmentSystem>().ReplaceEquip(_hero, _equip, _oldEquip)) {
        CloseBoth();
    }
}

// ---- the selection popup ----

void PopupEquipSelect::Init() {
    OnEvent<Event::ShowEquipSelectEvt>(this, [](PopupEquipSelect& p, const Event::ShowEquipSelectEvt& e) {
        auto& inventory = p.GetInventoryData();
        p.ShowSelection(e.Type, OwnedCard(inventory, e.SelectCard), OwnedEquip(inventory, e.OldEquip));
    });
}

void PopupEquipSelect::Awake() {
    OnClick(btnClose.Get(), this,
            [](PopupEquipSelect&) { UIRoot::HidePanel(Data::PanelEnum::PopupEquipSelect); });
}

void PopupEquipSelect::ClearWnd() {
    PanelBase::ClearWnd();
    Recycle();
}

void PopupEquipSelect::Recycle() {
    for (Engine::GameObject* bar : _reusableObjLst) {
        bar->SetName("Equip_Select_Bar(Clone)"); // a pooled bar answers to no place in the list
        ObjectPool::Recycle(bar);
    }
    _reusableObjLst.clear();
}

void PopupEquipSelect::ShowSelection(int type, const Data::CardDataPtr& hero,
                                     const Data::EquipDataPtr& oldEquip) {
    if (!hero) {
        return;
    }
    UIRoot::ShowPanel(Data::PanelEnum::PopupEquipSelect, Data::PanelType::PopUI);
    _selectCardData = hero;
    Recycle();
    Engine::GameObject* parent = content.Get();
    for (const auto& entry :
         GetSystem<Manager::IEquipmentSystem>().GetEquipSelectLst(type, *hero, oldEquip)) {
        Engine::GameObject* go =
            ObjectPool::Spawn("Equip_Select_Bar", parent != nullptr ? &parent->transform() : nullptr);
        if (go == nullptr) {
            continue;
        }
        if (auto* bar = go->GetComponent<EquipSelectBar>()) {
            bar->SetEntry(entry, hero, oldEquip);
        }
        // Named by their place in the list, so a script or a test finds each one.
        go->SetName("Bar_" + std::to_string(_reusableObjLst.size()));
        _reusableObjLst.push_back(go);
    }
}

// ---- the information popup ----

void PopupEquipInfo::Init() {
    OnEvent<Event::ShowEquipInfoEvt>(this, [](PopupEquipInfo& p, const Event::ShowEquipInfoEvt& e) {
        p.ShowEquip(OwnedEquip(p.GetInventoryData(), e.EquipData), e.Interactive);
    });
}

void PopupEquipInfo::Awake() {
    const auto close = [](PopupEquipInfo&) { UIRoot::HidePanel(Data::PanelEnum::PopupEquipInfo); };
    OnClick(btnClose.Get(), this, close);
    OnClick(bgClose.Get(), this, close);
    for (Engine::Button* b : {btnImprove.Get(), btnReset.Get(), btnStrengthen.Get()}) {
        OnClick(b, this, [](PopupEquipInfo& p) { p.GetGameSys().TipDeveloping(); });
    }
    OnClick(btnRemove.Get(), this, [](PopupEquipInfo& p) { p.OnClickRemove(); });
    OnClick(btnReplace.Get(), this, [](PopupEquipInfo& p) { p.OnClickReplace(); });
}

void PopupEquipInfo::ShowEquip(const Data::EquipDataPtr& equip, bool interactive) {
    _equipData = equip;
    _interactive = interactive;
    auto& equipment = GetSystem<Manager::IEquipmentSystem>();
    const auto set = [](const Engine::ObjectRef<Engine::Text>& text, std::string_view value) {
        if (Engine::Text* t = text.Get()) {
            t->SetText(std::string(value));
        }
    };
    set(txtName, equip ? equip->GetEquipName() : std::string());
    set(txtPosition, equip ? equipment.GetPositionStr(*equip) : std::string());
    set(txtCareer, equip ? equipment.GetCareerStr(*equip) : std::string());
    set(txtDesc, equip ? equip->GetEquipDesc() : std::string()); // in the player's language
    for (size_t i = 0; i < txtAttrLst.size(); ++i) {
        set(txtAttrLst[i], equip ? equipment.GetAttrString(*equip, static_cast<int>(i) + 1) : std::string());
    }
    if (SlotEquip* slot = slotEquip.Get()) {
        slot->SetSlotEquip(equip, false);
    }
    SetActive(btnImprove.Get(), interactive);
    SetActive(btnReset.Get(), interactive);
    SetActive(buttonGroup.Get(), interactive);
    SetActive(btnEquip.Get(), false);
}

void PopupEquipInfo::OnClickRemove() {
    if (_equipData && _equipData->HasHolder() &&
        GetSystem<Manager::IEquipmentSystem>().TakeOffEquip(_equipData)) {
        UIRoot::HidePanel(Data::PanelEnum::PopupEquipInfo);
    }
}

void PopupEquipInfo::OnClickReplace() {
    if (_equipData && _equipData->HasHolder()) {
        const auto* row = _equipData->GetEquip();
        GetUIEventSys().ShowEquipSelect(row != nullptr ? row->Position() : 0, _equipData->Holder.get(),
                                        _equipData.get());
    }
}

} // namespace Zarn::UI
