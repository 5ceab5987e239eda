// Reward resolution. Box draws and payouts arrive with the reward issue.
#pragma once

#include "api/IRewardSystem.h"

namespace Zarn::Manager {

class RewardSystem final : public IRewardSystem {
protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
