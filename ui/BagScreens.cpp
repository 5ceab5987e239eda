#include "ui/BagScreens.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IRewardSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "config/Rows.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/ButtonLongPress.h"
#include "ui/HeroScreens.h"
#include "ui/OnClick.h"
#include "ui/PopupTip.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <array>
#include <string>

namespace Zarn::UI {

using Data::Consts;
using ThirdPart::Utility::ObjectPool;

namespace {

constexpr int kFixedBox = 3;
constexpr int kDebris = 4;
constexpr int kOptionalBox = 5;
constexpr int kRandomBox = 6;
constexpr std::array<int, 3> kIgnored = {Consts::ITEM_COIN_ID, Consts::ITEM_DIA_ID, Consts::ITEM_EXP_ID};
constexpr const char* kGreen = "#75EC5F";
constexpr const char* kRed = "#CE0000";

// A tap and each repeat of a hold.
template <class C, class Fn> void OnPress(ButtonLongPress* button, C* owner, Fn fn) {
    if (button == nullptr) {
        return;
    }
    const Engine::ObjectRef<C> self(owner);
    auto call = [self, fn] {
        if (C* c = self.Get()) {
            fn(*c);
        }
    };
    button->onClick.AddListener(call);
    button->onLongPress.AddListener(call);
}

void Show(Engine::GameObject* go, bool on) {
    if (go != nullptr && go->activeSelf() != on) {
        go->SetActive(on);
    }
}

} // namespace

// ---- the bag ----

bool KnapsackUI::Ignored(int itemId) {
    return std::find(kIgnored.begin(), kIgnored.end(), itemId) != kIgnored.end();
}

bool KnapsackUI::ShowsOnTab(int pageType, int tab) {
    if (tab == 0) {
        return true;
    }
    if (tab < 1 || tab > 3) {
        return false;
    }
    // Pages 1 and 2 go to tab 1, page 3 to tab 2, page 4 to tab 3; page 10 only to tab 0.
    const int page = pageType > 1 ? pageType - 1 : pageType;
    return page == tab;
}

void KnapsackUI::Awake() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        const int t = static_cast<int>(i);
        OnClick(tabs[i].Get(), this, [t](KnapsackUI& k) { k.OnClickTab(t); });
    }
    OnEvent<Event::RefreshKnapsackUIEvt>(this, [](KnapsackUI& k) { k.Refresh(); });
}

void KnapsackUI::InitWnd() {
    Refresh();
}

void KnapsackUI::Refresh() {
    for (auto& ref : _itemSlots) {
        if (SlotItem* s = ref.Get()) {
            s->RecycleSlot();
        }
    }
    _itemSlots.clear();
    for (auto& ref : _equipSlots) {
        if (SlotEquip* s = ref.Get()) {
            s->RecycleSlot();
        }
    }
    _equipSlots.clear();
    Engine::GridLayoutGroup* g = grid.Get();
    Engine::Transform* parent = g != nullptr ? &g->transform() : nullptr;
    for (const Data::ItemDataPtr& stack : GetInventoryData().ItemInPkg()) {
        if (!stack || Ignored(stack->ItemId)) {
            continue;
        }
        Engine::GameObject* go = ObjectPool::Spawn(Consts::SLOT_ITEM, parent);
        if (go == nullptr) {
            continue;
        }
        // Named after the item, so a script or a test finds each one (the first stack of it).
        go->SetName("Item_" + std::to_string(stack->ItemId));
        if (auto* s = go->GetComponent<SlotItem>()) {
            s->SetSlotItem(stack);
            _itemSlots.emplace_back(s);
        }
    }
    for (const Data::EquipDataPtr& piece : GetInventoryData().EquipInPkg()) {
        if (!piece) {
            continue;
        }
        Engine::GameObject* go = ObjectPool::Spawn(Consts::SLOT_EQUIP, parent);
        if (go == nullptr) {
            continue;
        }
        go->SetName("Equip_" + std::to_string(piece->EquipVal.EquipId));
        if (auto* s = go->GetComponent<SlotEquip>()) {
            s->SetSlotEquip(piece, false);
            _equipSlots.emplace_back(s);
        }
    }
    ApplyTab();
}

void KnapsackUI::OnClickTab(int tab) {
    itemType = tab;
    ApplyTab();
}

