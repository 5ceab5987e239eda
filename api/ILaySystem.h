// The idle battle road and its rewards.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

class ILaySystem : public Framework::ISystem {
public:
    // Rebuilds the idle road with the current card group.
    virtual void RefreshBattleRoad() = 0;
};

} // namespace Zarn::Manager
