#include "ui/PopupRewardInfo.h"

#include "api/IGlobalCfg.h"
#include "api/InventoryRecords.h"
#include "core/Consts.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ISlot.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"

namespace Zarn::UI {

void PopupRewardInfo::Init() {
    const Engine::ObjectRef<PopupRewardInfo> self(this);
    if (Engine::Button* b = btnClose.Get()) {
        b->onClick().AddListener([self] {
            if (self.Get() != nullptr) {
                UIRoot::HidePanel(Data::PanelEnum::PopupRewardInfo, Data::PanelType::PopUI);
            }
        });
    }
}

Engine::GameObject* PopupRewardInfo::Spawn(std::string_view name) {
    Engine::GameObject* parent = content.Get();
    Engine::GameObject* slot =
        ThirdPart::Utility::ObjectPool::Spawn(name, parent != nullptr ? &parent->transform() : nullptr);
    if (slot != nullptr) {
        _slots.push_back(slot);
    }
    return slot;
}

void PopupRewardInfo::OnShowPanel() {
    StopReveal();
    Uti::CommonUti::ClearReusableObjLst(_slots);
    const std::shared_ptr<Data::ItemUseResult> result = GetGlobalCfg().ItemUseRes();
    _steps = std::make_shared<ThirdPart::Utility::TaskActions>();
    const Engine::ObjectRef<PopupRewardInfo> self(this);
    if (result) {
        for (const Data::ItemDataPtr& item : result->GetRewardItem()) {
            _steps->push_back([self, item] {
                if (PopupRewardInfo* p = self.Get(); p != nullptr) {
                    if (Engine::GameObject* slot = p->Spawn(ItemSlot)) {
                        if (auto* w = slot->GetComponent<ISlotItem>()) {
                            w->SetSlotItem(item);
                        }
                    }
                }
            });
        }
        for (const Data::CardDataPtr& card : result->GetRewardCard()) {
            _steps->push_back([self, card] {
                if (PopupRewardInfo* p = self.Get(); p != nullptr) {
                    if (Engine::GameObject* slot = p->Spawn(CardSlot)) {
                        if (auto* w = slot->GetComponent<SlotCardHead>()) {
                            w->SetCardHead(card);
                        }
                    }
                }
            });
        }
        for (const Data::EquipDataPtr& piece : result->GetRewardEquip()) {
            _steps->push_back([self, piece] {
                if (PopupRewardInfo* p = self.Get(); p != nullptr) {
                    if (Engine::GameObject* slot = p->Spawn(EquipSlot)) {
                        if (auto* w = slot->GetComponent<ISlotEquipment>()) {
                            w->SetSlotEquip(piece, false);
                        }
                    }
                }
            });
        }
    }
    _steps->push_back([self] {
        if (PopupRewardInfo* p = self.Get()) {
            p->_hold = false;
        }
    });
    _hold = true;
    ThirdPart::Utility::TaskList::ExecuteTaskLst(Data::Consts::RewardAniTime, _steps, true);
}

void PopupRewardInfo::StopReveal() {
    if (_steps) {
        _steps->clear(); // the run finds nothing left and stops
        _steps.reset();
    }
    _hold = false;
}

void PopupRewardInfo::ClearWnd() {
    StopReveal();
    PanelBase::ClearWnd();
}

void PopupRewardInfo::LateUpdate() {
    if (_hold) {
        if (Engine::ScrollRect* scroll = scrollRect.Get()) {
            scroll->SetVerticalNormalizedPosition(1.f);
        }
    }
}

} // namespace Zarn::UI
