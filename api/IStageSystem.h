// Stage rules: paying a won stage.
#pragma once

#include "api/RewardRecords.h"
#include "framework/Roles.h"

#include <optional>

namespace Zarn::Manager {

class IStageSystem : public Framework::ISystem {
public:
    // Pays the current stage's reward: its experience to the account, the rolled items and
    // equipment into the inventory (as copies), and keeps what was paid for the win screen.
    virtual void GetTrophy() = 0;
    // What the last won stage paid; nothing before the first win.
    virtual const std::optional<Data::StageReward>& GetStageReward() const = 0;
};

} // namespace Zarn::Manager
