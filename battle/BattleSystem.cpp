#include "battle/BattleSystem.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/ICharacterData.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/ILaySystem.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "api/InitTrace.h"
#include "battle/BattleRoom.h"
#include "battle/Character.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/SkeletonAnimation.h"
#include "framework/Cached.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <string>

namespace Zarn::Manager {

using Data::CampType;
using Data::Consts;
using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

void BattleSystem::OnInit() {
    InitTrace::Note("BattleSystem");
    // At those rates about six timers are pending at once (30 / 5), so 16 places keep the list
    // from growing during play.
    _spawnTimerLst.reserve(16); // dolls live 30 s and come every 5 s
}

// ---- cached lookups -------------------------------------------------------------------------

Data::IGlobalCfg& BattleSystem::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

Data::IInventoryData& BattleSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

Data::ICharacterData& BattleSystem::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IStageData& BattleSystem::GetStageData() {
    return Framework::Cached(_stageData, *this);
}

IGameSystem& BattleSystem::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}

IStageSystem& BattleSystem::GetStageSys() {
    return Framework::Cached(_stageSystem, *this);
}

ILaySystem& BattleSystem::GetLaySys() {
    return Framework::Cached(_laySystem, *this);
}

// A room given back to the pool may still exist as an inactive object, so the reference alone does
// not prove that a battle is set up. Callers take null to mean there is no battlefield.
Game::BattleRoom* BattleSystem::Room() const {
    Engine::GameObject* obj = _battleRoom.Get();
    return obj != nullptr && obj->activeSelf() ? obj->GetComponent<Game::BattleRoom>() : nullptr;
}

// The battle type picks the list: the road battle's own roster or the stage's. It has to be set
// before anyone spawns, or fighters land in the wrong roster; InitBattleRoom sets Normal before it
// places the companions.
std::vector<Engine::Transform*>& BattleSystem::CompanionRoster() {
    return IsTypeLay() ? GetLaySys().CompanionTrans() : GetCharacterData().CompanionTrans();
}

std::vector<Engine::Transform*>& BattleSystem::EnemyRoster() {
    return IsTypeLay() ? GetLaySys().EnemyTrans() : GetCharacterData().EnemyTrans();
}

// ---- starting -------------------------------------------------------------------------------

void BattleSystem::StartBattle() {
    if (Room() != nullptr) {
        // A battle still set up is torn down first, as QuickStartBattle does.
        QuitBattle();
    }
    // A delay of a battle quit without a battlefield (or decided and left) must not reach this one.
    CancelTimer(nextWaveTimer_);
    CancelTimer(winTimer_);
    GetLaySys().QuitBattleRoad();
    // Slow motion after a road wave would otherwise go on driving the battle's time scale.
    StopBulletTime();
    SendEvent(Event::SetSceneCameraEvt{true});
    GetGameSys().ContinueGame();
    SendEvent<Event::StartBattleEvt>();
    InitBatData();
    fighting_ = true;
    CreatBattleRoom(GetGlobalCfg().GameRoot());
    if (Uti::MyLog::IsEnabled()) {
        auto& stage = GetStageData();
        const auto* info = stage.GetCurStageInfo();
        Uti::MyLog::Log("当前关卡id：" + std::to_string(stage.CurStageId().Value()) + "，第" +
                        std::to_string(info != nullptr ? info->Chapter() : 0) + "章，第" +
                        std::to_string(info != nullptr ? info->Stage() : 0) + "关。");
    }
}

// Also works as a plain start, since QuitBattle returns at once when no room is active.
void BattleSystem::QuickStartBattle() {
    QuitBattle();
    StartBattle();
}

void BattleSystem::InitBatData() {
    auto& character = GetCharacterData();
    auto& stage = GetStageData();
    // The model stores the count and the SetHeroPoint call below only announces it, so both are
    // needed to keep listeners in step with the stored value.
    character.SetHeroPoint(3);
    SetHeroPoint(3);
    stage.SetCurWaveNum(1);
    SetEnemyPoint(3);
    stage.SetCatchEnergy(200.f);
    // UI names, not character names, because SpawnDoll uses these strings as the pool's template
    // names.
    character.SetUsedDollUiNamLst(CardDatLstToStrLst(GetInventoryData().CardGroup(), true));
    character.SetEnemyDataLst(GetStageSys().GetCurMonsterWave1());
}

