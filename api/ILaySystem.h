// The idle battle road and its rewards. What the stage battle and the combatants ask of the road
// is here; the road itself (its waves, rebuilding, the reward clock) comes with the idle issue.
#pragma once

#include "core/Enums.h"
#include "framework/Roles.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Zarn::Manager {

class ILaySystem : public Framework::ISystem {
public:
    // Ready (walking in), Start (fighting), End (wave over).
    virtual Data::WaveState WaveState() const = 0;
    virtual void SetWaveState(Data::WaveState state) = 0;
    // Living companions and enemies of the road, in order of creation (not owned).
    virtual std::vector<Engine::Transform*>& CompanionTrans() = 0;
    virtual std::vector<Engine::Transform*>& EnemyTrans() = 0;
    // Continues the game and puts the road under parent.
    virtual void CreatBattleRoad(Engine::Transform* parent) = 0;
    // Removes the road and its combatants and pauses the game.
    virtual void QuitBattleRoad() = 0;
    // Rebuilds the idle road with the current card group.
    virtual void RefreshBattleRoad() = 0;
};

} // namespace Zarn::Manager
