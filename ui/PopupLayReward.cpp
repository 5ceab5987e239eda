#include "ui/PopupLayReward.h"

#include "api/IGlobalCfg.h"
#include "api/ILaySystem.h"
#include "api/IStageSystem.h"
#include "api/RewardRecords.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ISlot.h"
#include "ui/PopupTip.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"

#include <string>

namespace Zarn::UI {

namespace {

Manager::ILaySystem& Lay(const UIBase& ui) {
    return ui.GetSystem<Manager::ILaySystem>();
}

} // namespace

void PopupLayReward::Init() {
    const Engine::ObjectRef<PopupLayReward> self(this);
    if (Engine::Button* b = btnClose.Get()) {
        b->onClick().AddListener([self] {
            if (PopupLayReward* p = self.Get()) {
                p->OnClickClose();
            }
        });
    }
    if (Engine::Button* b = btnClaim.Get()) {
        b->onClick().AddListener([self] {
            if (PopupLayReward* p = self.Get()) {
                p->OnClickReceive();
            }
        });
    }
    Lay(*this).CheckLoadData();
}

void PopupLayReward::OnShowPanel() {
    if (Engine::ScrollRect* scroll = possibleRewards.Get()) {
        scroll->SetHorizontalNormalizedPosition(0.f);
    }
    Uti::CommonUti::ClearReusableObjLst(_shownSlots);
    ShowReward();
    ShowRateReward();
    ShowAllReward();
    _timer = 1.f; // the duration shows on the first frame
}

void PopupLayReward::ShowReward() {
    const std::array<int, 3> rates = GetStageSys().GetRewardsPerMinute();
    SetText(txtRateAccountExp.Get(), Data::LayRewardRules::GetRateText(rates[0]));
    SetText(txtRateCardExp.Get(), Data::LayRewardRules::GetRateText(rates[1]));
    SetText(txtRateCoin.Get(), Data::LayRewardRules::GetRateText(rates[2]));
}

void PopupLayReward::ShowRateReward() {
    SpawnReward(GetStageSys().GetAllPossibleReward(), possibleContent.Get());
}

void PopupLayReward::ShowAllReward() {
    _gather = Lay(*this).GatherLayReward();
    _lastTime = _gather.LastTime;
    for (const Data::ItemDataPtr& stack : _gather.TimeRewards) {
        SpawnItem(stack, gatheredContent.Get());
    }
    const size_t before = _shownSlots.size();
    SpawnReward(Lay(*this).BankedRewards(), gatheredContent.Get());
    const bool nothing = _gather.TimeRewards.empty() && _shownSlots.size() == before;
    SetActive(txtNothing.Get(), nothing);
    SetText(txtRollCount.Get(), std::to_string(Lay(*this).RewardNum().Value()) + "/" +
                                    std::to_string(Data::LayRewardRules::MaxRollCount));
}

void PopupLayReward::SpawnItem(const Data::ItemDataPtr& item, Engine::GameObject* parent) {
    Engine::GameObject* slot =
        ThirdPart::Utility::ObjectPool::Spawn(ItemSlot, parent != nullptr ? &parent->transform() : nullptr);
    if (slot == nullptr) {
        return;
    }
    if (auto* widget = slot->GetComponent<ISlotItem>()) {
        widget->SetSlotItem(item);
    }
    _shownSlots.push_back(slot);
}

void PopupLayReward::SpawnReward(const Data::LayRewardData& data, Engine::GameObject* parent) {
    for (const Data::ItemDataPtr& item : data.RewardItemLst) {
        SpawnItem(item, parent);
    }
    for (const Data::EquipDataPtr& piece : data.RewardEquipLst) {
        Engine::GameObject* slot = ThirdPart::Utility::ObjectPool::Spawn(
            EquipSlot, parent != nullptr ? &parent->transform() : nullptr);
        if (slot == nullptr) {
            continue;
        }
        if (auto* widget = slot->GetComponent<ISlotEquipment>()) {
            widget->SetSlotEquip(piece, false);
        }
        _shownSlots.push_back(slot);
    }
}

void PopupLayReward::Update() {
    _timer += Engine::Time::unscaledDeltaTime();
    if (_timer >= 1.f) {
        ShowDuration();
        _timer = 0.f;
    }
}

void PopupLayReward::ShowDuration() {
    SetText(txtDuration.Get(), Data::LayRewardRules::GetDurationText(Engine::Clock::Now() - _lastTime));
}

void PopupLayReward::OnClickReceive() {
    const Data::LayRewardClaim claim = Lay(*this).ReceiveLayReward();
    if (!claim.Claimed) {
        return;
    }
    if (claim.ClockWentBack) {
        // Only the bank was paid; the player should know why the time gathered starts over.
        PopupTip::ShowTip(GetGlobalCfg().GetLangVal("k_tip_idle_clock_back"));
    }
    if (claim.HasReward) {
        UIRoot::ShowPanel(Data::PanelEnum::PopupRewardInfo, Data::PanelType::PopUI);
    }
    Uti::CommonUti::ClearReusableObjLst(_shownSlots);
    OnClickClose();
}

void PopupLayReward::OnClickClose() {
    // Hidden where it is shown, so it keeps its place on the pop-up layer.
    UIRoot::HidePanel(Data::PanelEnum::PopupLayReward, Data::PanelType::PopUI);
}

} // namespace Zarn::UI
