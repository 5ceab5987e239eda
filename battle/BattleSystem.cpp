#include "battle/BattleSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void BattleSystem::OnInit() {
    InitTrace::Note("BattleSystem");
}

// No battlefield exists yet to place a companion on.
void BattleSystem::SpawnCompanion(std::string_view /*charName*/) {}

// No hero-point countdown runs without a battle.
void BattleSystem::PauseReduceHeroPoint() {}

// No claw machine belt exists yet.
void BattleSystem::SpawnDoll(Engine::Transform* /*parent*/) {}

} // namespace Zarn::Manager