void KnapsackUI::ApplyTab() {
    for (const auto& ref : _itemSlots) {
        if (SlotItem* s = ref.Get()) {
            const Data::ItemDataPtr& stack = s->GetItemData();
            Show(s->gameObject(), stack && itemType != 4 && ShowsOnTab(stack->GetPageType(), itemType));
        }
    }
    for (const auto& ref : _equipSlots) {
        if (SlotEquip* s = ref.Get()) {
            Show(s->gameObject(), itemType == 0 || itemType == 4);
        }
    }
    if (Engine::GridLayoutGroup* g = grid.Get()) {
        FitGridContent(*g);
    }
    if (Engine::ScrollRect* s = scrollView.Get()) {
        s->SetVerticalNormalizedPosition(1.f);
    }
}

// ---- the item popup ----

void PopupItemInfo::Awake() {
    OnPress(btnAdd.Get(), this, [](PopupItemInfo& p) { p.OnClickAdd(); });
    OnPress(btnMinus.Get(), this, [](PopupItemInfo& p) { p.OnClickMinus(); });
    OnClick(btnUse.Get(), this, [](PopupItemInfo& p) { p.OnClickUse(); });
    OnClick(btnClose.Get(), this, [](PopupItemInfo& p) { p.OnClickClose(); });
    OnClick(bgClose.Get(), this, [](PopupItemInfo& p) { p.OnClickClose(); });
    if (Engine::Slider* s = sliderAmount.Get()) {
        const Engine::ObjectRef<PopupItemInfo> self(this);
        s->onValueChanged().AddListener([self](float v) {
            if (PopupItemInfo* p = self.Get()) {
                p->OnSlider(v);
            }
        });
    }
}

void PopupItemInfo::InitWnd() {
    PopupTip::HideTip();
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    RecycleLower();
    if (!selected || !selected->GetItemData()) {
        return;
    }
    const Data::ItemDataPtr& stack = selected->GetItemData();
    _infoType = static_cast<int>(selected->GetInfoType());
    SetText(txtName.Get(), stack->GetDisplayName());
    if (SlotItem* s = slotItem.Get()) {
        s->SetSlotItem(stack);
    }
    SetText(txtDesc.Get(), stack->GetDisplayDesc());
    // Plain stock only shows itself: no amount, no use, no contents.
    const bool amountMode = selected->GetInfoType() != Data::InfoType::Normal;
    for (Engine::Component* part :
         {static_cast<Engine::Component*>(sliderAmount.Get()), static_cast<Engine::Component*>(btnAdd.Get()),
          static_cast<Engine::Component*>(btnMinus.Get()), static_cast<Engine::Component*>(txtAmount.Get()),
          static_cast<Engine::Component*>(btnUse.Get())}) {
        SetActive(part, amountMode);
    }
    if (Engine::GridLayoutGroup* g = lowerList.Get()) {
        // The lower list's scroll view.
        if (Engine::Transform* view = g->transform().parent()) {
            SetActive(view, amountMode);
        }
    }
    if (!amountMode) {
        return;
    }
    _unitsPerUse = 1;
    if (selected->GetItemType() == kDebris) {
        _unitsPerUse = std::max(0, GetInventorySys().GetDebrisCost(*stack));
    }
    _maxNum = _unitsPerUse > 0 ? stack->Number / _unitsPerUse : 0;
    _amount = _maxNum > 0 ? 1 : 0;
    selected->AmountUsed = _amount * _unitsPerUse;
    SetAmountState();
    FillLowerList();
}

void PopupItemInfo::SetAmountState() {
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    if (!selected) {
        return;
    }
    // Debris is afforded when one whole exchange is held; every other type always. A random box
    // is not opened (its draw is not settled): offering its use would take nothing and give
    // nothing, so it is refused with the cannot-use tip.
    _canAfford = selected->GetItemType() != kDebris || _maxNum > 0;
    _canUse = _canAfford && _amount > 0 && selected->GetItemType() != kRandomBox;
    selected->AmountUsed = _amount * _unitsPerUse;
    if (ButtonLongPress* b = btnAdd.Get()) {
        if (auto* button = b->gameObject()->GetComponent<Engine::Button>()) {
            button->SetInteractable(_canAfford && _amount < _maxNum);
        }
    }
    if (ButtonLongPress* b = btnMinus.Get()) {
        if (auto* button = b->gameObject()->GetComponent<Engine::Button>()) {
            button->SetInteractable(_canAfford && _amount > 1);
        }
    }
    const int shown = _canAfford ? _amount : 0;
    if (Engine::Slider* s = sliderAmount.Get()) {
        s->SetInteractable(_canAfford && _maxNum > 1);
        _settingSlider = true;
        s->SetValue(_maxNum > 0 ? static_cast<float>(shown) / static_cast<float>(_maxNum) : 0.f);
        _settingSlider = false;
    }
    if (Engine::Text* t = txtAmount.Get()) {
        std::string text = std::to_string(shown) + "/" + std::to_string(_maxNum);
        if (_unitsPerUse > 1) {
            // Whole exchanges, and the debris they take.
            text += "  (" + std::to_string(shown * _unitsPerUse) + ")";
        }
        t->SetText(text);
        t->SetColor(Uti::UtiGeneral::GetColor(_canAfford ? kGreen : kRed));
    }
}

