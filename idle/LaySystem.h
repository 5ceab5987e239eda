// The idle battle road. What the stage battle and the combatants ask of the road is answered here;
// the road itself (BattleRoad, its waves and rebuilding), and the idle-reward clock and counter
// its OnInit loads or creates in the save store, come with the idle issue.
#pragma once

#include "api/ILaySystem.h"

namespace Zarn::Manager {

class LaySystem final : public ILaySystem {
public:
    Data::WaveState WaveState() const override { return waveState_; }
    void SetWaveState(Data::WaveState state) override { waveState_ = state; }
    std::vector<Engine::Transform*>& CompanionTrans() override { return companionTrans_; }
    std::vector<Engine::Transform*>& EnemyTrans() override { return enemyTrans_; }
    // Until the road exists: continues the game, as creating the road does.
    void CreatBattleRoad(Engine::Transform* parent) override;
    // Until the road exists: removes its combatants (none yet) and pauses the game.
    void QuitBattleRoad() override;
    // The road itself comes with the idle issue; until then there is no road to rebuild.
    void RefreshBattleRoad() override {}

protected:
    void OnInit() override;

private:
    Data::WaveState waveState_ = Data::WaveState::Ready;
    std::vector<Engine::Transform*> companionTrans_;
    std::vector<Engine::Transform*> enemyTrans_;
};

} // namespace Zarn::Manager