void BattleSystem::CreatBattleRoom(Engine::Transform* parent) {
    Engine::GameObject* obj = ObjectPool::Spawn(Consts::BattleRoom, parent);
    auto* room = obj != nullptr ? obj->GetComponent<Game::BattleRoom>() : nullptr;
    if (room == nullptr) {
        Engine::Log::Warning(
            "BattleSystem: the template \"BattleRoom\" has no battle room; the battle has no field");
        ObjectPool::Recycle(obj);
        return;
    }
    // Stored before the set-up runs, so Room() can already find the field while the first fighters
    // are being created.
    _battleRoom = obj;
    room->InitBattleRoom();
}

// Empty slots are skipped, so positions in the result do not match slots in the card list: hero,
// empty, hero gives two names at 0 and 1. Duplicates are kept.
std::vector<std::string> BattleSystem::CardDatLstToStrLst(const Data::CardList& cards, bool isUI) {
    std::vector<std::string> names;
    for (const auto& card : cards) {
        if (card) {
            names.push_back(isUI ? card->GetCharUiName() : card->GetCharName());
        }
    }
    return names;
}

// ---- combatants -----------------------------------------------------------------------------

void BattleSystem::SetCharacter(Game::Character& character, const Data::CardDataPtr& card) {
    Game::EntityCharacter& entity = character.CharEntity;
    // The fighter comes from the pool and may carry an earlier battle's values, so the entity is
    // cleared before anything is written. InitValue follows once the maxima, attack, defence and
    // range type are in place.
    entity.Reset();
    auto& game = GetGameSys();
    entity.maxHp = game.GetHp(*card);
    entity.maxEnergy = 100;
    entity.atk = game.GetAtk(*card);
    entity.def = game.GetDef(*card);
    const int occup = card->GetCard() != nullptr ? card->GetCard()->Occup() : 0;
    // Occupations 1 and 4 fight hand to hand. Every other value is ranged, including the 0 used
    // when the data has no card entry.
    entity.rangeType = (occup == 1 || occup == 4) ? Data::RangeType::Melee : Data::RangeType::Range;
    entity.InitValue();
    entity.CardData = card;
    character.skillData = GetCharacterData().GetCharSkillData(card->GetCharName());
}

// The usual way in: the card's own character name doubles as the template name. SpawnEnemy calls
// CreateCombatant directly, because there the name is given apart from the card.
Game::Character* BattleSystem::SpawnCharacter(const Data::CardDataPtr& card, Engine::Transform* point,
                                              CampType camp) {
    if (!card) {
        return nullptr;
    }
    return CreateCombatant(card->GetCharName(), card, point, camp);
}

// Takes looks from templateName and stats from card. A null result means no fighter was added to a
// roster: each failing check returns before the roster is touched, and an object without a
// Character goes back to the pool.
Game::Character* BattleSystem::CreateCombatant(std::string_view templateName, const Data::CardDataPtr& card,
                                               Engine::Transform* point, CampType camp) {
    if (!card || point == nullptr) {
        return nullptr;
    }
    Engine::GameObject* obj = ObjectPool::Spawn(templateName, point);
    if (obj == nullptr) {
        return nullptr; // the pool has said which template is missing
    }
    auto* character = obj->GetComponent<Game::Character>();
    if (character == nullptr) {
        Engine::Log::Warning(std::string("BattleSystem: the template \"") + std::string(templateName) +
                             "\" is not a combatant");
        ObjectPool::Recycle(obj);
        return nullptr;
    }
    Engine::Transform& t = obj->transform();
    // Local to the spawn point, so the fighter stands exactly on it wherever the point is in the
    // room.
    t.SetLocalPosition({});
    if (camp == CampType::Companion) {
        t.SetLocalScale(Engine::Vec3::One());
        // A pooled fighter may have stood on the other side before.
        t.SetLocalEulerAngles({});
        CompanionRoster().push_back(&t);
    } else {
        t.SetLocalEulerAngles(Consts::EnemyEula);
        EnemyRoster().push_back(&t);
    }
    // The camp is set before stats and InitData, and the status bar is requested last, so its
    // listeners receive a fighter that is already filled in.
    character->SetCharaType(Game::CharacterType{camp});
    SetCharacter(*character, card);
    character->InitData();
    SpawnStatusBar(*character);
    return character;
}

