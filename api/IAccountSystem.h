// Account rules: experience gains and level-ups, with the before and after records of the last
// gain for the win screen's progress bar.
#pragma once

#include "api/LevelExp.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IAccountSystem : public Framework::ISystem {
public:
    // Adds experience and raises the level while the gathered experience covers the current
    // level's cost. The level stops at the last row of the level table; experience beyond that is
    // kept within the last level. Saves nothing.
    virtual void AddExp(int exp) = 0;
    // (level, experience, cost) before the last gain; empty before the first.
    virtual Data::LevelExp GetLevelDataBeforeUpdate() const = 0;
    // (levels gained, experience, cost at the new level) of the last gain; empty before the first.
    virtual Data::LevelExp GetUpgradeResults() const = 0;
};

} // namespace Zarn::Manager
