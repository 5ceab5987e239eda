#include "battle/BattleRoom.h"

#include "api/CharaPoints.h"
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
    auto& character = GetModel<Data::ICharacterData>();
    InitCharaPoints(character, companionTrans, enemyTrans);
    character.DollTrans().reserve(kFightRoom);
    InitCompanion();
    InitEnemy();
    if (Engine::Transform* parking = GetModel<Data::IGlobalCfg>().EffectParent()) {
        parking->SetParent(&transform(), true);
    }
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
