// The idle battle road (pooled as "BattleRoad"): two roots whose children are the spawn points
// (companions on the left, enemies on the right). Made by LaySystem::CreatBattleRoad; it places
// the player's heroes once per road and, at every StartLayBattleEvt, plays the choreography
// between waves (CompanionAni):
//   1. companions walk back to their points (2 s), the wave state turns Ready;
//   2. the two sides step apart (1 s);
//   3. companions are healed, the enemies (wave 2 of the current stage) appear and both sides
//      march towards each other (1.8 s; the wave starts after 1 s of it);
//   4. the wave state turns Start and the fight runs on its own.
#pragma once

#include "api/Forward.h"
#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Zarn::Game {

class BattleRoad final : public Engine::Component, public ZarnController {
public:
    // Preset by the template: the roots of the companion and the enemy points.
    Engine::ObjectRef<Engine::GameObject> companionTrans;
    Engine::ObjectRef<Engine::GameObject> enemyTrans;

    // Companions of this road have been created.
    bool hasInitCompanion = false;

    // A wave begins: the companions (first time only), then the between-waves routine anew.
    void OnRestartLayBattle();
    // Battle type Lay, the points, and the first wave 0.1 s later when the player owns a card.
    void InitBattleRoad();
    // The formation's heroes (or one card of every owned hero) on the companion points, once.
    void InitCompanion();
    // The road's wave on the enemy points.
    void InitEnemy();
    // The between-waves routine.
    Engine::Routine CompanionAni();

    // The companions this road created (some may have fallen since).
    const std::vector<Engine::Transform*>& CompLst() const { return _compLst; }
    bool AniRunning() const { return static_cast<bool>(_companionAni); }

    // The road goes back to the pool: its routine stops, its roots stop sliding and stand where
    // the template put them.
    void OnQuit();

    void Awake() override;
    // A road given back to the pool forgets its routine (routines end with their host's activity).
    void OnDisable() override;

private:
    // First use of this object: adapts to the screen's shape and listens to StartLayBattleEvt.
    void FirstUse();

    Engine::RoutineHandle _companionAni;
    Engine::WaitForSeconds _waitOneSecond{1.f};
    std::vector<Engine::Transform*> _compLst;
    // The road's wave, built once per stage (the cards do not change between waves).
    Data::CardList enemyWave_;
    int enemyWaveStage_ = -1;
    Engine::Vec3 companionHome_;
    Engine::Vec3 enemyHome_;
    bool firstUseDone_ = false;
};

} // namespace Zarn::Game
