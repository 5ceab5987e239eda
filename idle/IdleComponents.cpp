/*
 * Lets templates set the two point roots of a battle road by name: each reference pairs a setter
 * that stores the given object with a getter that returns the one held now.
 */
#include "idle/IdleComponents.h"

#include "engine/ComponentRegistry.h"
#include "idle/BattleRoad.h"

namespace Zarn::Game {

void RegisterIdleComponents() {
    using Engine::GameObject;
    Engine::ComponentRegistry::Register(
        Engine::ComponentTypeBuilder<BattleRoad>("BattleRoad")
            .Ref(
                "companionTrans", [](BattleRoad& c, GameObject* go) { c.companionTrans = go; },
                [](const BattleRoad& c) { return c.companionTrans.Get(); })
            .Ref(
                "enemyTrans", [](BattleRoad& c, GameObject* go) { c.enemyTrans = go; },
                [](const BattleRoad& c) { return c.enemyTrans.Get(); })
            .Build());
}

} // namespace Zarn::Game
