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

#include <limits>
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

// ---- idle rewards ----

namespace {
constexpr int kLayRewardIdOffset = 10000; // the idle reward row of stage N is N + 10000
} // namespace

const cfg::layreward::LayReward* StageSystem::GetCurLayReward() {
    const int stageId = GetModel<Data::IStageData>().CurStageId().Value();
    const int64_t id = int64_t{stageId} + kLayRewardIdOffset;
    const auto* row = id <= std::numeric_limits<int>::max()
                          ? GetModel<Data::IRewardData>().GetLayReward(static_cast<int>(id))
                          : nullptr;
    if (row == nullptr) {
        Engine::Log::Warning("stage " + std::to_string(stageId) + " has no idle reward row (id " +
                             std::to_string(id) + "); idle time earns nothing there");
    }
    return row;
}

std::array<int, 3> StageSystem::GetRewardsPerMinute() {
    const auto* row = GetCurLayReward();
    if (row == nullptr) {
        return {0, 0, 0};
    }
    return {row->Countexp(), row->Exp(), row->Gold()};
}

Data::LayRewardData StageSystem::GetAllPossibleReward() {
    const auto* row = GetCurLayReward();
    return row != nullptr ? GetSystem<IRewardSystem>().GetAllPossibleLayReward(*row) : Data::LayRewardData();
}

Data::LayRewardData StageSystem::GetLayReward() {
    const auto* row = GetCurLayReward();
    return row != nullptr ? GetSystem<IRewardSystem>().GetLayRewardData(*row) : Data::LayRewardData();
}

} // namespace Zarn::Manager