// Adds a hero from the card group during a running battle. An empty point is preferred; if all are
// taken, the hero's own slot is used and its occupant is told to make way.
void BattleSystem::SpawnCompanion(std::string_view charaName) {
    if (!fighting_ || Room() == nullptr) {
        return;
    }
    auto& points = GetCharacterData().CompanionPoints();
    const auto& group = GetInventoryData().CardGroup();
    Data::CardDataPtr card;
    // Stays -1 when the hero's slot lies beyond the last point. If the name occurs twice in the
    // group, the later card is the one used.
    int candidate = -1;
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i] && group[i]->GetCharName() == charaName) {
            card = group[i];
            if (i < points.size()) {
                candidate = static_cast<int>(i);
            }
        }
    }
    if (!card || points.empty()) {
        Engine::Log::Warning(std::string("SpawnCompanion: the card group has no hero ") +
                             std::string(charaName));
        return;
    }
    const auto standing = [](const Engine::Transform* point, auto&& each) {
        // Fighters given back to the pool stay under their point, inactive: only active ones stand.
        for (Engine::Transform* child : point->Children()) {
            if (child->gameObject()->activeSelf()) {
                each(*child);
            }
        }
    };
    // Starts from the fallback, then searches from the last point down and stops at the first
    // empty one. With five points of which 1 and 3 are empty, 3 is chosen; with none empty, the
    // hero's slot stays, or 0 if it has no point.
    size_t chosen = candidate >= 0 ? static_cast<size_t>(candidate) : 0;
    for (size_t i = points.size(); i-- > 0;) {
        bool empty = true;
        standing(points[i], [&empty](Engine::Transform&) { empty = false; });
        if (empty) {
            chosen = i;
            break;
        }
    }
    // Does nothing when an empty point was found. InBattle keeps the call from fighters that are
    // active but no longer taking part.
    standing(points[chosen], [](Engine::Transform& occupant) {
        if (auto* c = occupant.gameObject()->GetComponent<Game::Character>(); c != nullptr && c->InBattle()) {
            c->OnAddCompanion();
        }
    });
    SpawnCharacter(card, points[chosen], CampType::Companion);
}

void BattleSystem::SpawnEnemy(std::string_view enemyName, int wave) {
    if (!fighting_ || Room() == nullptr) {
        return;
    }
    auto& points = GetCharacterData().EnemyPoints();
    // One draw picks both the point and the card slot of the wave. With fewer than five points a
    // draw can miss: with three points, index 3 fails the check below and nothing spawns.
    const int index = Engine::Random::Range(0, 5);
    if (static_cast<size_t>(index) >= points.size()) {
        return;
    }
    Engine::Transform* point = points[static_cast<size_t>(index)];
    for (Engine::Transform* child : point->Children()) {
        if (auto* c = child->gameObject()->GetComponent<Game::Character>(); c != nullptr && c->InBattle()) {
            c->OnAddCompanion();
        }
    }
    auto& stages = GetStageSys();
    // Any wave number other than 2 or 3 uses the first wave's list.
    const Data::CardList list = wave == 2   ? stages.GetCurMonsterWave2()
                                : wave == 3 ? stages.GetCurMonsterWave3()
                                            : stages.GetCurMonsterWave1();
    if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)]) {
        CreateCombatant(enemyName, list[static_cast<size_t>(index)], point, CampType::Enemy);
    }
}

void BattleSystem::SpawnEnemyWaveAfter(float delay) {
    CancelTimer(nextWaveTimer_);
    nextWaveTimer_ = TimerManager::QuickTimer(
        delay,
        [this] {
            nextWaveTimer_.Reset();
            SpawnEnemyWave();
        },
        true);
}

void BattleSystem::BattleWinAfter(float delay) {
    CancelTimer(winTimer_);
    winTimer_ = TimerManager::QuickTimer(
        delay,
        [this] {
            winTimer_.Reset();
            BattleWin();
            Uti::MyLog::Log("敌人清理完成，胜利！");
        },
        true);
}

