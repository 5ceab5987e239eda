#include "battle/BattleRoom.h"

#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "battle/Character.h"
#include "engine/Transform.h"
#include "util/ObjectPool.h"

#include <vector>

namespace Zarn::Game {

namespace {

std::vector<Engine::Transform*> PointsOf(const Engine::ObjectRef<Engine::GameObject>& root) {
    std::vector<Engine::Transform*> points;
    if (const Engine::GameObject* obj = root.Get()) {
        points = obj->transform().Children();
    }
    return points;
}

void RestoreRoster(std::vector<Engine::Transform*>& roster) {
    // By copy: nothing a removal does may disturb the walk.
    const std::vector<Engine::Transform*> fighters = roster;
    for (Engine::Transform* t : fighters) {
        if (auto* c = t->gameObject()->GetComponent<Character>()) {
            c->Restore();
        }
    }
    roster.clear();
}

} // namespace

void BattleRoom::Awake() {
    // The room is made once and reused; it feeds the belt for its life.
    if (!listening_) {
        listening_ = true;
        RegisterEvent<Event::SpawnDollEvt>([this](const Event::SpawnDollEvt& evt) {
            SpawnDoll(evt);
        }).UnRegisterWhenGameObjectDestroyed(*gameObject());
    }
}

void BattleRoom::InitBattleRoom() {
    _notFirstInit = true;
    GetSystem<Manager::IBattleSystem>().SetBattleType(Data::BattleType::Normal);
    InitCharaPoints();
    InitCompanion();
    InitEnemy();
    if (Engine::Transform* parking = GetModel<Data::IGlobalCfg>().EffectParent()) {
        parking->SetParent(&transform(), true);
    }
}

void BattleRoom::InitCharaPoints() {
    auto& character = GetModel<Data::ICharacterData>();
    character.SetCompanionPoints(PointsOf(companionTrans));
    character.SetEnemyPoints(PointsOf(enemyTrans));
    // Room for what a battle puts on its points and in its rosters: fighters come and go from the
    // pool, and given-back ones wait under their last point, so a busy battle allocates nothing.
    constexpr size_t kRoom = 16;
    for (Engine::Transform* point : character.CompanionPoints()) {
        point->ReserveChildren(kRoom);
    }
    for (Engine::Transform* point : character.EnemyPoints()) {
        point->ReserveChildren(kRoom);
    }
    character.CompanionTrans().reserve(2 * kRoom);
    character.EnemyTrans().reserve(2 * kRoom);
    character.DollTrans().reserve(kRoom);
}

void BattleRoom::InitCompanion() {
    auto& battle = GetSystem<Manager::IBattleSystem>();
    const auto& points = GetModel<Data::ICharacterData>().CompanionPoints();
    const Data::CardList& group = GetModel<Data::IInventoryData>().CardGroup();
    for (size_t i = 0; i < points.size() && i < group.size(); ++i) {
        if (group[i]) {
            battle.SpawnCharacter(group[i], points[i], Data::CampType::Companion);
        }
    }
}

void BattleRoom::InitEnemy() {
    auto& battle = GetSystem<Manager::IBattleSystem>();
    auto& character = GetModel<Data::ICharacterData>();
    const auto& points = character.EnemyPoints();
    const Data::CardList& enemies = character.EnemyDataLst();
    if (enemies.size() < points.size()) {
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (enemies[i]) {
            battle.SpawnCharacter(enemies[i], points[i], Data::CampType::Enemy);
        }
    }
}

void BattleRoom::SpawnDoll(const Event::SpawnDollEvt& evt) {
    GetSystem<Manager::IBattleSystem>().SpawnDoll(evt.Parent);
}

void BattleRoom::Restore() {
    auto& character = GetModel<Data::ICharacterData>();
    RestoreRoster(character.CompanionTrans());
    RestoreRoster(character.EnemyTrans());
    GetSystem<Manager::IBattleSystem>().RecycleAllDoll();
    ThirdPart::Utility::ObjectPool::Recycle(gameObject());
    UnloadResource();
}

// The package keeps no assets that a battle leaves unused (templates stay parsed in the pool's
// set for the next battle), so there is nothing to unload.
void BattleRoom::UnloadResource() {}

} // namespace Zarn::Game
