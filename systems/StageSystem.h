// Stage rules: paying a won stage. The stage questions of the battle and the screens come with
// the battle's stage system.
#pragma once

#include "api/IStageSystem.h"
#include "config/Rows.h"

namespace Zarn::Manager {

class StageSystem final : public IStageSystem {
public:
    void GetTrophy() override;
    const std::optional<Data::StageReward>& GetStageReward() const override { return lastReward_; }
    std::array<int, 3> GetRewardsPerMinute() override;
    Data::LayRewardData GetAllPossibleReward() override;
    Data::LayRewardData GetLayReward() override;

protected:
    void OnInit() override;

private:
    // The current stage's idle reward row; nullptr after a warning naming the stage.
    const cfg::layreward::LayReward* GetCurLayReward();

    std::optional<Data::StageReward> lastReward_;
};

} // namespace Zarn::Manager