void BattleSystem::CancelTimer(Engine::ObjectRef<UniTimer>& timer) {
    if (UniTimer* t = timer.Get(); t != nullptr && !t->HasEnd()) {
        t->TimeOut();
    }
    timer.Reset();
}

void BattleSystem::SpawnEnemyWave() {
    // A battle decided meanwhile gets no wave.
    if (!fighting_ || Room() == nullptr) {
        return;
    }
    // Card i goes to point i, and the loop stops at the shorter list: three cards on five points
    // fill points 0 to 2. InitEnemy differs, placing nobody when its list is shorter than the
    // points.
    const Data::CardList list = GetStageSys().GetCurMonsterWave();
    auto& points = GetCharacterData().EnemyPoints();
    for (size_t i = 0; i < points.size() && i < list.size(); ++i) {
        if (list[i]) {
            SpawnCharacter(list[i], points[i], CampType::Enemy);
        }
    }
}

// ---- events ---------------------------------------------------------------------------------

void BattleSystem::WaveEnd() {
    // This and the senders below only raise events. They store nothing, so a caller that changes a
    // value must also write it to its model.
    SendEvent<Event::WaveEndEvt>();
}

void BattleSystem::SpawnStatusBar(Game::Character& character) {
    SendEvent(Event::SpawnStatusBarEvt{&character});
}

void BattleSystem::SpawnDmgText(int dmg, Data::DmgType type, Engine::Vec3 worldPos) {
    SendEvent(Event::SpawnDmgTextEvt{dmg, type, worldPos});
}

void BattleSystem::ShowLiHui(std::string_view name) {
    SendEvent(Event::ShowLiHuiEvt{std::string(name)});
}

void BattleSystem::HideSlider(bool hide) {
    SendEvent(Event::HideSliderEvt{hide});
}

void BattleSystem::SetEnemyPoint(int point) {
    SendEvent(Event::SetEnemyPointEvt{point});
}

void BattleSystem::SetHeroPoint(int point) {
    SendEvent(Event::SetHeroPointEvt{point});
}

// ---- dolls ----------------------------------------------------------------------------------

void BattleSystem::SpawnDoll(Engine::Transform* parent) {
    auto& character = GetCharacterData();
    const auto& names = character.UsedDollUiNamLst();
    if (names.empty()) {
        return;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(names.size()));
    Engine::GameObject* doll = ObjectPool::Spawn(names[static_cast<size_t>(index)], parent);
    if (doll == nullptr) {
        return;
    }
    dollBelt_ = parent != nullptr ? parent->gameObject() : nullptr;
    Engine::Transform& t = doll->transform();
    if (Engine::Transform* figure = t.GetChild(0)) {
        if (auto* skeleton = figure->gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>()) {
            skeleton->SetUnscaledTime(false);
        }
    }
    if (Engine::Transform* plate = t.GetChild(1)) {
        plate->gameObject()->SetActive(false);
    }
    t.SetLocalScale({1.2f, 1.2f, 1.2f});
    t.SetLocalPosition(Consts::OriDollPos);
    t.SetLocalEulerAngles({});
    character.DollTrans().push_back(&t);
    UniTimer* timer = TimerManager::CreateTimer("RestoreTimer_0");
    if (timer == nullptr) {
        return;
    }
    _spawnTimerLst.push_back(DollTimer{timer, doll});
    timer->StartTiming(static_cast<float>(Consts::SpawnDollInterval), false,
                       [this, timer] { OnDollTimer(timer); });
}

void BattleSystem::OnDollTimer(UniTimer* timer) {
    const auto it = std::find_if(_spawnTimerLst.begin(), _spawnTimerLst.end(),
                                 [timer](const DollTimer& d) { return d.timer.Get() == timer; });
    if (it == _spawnTimerLst.end()) {
        return;
    }
    Engine::GameObject* doll = it->doll.Get();
    _spawnTimerLst.erase(it);
    if (doll == nullptr) {
        return;
    }
    RecycleDoll(*doll);
    auto& dolls = GetCharacterData().DollTrans();
    dolls.erase(std::remove(dolls.begin(), dolls.end(), &doll->transform()), dolls.end());
}