void PopupItemInfo::OnSlider(float v) {
    if (_settingSlider) {
        return;
    }
    // At least one: a use of nothing is no use.
    _amount = std::clamp(static_cast<int>(static_cast<float>(_maxNum) * v), std::min(1, _maxNum), _maxNum);
    SetAmountState();
}

void PopupItemInfo::OnClickAdd() {
    if (_amount < _maxNum) {
        ++_amount;
    }
    SetAmountState();
}

void PopupItemInfo::OnClickMinus() {
    if (_amount > 1) {
        --_amount;
    }
    SetAmountState();
}

void PopupItemInfo::OnClickUse() {
    if (_canUse) {
        UIRoot::ShowPanel(Data::PanelEnum::PopupEnsureTip, Data::PanelType::PopUI);
    } else {
        GetGameSys().TipCanNotUse();
    }
}

void PopupItemInfo::OnClickClose() {
    switch (static_cast<Data::InfoType>(_infoType)) {
    case Data::InfoType::Normal:
        UIRoot::HidePanel(Data::PanelEnum::PopupItemInfo);
        break;
    case Data::InfoType::SetNum:
        UIRoot::HidePanel(Data::PanelEnum::PopupItemSelect_1);
        break;
    case Data::InfoType::Select:
        UIRoot::HidePanel(Data::PanelEnum::PopupItemSelect_2);
        break;
    }
}

void PopupItemInfo::RecycleLower() {
    for (auto& ref : _lower) {
        if (Engine::GameObject* go = ref.Get()) {
            ObjectPool::Recycle(go);
        }
    }
    _lower.clear();
}

void PopupItemInfo::FillLowerList() {
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    if (!selected) {
        return;
    }
    Engine::GridLayoutGroup* g = lowerList.Get();
    Engine::Transform* parent = g != nullptr ? &g->transform() : nullptr;
    const int type = selected->GetItemType();
    const Data::ItemData& stack = *selected->GetItemData();
    if (selected->GetInfoType() == Data::InfoType::SetNum && type == kFixedBox) {
        if (auto contents = GetRewardSys().GetBagItem(stack)) {
            for (const Data::ItemDataPtr& entry : *contents) {
                if (Engine::GameObject* go = ObjectPool::Spawn(Consts::SLOT_ITEM_SHOW, parent)) {
                    if (auto* s = go->GetComponent<SlotItem>()) {
                        s->SetSlotItem(entry);
                    }
                    _lower.emplace_back(go);
                }
            }
        }
    } else if (selected->GetInfoType() == Data::InfoType::SetNum && type == kDebris) {
        if (auto heroes = GetRewardSys().GetDebrisItem(stack)) {
            for (const Data::CardDataPtr& card : *heroes) {
                if (Engine::GameObject* go = ObjectPool::Spawn(Consts::SLOT_CARD_HEAD, parent)) {
                    if (auto* s = go->GetComponent<SlotCardHead>()) {
                        s->SetCardHead(card);
                    }
                    _lower.emplace_back(go);
                }
            }
        }
    } else if (selected->GetInfoType() == Data::InfoType::SetNum && type == kRandomBox) {
        GetGameSys().TipDeveloping();
    } else if (selected->GetInfoType() == Data::InfoType::Select && type == kOptionalBox) {
        GetGameSys().TipCanNotUse();
    } else {
        Engine::Log::Warning("不正常调用：item type:" + std::to_string(type));
    }
    if (g != nullptr) {
        FitGridContent(*g);
    }
}

} // namespace Zarn::UI
