#include "systems/StageSystem.h"

#include "api/EquipData.h"
#include "api/IAccountSystem.h"
#include "api/IInventoryData.h"
#include "api/IRewardData.h"
#include "api/IRewardSystem.h"
#include "api/IStageData.h"
#include "api/InitTrace.h"
#include "api/ItemData.h"
#include "engine/Log.h"

#include <string>

namespace Zarn::Manager {

void StageSystem::OnInit() {
    InitTrace::Note("StageSystem");
}

void StageSystem::GetTrophy() {
    const auto* stage = GetModel<Data::IStageData>().GetCurStageInfo();
    const auto* reward =
        stage != nullptr ? GetModel<Data::IRewardData>().GetRewardById(stage->Rewardid()) : nullptr;
    if (reward == nullptr) {
        Engine::Log::Warning("GetTrophy: the current stage has no reward row; the win pays nothing");
        lastReward_ = Data::StageReward();
        return;
    }
    GetSystem<IAccountSystem>().AddExp(reward->Exp());
    Data::StageReward rolled = GetSystem<IRewardSystem>().GetStageReward(*reward);
    // The inventory gets copies: stacking changes the stacks it is given, and the win screen shows
    // what was rolled.
    Data::ItemList items;
    for (const auto& stack : rolled.RewardItemLst) {
        items.push_back(std::make_shared<Data::ItemData>(*stack));
    }
    Data::EquipList equips;
    for (const auto& piece : rolled.RewardEquipLst) {
        equips.push_back(std::make_shared<Data::EquipData>(*piece));
    }
    auto& inventory = GetModel<Data::IInventoryData>();
    Uti::CommonUti::AddItemDataLst(inventory.ItemInPkg(), items);
    Data::EquipDataExpand::AddEquipData(inventory.EquipInPkg(), equips);
    lastReward_ =
        Data::StageReward(reward->Exp(), std::move(rolled.RewardItemLst), std::move(rolled.RewardEquipLst));
}

} // namespace Zarn::Manager