void BattleSystem::RecycleAllDoll() {
    auto& dolls = GetCharacterData().DollTrans();
    for (Engine::Transform* t : dolls) {
        RecycleDoll(*t->gameObject());
    }
    dolls.clear();
}

void BattleSystem::RecycleDoll(Engine::GameObject& doll) {
    if (Engine::GameObject* belt = dollBelt_.Get(); belt != nullptr && !doll.IsDestroying()) {
        doll.transform().SetParent(&belt->transform(), false);
    }
    ObjectPool::Recycle(&doll);
}

void BattleSystem::RestoreTimer() {
    for (const DollTimer& d : _spawnTimerLst) {
        // The timer may be gone or finished already, so only one that is still running is ended
        // early.
        if (UniTimer* t = d.timer.Get(); t != nullptr && !t->HasEnd()) {
            t->TimeOut();
        }
    }
    _spawnTimerLst.clear();
}

// ---- catches --------------------------------------------------------------------------------

bool BattleSystem::CheckEffectiveCatch() {
    // Not a pure query: a true answer has already paid CatchCost from the catch energy, so call it
    // once per catch. A false answer changes nothing.
    auto& stage = GetStageData();
    if (stage.CatchNum() > 0) {
        stage.SetCatchEnergy(stage.CatchEnergy() - static_cast<float>(Consts::CatchCost));
        return true;
    }
    return false;
}

// ---- queries --------------------------------------------------------------------------------

int BattleSystem::GetRemainCompanionNum() {
    // Counts roster entries, so a fighter counts until it is taken off the list, whatever its
    // health.
    return static_cast<int>(CompanionRoster().size());
}

int BattleSystem::GetRemainEnemyNum() {
    return static_cast<int>(EnemyRoster().size());
}

bool BattleSystem::HasCompanion() {
    return !CompanionRoster().empty();
}

bool BattleSystem::HasEnemy() {
    return !EnemyRoster().empty();
}

Engine::Transform* BattleSystem::GetNearestCompanion(Engine::Vec3 position) {
    return Uti::UtiGeneral::GetNearestTransByV3(position, CompanionRoster());
}

Engine::Transform* BattleSystem::GetNearestEnemy(Engine::Vec3 position) {
    return Uti::UtiGeneral::GetNearestTransByV3(position, EnemyRoster());
}

void BattleSystem::GetSameNameCompanion(const Data::CardData& cardData, std::vector<Game::Character*>& out) {
    out.clear();
    const std::string name = cardData.GetCharName();
    // Reads the stage roster directly instead of through CompanionRoster, so road fighters are not
    // considered. The caller's vector is emptied first and can be reused between calls.
    for (Engine::Transform* t : GetCharacterData().CompanionTrans()) {
        auto* c = t->gameObject()->GetComponent<Game::Character>();
        if (c != nullptr && c->CharEntity.CardData && c->CharEntity.CardData->GetCharName() == name) {
            out.push_back(c);
        }
    }
}

// ---- hero points ----------------------------------------------------------------------------

void BattleSystem::StartReduceTimer() {
    // Each timer takes away one hero point and is not repeating; OnReduceHeroPoint starts the
    // next. The flag and the reference are set together, and the other methods require both before
    // they touch the timer.
    UniTimer* timer = TimerManager::CreateTimer("ReduceHeroPoint_0");
    if (timer == nullptr) {
        return;
    }
    _hasReduceTask = true;
    _reduceHeroPoint = timer;
    timer->StartTiming(static_cast<float>(Consts::ReduceHpTime), false, [this] { OnReduceHeroPoint(); });
}

void BattleSystem::OnReduceHeroPoint() {
    auto& character = GetCharacterData();
    character.SetHeroPoint(character.HeroPoint() - 1);
    Uti::MyLog::Log(std::to_string(character.HeroPoint()));
    SetHeroPoint(character.HeroPoint());
    // This timer ends after the callback; the holder lets go of it now.
    _hasReduceTask = false;
    _reduceHeroPoint.Reset();
    // Starting at 3, the first two expiries leave 2 and 1 and start a new timer; the third leaves
    // 0 and loses the battle.
    if (character.HeroPoint() > 0) {
        StartReduceTimer();
    } else {
        Uti::MyLog::Log("失败判定时间结束，触发失败！");
        BattleFail();
    }
}

