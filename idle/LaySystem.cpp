#include "idle/LaySystem.h"

#include "api/ICombatant.h"
#include "api/IGameSystem.h"
#include "api/InitTrace.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Zarn::Manager {

namespace {

void RestoreAll(std::vector<Engine::Transform*>& roster) {
    // By copy: a combatant's removal may touch the roster.
    const std::vector<Engine::Transform*> fighters = roster;
    for (Engine::Transform* t : fighters) {
        if (auto* fighter = t != nullptr ? t->gameObject()->GetComponent<Game::ICombatant>() : nullptr) {
            fighter->Restore();
        }
    }
    roster.clear();
}

} // namespace

void LaySystem::OnInit() {
    InitTrace::Note("LaySystem");
}

void LaySystem::CreatBattleRoad(Engine::Transform* /*parent*/) {
    GetSystem<IGameSystem>().ContinueGame();
}

void LaySystem::QuitBattleRoad() {
    RestoreAll(companionTrans_);
    RestoreAll(enemyTrans_);
    GetSystem<IGameSystem>().PauseGame();
}

} // namespace Zarn::Manager
