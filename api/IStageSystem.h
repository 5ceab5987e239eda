// Stage rules: paying a won stage, and the current stage's idle rewards.
#pragma once

#include "api/RewardRecords.h"
#include "framework/Roles.h"

#include <array>
#include <optional>

namespace Zarn::Manager {

class IStageSystem : public Framework::ISystem {
public:
    // Pays the current stage's reward: its experience to the account, the rolled items and
    // equipment into the inventory (as copies), and keeps what was paid for the win screen.
    virtual void GetTrophy() = 0;
    // What the last won stage paid; nothing before the first win.
    virtual const std::optional<Data::StageReward>& GetStageReward() const = 0;

    // ---- idle rewards: the idle reward row of the current stage (id = CurStageId + 10000) ----
    // Its countexp, exp and gold: account experience, card experience and coins per minute.
    // {0, 0, 0}, with a warning, when the stage has no idle reward row.
    virtual std::array<int, 3> GetRewardsPerMinute() = 0;
    // Every entry of the row's boxes that can pay out (the popup's preview); empty without a row.
    virtual Data::LayRewardData GetAllPossibleReward() = 0;
    // One roll of the row's three boxes; empty without a row.
    virtual Data::LayRewardData GetLayReward() = 0;
};

} // namespace Zarn::Manager