// Resumes a pending countdown where it was paused and starts a full one only if none is pending,
// so pausing does not win back time already spent.
void BattleSystem::ReduceHeroPointAsync() {
    if (UniTimer* t = _reduceHeroPoint.Get(); _hasReduceTask && t != nullptr) {
        t->ContinueTimer();
        return;
    }
    StartReduceTimer();
}

void BattleSystem::PauseReduceHeroPoint() {
    if (UniTimer* t = _reduceHeroPoint.Get(); _hasReduceTask && t != nullptr) {
        t->PauseTimer();
    }
}

// Drops the countdown but does not give points back; InitBatData sets them to 3 again at the next
// start.
void BattleSystem::ResetReduceHeroPoint() {
    if (UniTimer* t = _reduceHeroPoint.Get(); _hasReduceTask && t != nullptr) {
        t->TimeOut();
    }
    _hasReduceTask = false;
    _reduceHeroPoint.Reset();
}

float BattleSystem::HeroPointTimeLeft() const {
    const UniTimer* timer = _reduceHeroPoint.Get();
    if (!_hasReduceTask || timer == nullptr) {
        return 0.f;
    }
    const UniTimer& t = *timer;
    const float clock = t.isTimer ? t.TimeNow() : t._pauseTime;
    // Time left is the target less the time run, never below 0. With a target of 10, start 40,
    // offset 3 and clock 50, 7 has run and 3 is left. While isTimer is false the clock is
    // _pauseTime, so the result stands still.
    return std::max(0.f, t.timeTarget - (clock - t.offsetTime - t.timeStart));
}

// ---- slow motion and the end ----------------------------------------------------------------

void BattleSystem::BulletTime() {
    // An earlier run is stopped first, or two tweens would pull at the same time scale. The second
    // half is started by the first one's completion.
    StopBulletTime();
    slowDown_ = Engine::Tweens::DoTimeScale(0.1f, 1.5f).SetEase(Engine::Ease::OutExpo).OnComplete([this] {
        speedUp_ = Engine::Tweens::DoTimeScale(1.f, 1.5f).SetEase(Engine::Ease::OutCirc);
    });
}

void BattleSystem::StopBulletTime() {
    // Either half may be the one running, so both are killed. The time scale is not set back here;
    // callers follow up with ContinueGame or PauseGame where they need it.
    slowDown_.Kill();
    speedUp_.Kill();
}

// Only the first result of a battle counts: once fighting_ is cleared, a later win or loss returns
// at once, so trophies are granted and a panel is shown a single time.
void BattleSystem::BattleWin() {
    if (!fighting_) {
        return;
    }
    fighting_ = false;
    // Before the pause, so a running tween cannot go on writing the time scale afterwards.
    StopBulletTime();
    GetGameSys().PauseGame();
    GetStageSys().GetTrophy();
    GetSystem<IUIEventSystem>().ShowPanel(Data::PanelEnum::BattleWinPanel, Data::PanelType::PopUI);
}

// Mirrors BattleWin without the trophies. The room stays set up behind the panel until QuitBattle
// removes it.
void BattleSystem::BattleFail() {
    if (!fighting_) {
        return;
    }
    fighting_ = false;
    StopBulletTime();
    GetGameSys().PauseGame();
    GetSystem<IUIEventSystem>().ShowPanel(Data::PanelEnum::BattleLosePanel, Data::PanelType::PopUI);
}

void BattleSystem::QuitBattle() {
    Game::BattleRoom* room = Room();
    if (room == nullptr) {
        return;
    }
    fighting_ = false;
    StopBulletTime();
    CancelTimer(nextWaveTimer_);
    CancelTimer(winTimer_);
    ResetReduceHeroPoint();
    room->Restore();
    _battleRoom.Reset();
    RestoreTimer();
    GetGameSys().PauseGame();
    SendEvent<Event::QuitBattleEvt>();
    GetLaySys().CreatBattleRoad(GetGlobalCfg().GameRoot());
}

} // namespace Zarn::Manager
