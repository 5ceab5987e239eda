// Reward resolution: boxes, chances, payouts.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

// Its operations arrive with the reward issue; the slot exists so the registry order holds.
class IRewardSystem : public Framework::ISystem {};

} // namespace Zarn::Manager
