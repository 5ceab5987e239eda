#include "idle/BattleRoad.h"

#include "api/CardData.h"
#include "api/CharaPoints.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/ICombatant.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ILaySystem.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "core/Consts.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <cmath>

namespace Zarn::Game {

namespace {

// The first fighter of the road standing on the point (given-back fighters wait under their
// last point, inactive).
Engine::Transform* FirstStanding(const Engine::Transform& point,
                                 const std::vector<Engine::Transform*>& roster) {
    for (Engine::Transform* child : point.Children()) {
        if (child->gameObject()->activeSelf() &&
            std::find(roster.begin(), roster.end(), child) != roster.end()) {
            return child;
        }
    }
    return nullptr;
}

// Moves a root to world x over duration, keeping its y and z.
void MoveRootX(const Engine::ObjectRef<Engine::GameObject>& root, float x, float duration) {
    if (Engine::GameObject* obj = root.Get()) {
        Engine::Transform& t = obj->transform();
        Engine::Vec3 to = t.position();
        to.x = x;
        Engine::Tweens::DoMove(t, to, duration);
    }
}

} // namespace

void BattleRoad::Awake() {
    FirstUse();
}

void BattleRoad::FirstUse() {
    if (firstUseDone_) {
        return;
    }
    firstUseDone_ = true;
    // Portrait screens taller than 16:9 push the road outwards and draw it smaller.
    float rate = Uti::UtiGeneral::GetAdaptiveRate();
    if (!std::isfinite(rate) || rate <= 0.f) {
        rate = 1.f; // no screen (headless start before the first frame)
    }
    Engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() * ((rate - 1.f) * 0.5f + 1.f));
    t.SetLocalScale(t.localScale() / rate);
    _compLst.reserve(8);
    if (companionTrans) {
        companionHome_ = companionTrans->transform().localPosition();
    }
    if (enemyTrans) {
        enemyHome_ = enemyTrans->transform().localPosition();
    }
    RegisterEvent<Event::StartLayBattleEvt>([this](const Event::StartLayBattleEvt&) {
        if (isActiveAndEnabled()) {
            OnRestartLayBattle();
        }
    }).UnRegisterWhenGameObjectDestroyed(*gameObject());
}

void BattleRoad::OnDisable() {
    // Routines end with the host's activity; the handle would name nothing.
    _companionAni = {};
}

void BattleRoad::OnQuit() {
    if (_companionAni) {
        StopCoroutine(_companionAni);
        _companionAni = {};
    }
    if (Engine::GameObject* root = companionTrans.Get()) {
        Engine::Tweens::Kill(root);
        root->transform().SetLocalPosition(companionHome_);
    }
    if (Engine::GameObject* root = enemyTrans.Get()) {
        Engine::Tweens::Kill(root);
        root->transform().SetLocalPosition(enemyHome_);
    }
    _compLst.clear();
}

void BattleRoad::InitBattleRoad() {
    GetSystem<Manager::IBattleSystem>().SetBattleType(Data::BattleType::Lay);
    InitCharaPoints(GetSystem<Manager::ILaySystem>(), companionTrans, enemyTrans);
    // The effects of fallen fighters play out there.
    if (Engine::Transform* parking = GetModel<Data::IGlobalCfg>().EffectParent()) {
        parking->ReserveChildren(4 * kFightRoom);
    }
    if (!GetModel<Data::IInventoryData>().CardPackage().empty()) {
        GetSystem<Manager::ILaySystem>().StartBattleRoad(0.1f);
    }
}

void BattleRoad::OnRestartLayBattle() {
    InitCompanion();
    if (_companionAni) {
        StopCoroutine(_companionAni);
        _companionAni = {};
    }
    _companionAni = StartCoroutine(CompanionAni());
}

void BattleRoad::InitCompanion() {
    if (hasInitCompanion) {
        return;
    }
    auto& inventory = GetModel<Data::IInventoryData>();
    Data::CardList noRepeat;
    const Data::CardList* cards = &inventory.CardGroup();
    if (inventory.GetCardGroupCount() == 0) {
        noRepeat = GetSystem<Manager::IInventorySys>().GetNoRepeatCardLst();
        cards = &noRepeat;
    }
    if (cards->empty()) {
        return;
    }
    _compLst.clear();
    auto& battle = GetSystem<Manager::IBattleSystem>();
    auto& lay = GetSystem<Manager::ILaySystem>();
    const auto& points = lay.CompanionPoints();
    for (size_t i = 0; i < points.size() && i < cards->size(); ++i) {
        if (const Data::CardDataPtr& card = (*cards)[i]) {
            // A new fighter joins the end of the road's roster.
            if (battle.SpawnCharacter(card, points[i], Data::CampType::Companion) != nullptr) {
                _compLst.push_back(lay.CompanionTrans().back());
            }
        }
    }
    hasInitCompanion = true;
}

void BattleRoad::InitEnemy() {
    // The road's wave is wave 2 of the current stage; its cards are built once per stage and
    // reused by every wave (they only describe the monsters; live values are the fighters').
    const int stage = GetModel<Data::IStageData>().CurStageId().Value();
    if (stage != enemyWaveStage_) {
        enemyWave_ = GetSystem<Manager::IStageSystem>().GetLayMonsterWave();
        enemyWaveStage_ = stage;
    }
    auto& battle = GetSystem<Manager::IBattleSystem>();
    const auto& points = GetSystem<Manager::ILaySystem>().EnemyPoints();
    if (enemyWave_.size() < points.size()) {
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (enemyWave_[i]) {
            battle.SpawnCharacter(enemyWave_[i], points[i], Data::CampType::Enemy);
        }
    }
}

Engine::Routine BattleRoad::CompanionAni() {
    auto& lay = GetSystem<Manager::ILaySystem>();
    // 1. Companions back to their points; the wave is getting ready.
    for (Engine::Transform* point : lay.CompanionPoints()) {
        if (Engine::Transform* fighter = FirstStanding(*point, lay.CompanionTrans())) {
            Engine::Tweens::DoLocalMove(*fighter, Engine::Vec3{}, 2.f).SetEase(Engine::Ease::InSine);
        }
    }
    lay.SetWaveState(Data::WaveState::Ready);
    co_await Engine::WaitForSeconds{2.f};

    // 2. The sides step apart.
    MoveRootX(companionTrans, -2.5f, 1.f);
    MoveRootX(enemyTrans, 2.5f, 1.f);
    co_await _waitOneSecond;

    // 3. Companions still on the road healed, the new enemies in, the sides march in.
    const auto& living = lay.CompanionTrans();
    for (Engine::Transform* t : _compLst) {
        // Only by address until it is known to be on the road: a fallen one may be gone.
        if (std::find(living.begin(), living.end(), t) != living.end()) {
            if (auto* fighter = t->gameObject()->GetComponent<ICombatant>()) {
                fighter->ResetData();
            }
        }
    }
    InitEnemy();
    MoveRootX(companionTrans, 0.f, 1.8f);
    MoveRootX(enemyTrans, 0.f, 1.8f);
    co_await _waitOneSecond;

    // 4. The fight.
    lay.SetWaveState(Data::WaveState::Start);
    if (Engine::Transform* parking = GetModel<Data::IGlobalCfg>().EffectParent()) {
        parking->SetParent(&transform(), true);
    }
    _companionAni = {};
}

} // namespace Zarn::Game
