/*
 * Previews and carries out the use of the bag item held as the global selection. Showing the popup
 * fills pooled slots with the contents of a fixed box; confirming hands the selection to the
 * inventory, refreshes the screens and moves on to the reward popup. OnShowPanel, OnClickConfirm
 * and HidePanel each fetch the selection anew, so it has to stay set until the last of them has
 * read it.
 */
#include "ui/PopupEnsureTip.h"

#include "api/IGlobalCfg.h"
#include "api/IInventorySys.h"
#include "api/IRewardSystem.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "engine/ui/Button.h"
#include "ui/ISlot.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"

#include <limits>
#include <memory>

namespace Zarn::UI {

namespace {

constexpr int kFixedBox = 3;
constexpr int kDebris = 4;

} // namespace

void PopupEnsureTip::Awake() {
    const Engine::ObjectRef<PopupEnsureTip> self(this);
    if (Engine::Button* b = btnConfirm.Get()) {
        b->onClick().AddListener([self] {
            if (PopupEnsureTip* p = self.Get()) {
                p->OnClickConfirm();
            }
        });
    }
    if (Engine::Button* b = btnCancel.Get()) {
        b->onClick().AddListener([self] {
            if (PopupEnsureTip* p = self.Get()) {
                p->OnClickCancel();
            }
        });
    }
}

void PopupEnsureTip::OnShowPanel() {
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    if (!selected || selected->GetItemType() != kFixedBox || !selected->GetItemData()) {
        return;
    }
    // The old slots go before the contents are looked up, so a failed lookup leaves an empty grid
    // and not the previous box's preview.
    Uti::CommonUti::ClearReusableObjLst(_slotObjLst);
    const std::optional<Data::ItemList> contents = GetRewardSys().GetBagItem(*selected->GetItemData());
    if (!contents) {
        return;
    }
    Engine::GameObject* parent = rewardParent.Get();
    for (const Data::ItemDataPtr& stack : *contents) {
        // A copy, because the multiplied number is for display only and must not alter the stack
        // in the list.
        auto shown = std::make_shared<Data::ItemData>(*stack);
        // Multiplied in 64 bits: 300000 times 10000 is 3000000000, which does not fit an int and
        // is shown as 2147483647.
        const int64_t units = int64_t{shown->Number} * selected->AmountUsed;
        shown->Number = units > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                : static_cast<int>(units);
        Engine::GameObject* slot = ThirdPart::Utility::ObjectPool::Spawn(
            PreviewSlot, parent != nullptr ? &parent->transform() : nullptr);
        if (slot == nullptr) {
            continue;
        }
        if (auto* widget = slot->GetComponent<ISlotItem>()) {
            widget->SetSlotItem(shown);
        }
        // A slot without the widget is listed too, so that the next preview can give it back.
        _slotObjLst.push_back(slot);
    }
}

void PopupEnsureTip::OnClickConfirm() {
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    // Debris is used here as well, though it gets no preview. For other types, or with no
    // selection, only the use is skipped; the refreshes and the popup changes still run.
    if (selected && (selected->GetItemType() == kFixedBox || selected->GetItemType() == kDebris)) {
        GetInventorySys().UseSelectedItem(*selected);
    }
    GetUIEventSys().RefreshKnapsackUI();
    GetUIEventSys().RefreshMainPanel();
    // Must come before the selection is cleared: HidePanel reads its info type to know which item
    // popup to close, and without a selection it closes this popup alone.
    HidePanel();
    UIRoot::ShowPanel(Data::PanelEnum::PopupRewardInfo, Data::PanelType::PopUI);
    GetGlobalCfg().SetSelectedItem(nullptr);
}

void PopupEnsureTip::HidePanel() {
    UIRoot::HidePanel(Data::PanelEnum::PopupEnsureTip);
    const std::shared_ptr<Data::SelectedItem> selected = GetGlobalCfg().GetSelectedItem();
    if (!selected) {
        return;
    }
    switch (selected->GetInfoType()) {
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

void PopupEnsureTip::OnClickCancel() {
    SetWndState(false);
}

} // namespace Zarn::UI
