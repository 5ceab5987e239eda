// The battlefield of a stage battle (pooled as "BattleRoom"): two roots whose children are the
// spawn points (five companion points on the left, five enemy points on the right), a background.
// Set up by BattleSystem::CreatBattleRoom; it places the card group's heroes and the first wave,
// and feeds the claw machine's belt while it lives (SpawnDollEvt).
#pragma once

#include "api/Events.h"
#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Zarn::Game {

class BattleRoom final : public Engine::Component, public ZarnController {
public:
    // Preset by the template.
    Engine::ObjectRef<Engine::GameObject> companionTrans;
    Engine::ObjectRef<Engine::GameObject> enemyTrans;
    Engine::ObjectRef<Engine::GameObject> bgQuadMesh;

    // Battle type Normal, the points, the companions and the first wave; the effects' parking
    // place moves under the room.
    void InitBattleRoom();
    void InitCompanion();
    void InitEnemy();
    void SpawnDoll(const Event::SpawnDollEvt& evt);
    // Every combatant of the stage rosters removed, the rosters and the dolls cleared, the room
    // back to the pool.
    void Restore();
    void UnloadResource();
    bool NotFirstInit() const { return _notFirstInit; }

    void Awake() override;

private:
    bool _notFirstInit = false;
    bool listening_ = false;
};

} // namespace Zarn::Game
