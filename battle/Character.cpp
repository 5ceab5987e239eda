#include "battle/Character.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IGlobalCfg.h"
#include "api/ILaySystem.h"
#include "api/IResourceSys.h"
#include "api/IStageData.h"
#include "api/Rounding.h"
#include "battle/CharacterStates.h"
#include "core/Consts.h"
#include "engine/Context.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "framework/Cached.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

namespace Zarn::Game {

using Data::CampType;
using Data::CharState;
using Data::Consts;
using Engine::Vec3;
using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

namespace {

// Moves at most maxStep and lands exactly on the goal when it is within reach, so a walk does not
// overshoot. From (0, 0, 0) to (3, 4, 0) with a step of 1 the distance is 5, the factor 0.2 and
// the result (0.6, 0.8, 0). The test for distance 0 keeps the division below from dividing by zero
// even if maxStep is negative.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = delta.Length();
    if (distance <= maxStep || distance == 0.f) {
        return to;
    }
    return from + delta * (maxStep / distance);
}

// Removes each entry equal to value and keeps the order of the rest; a value that is not in the
// list changes nothing. The value must not be a reference into the same list, because remove
// shifts the elements while comparing.
template <class T> void EraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Lives as long as the program, because the timers of PlaySkillAniGroup hold a pointer to the
// group they play.
const std::vector<std::string_view> kAttackGroup{Consts::AttackAni};

// Instances of each effect a pool is made with.
constexpr int kEffectsWarm = 6;

} // namespace

Character::Character() {
    // Room that a fighter's busiest moments need, so that fighting allocates nothing.
    _skill1Lst.reserve(3);
    _skill2Lst.reserve(3);
    _skill3Lst.reserve(3);
    hunterLst.reserve(16);
    _actionTimerLst.reserve(8);
    _skillTimerLst.reserve(16);
    _effObjects.reserve(16);
    sameNameScratch_.reserve(8);
    actionTimerName_.reserve(TimerManager::kNameRoom);
    nameScratch_.reserve(TimerManager::kNameRoom);
}

Character::~Character() = default;

// ---- cached lookups -------------------------------------------------------------------------

Manager::IBattleSystem& Character::GetBattleSys() {
    return Framework::Cached(_battleSystem, *this);
}

Data::ICharacterData& Character::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IStageData& Character::GetStageData() {
    return Framework::Cached(_stageData, *this);
}

Data::IGlobalCfg& Character::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

Manager::ILaySystem& Character::GetLaySys() {
    return Framework::Cached(_laySystem, *this);
}

Manager::IResourceSys& Character::GetResourceSys() {
    return Framework::Cached(_resourceSys, *this);
}

// ---- set-up ---------------------------------------------------------------------------------

void Character::OnSpawn() {
    ResetForSpawn();
}

// The timer callbacks capture this, so none may be left running once the object is gone.
void Character::OnDestroy() {
    CancelTimers(_actionTimerLst);
    CancelTimers(_skillTimerLst);
}

// Gives a pooled fighter the values of a fresh one. The life counter, the built states and the
// event subscriptions are left as they are, since they belong to the object and not to one stay on
// the field.
void Character::ResetForSpawn() {
    skillCounter = 0.f;
    campType = CampType::Companion;
    charState = CharState::Enter;
    CharEntity.Reset();
    skillData = nullptr;
    hasTarget = false;
    canAttack = false;
    canSkill = false;
    offset = 0;
    maxOffset = 0;
    needMove = false;
    statusBar = nullptr;
    _hasStateBar = false;
    target = nullptr;
    targetLife_ = 0;
    hunterLst.clear();
    _tarPos = {};
    _waitTime = 1.f;
    _aniEvtLst = nullptr;
    _effObjects.clear();
    _skill2Lst.clear();
    _skill3Lst.clear();
    damageDealt_ = 0;
    damageTaken_ = 0;
}

// The camp has to be stored first, because the cooldown that SetSkillCount starts depends on it.
void Character::SetCharaType(CharacterType characterType) {
    campType = characterType.campType;
    SetSkillCount();
}

// Restarts the skill cooldown. Update counts it down and sets canSkill once it is below zero;
// canSkill then stays set until this is called again.
void Character::SetSkillCount() {
    skillCounter = static_cast<float>(campType == CampType::Companion ? Consts::CompanionInterval
                                                                      : Consts::EnemyInterval);
    canSkill = false;
}

// Registers only the states that fit the kind of battle: Enter and Search exist only in a stage
// battle, LaySearch only on the road. InitData and Judge choose their states by the same battle
// type, so the two sides must be changed together.
void Character::BuildStates(Data::BattleType type) {
    CharStateFsm.Clear();
    CharStateMachine& m = CharStateFsm;
    if (type == Data::BattleType::Normal) {
        m.AddState(CharState::Enter, std::make_unique<StateEnter>(m, *this));
        m.AddState(CharState::Search, std::make_unique<StateSearch>(m, *this));
    }
    if (type == Data::BattleType::Lay) {
        m.AddState(CharState::LaySearch, std::make_unique<LayStateSearch>(m, *this));
    }
    m.AddState(CharState::Idle, std::make_unique<StateIdle>(m, *this));
    m.AddState(CharState::Attack, std::make_unique<StateAttack>(m, *this));
    m.AddState(CharState::Skill, std::make_unique<StateSkill>(m, *this));
    m.AddState(CharState::UniqueSkill, std::make_unique<StateUniqueSkill>(m, *this));
    m.AddState(CharState::Hit, std::make_unique<StateHit>(m, *this));
    m.AddState(CharState::Out, std::make_unique<StateOut>(m, *this));
    statesFor_ = type;
    statesBuilt_ = true;
}

// Puts the fighter on the field. The battle type must already be set, since it decides the states
// and the first one to run, and skillData must be assigned for the effects to be preloaded. The
// three value hooks are attached last, so a value changed while the first state starts does not
// reach them.
void Character::InitData() {
    if (!subscribed_) {
        // Heard for the object's life and acted on only while active: a pooled fighter that comes
        // back registers nothing again.
        subscribed_ = true;
        RegisterEvent<Event::QuitBattleEvt>([this](const Event::QuitBattleEvt&) {
            if (isActiveAndEnabled()) {
                OnQuitBattle();
            }
        }).UnRegisterWhenGameObjectDestroyed(*gameObject());
        RegisterEvent<Event::WaveEndEvt>([this](const Event::WaveEndEvt&) {
            if (isActiveAndEnabled()) {
                OnWaveEnd();
            }
        }).UnRegisterWhenGameObjectDestroyed(*gameObject());
    }
    inBattle_ = true;
    // Its effects are loaded now rather than at their first use, which may come late in a long
    // fight (the idle road), and there is room under effRoot for a busy moment's effects.
    PreloadEffects();
    if (effRoot) {
        effRoot->transform().ReserveChildren(16);
    }
    actionTimerName_.assign(gameObject()->name());
    actionTimerName_ += "_Action";
    SetDrawingOrder();
    const Data::BattleType type = GetBattleSys().BattleType();
    // A fighter that returns to the same kind of battle keeps its state objects; they are rebuilt
    // only when the type differs.
    if (!statesBuilt_ || statesFor_ != type) {
        BuildStates(type);
    }
    if (type == Data::BattleType::Normal) {
        charState = CharState::Enter;
        CharStateFsm.StartState(CharState::Enter);
    } else {
        charState = CharState::LaySearch;
        CharStateFsm.StartState(CharState::LaySearch);
    }
    CharEntity.onEnergyChange = [this](int v) { OnEnergyChange(v); };
    CharEntity.onHpChange = [this](int v) { OnHpChange(v); };
    CharEntity.onDie = [this](bool dead) { OnDie(dead); };
}

void Character::ResetData() {
    CharEntity.ResetVal();
}

// Stops at 3: a value of 2 still goes up, a value of 3 stays.
void Character::AddMaxOffset() {
    if (maxOffset <= 2) {
        ++maxOffset;
    }
}

void Character::ChangeState(CharState state) {
    // Stored first: a state that changes again from its enter action (a ranged searcher that
    // attacks at once) leaves the newer state here, not the one asked for before it.
    charState = state;
    CharStateFsm.ChangeState(state);
}

// ---- frame ----------------------------------------------------------------------------------

void Character::Update() {
    if (!inBattle_) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    skillCounter -= dt;
    if (skillCounter < 0.f) {
        canSkill = true;
    }
    CharStateFsm.Update();
    // inBattle_ is tested again because the state just updated may have sent the fighter back
    // through Restore.
    if (needMove && inBattle_) {
        const Vec3 pos = transform().position();
        // Measured before the step, so the frame that starts within 0.1 of the goal still takes
        // its step and only then ends the walk.
        const bool arrived = Vec3::Distance(pos, _tarPos) < 0.1f;
        transform().SetPosition(MoveTowards(pos, _tarPos, moveSpeed * dt));
        if (arrived) {
            needMove = false;
        }
    }
}

// The lower a fighter stands, the higher its value: y = 2 gives MAXLayer - 20, y = -1.5 gives
// MAXLayer + 15. It has to be called again after a change of y, as MoveToTarget does.
void Character::SetDrawingOrder() {
    if (charAni) {
        charAni->SetSortingLayer(Consts::MAXLayer - Data::RoundToEven(10.f * transform().position().y));
    }
}

// ---- status bar -----------------------------------------------------------------------------

void Character::SetStateBar(UI::IStatusBar* bar) {
    statusBar = bar;
    _hasStateBar = bar != nullptr;
}

void Character::HideStatusBar(bool hide) {
    if (!_hasStateBar || statusBar == nullptr) {
        return;
    }
    // Once the fighter is dead its bar can still be hidden but not shown again, so a late request
    // from a skill's end timer has no effect.
    if (CharEntity.isDie.Value() && !hide) {
        return;
    }
    statusBar->SetHide(hide);
}

// ---- decisions ------------------------------------------------------------------------------

void Character::Judge() {
    if (CharEntity.isDie.Value()) {
        return;
    }
    if (!hasTarget) {
        ChangeState(IsLayState() ? CharState::LaySearch : CharState::Search);
    } else if (CharEntity.energy.Value() == CharEntity.maxEnergy) {
        ChangeState(CharState::UniqueSkill);
    } else if (canSkill) {
        ChangeState(CharState::Skill);
    } else if (canAttack) {
        ChangeState(CharState::Attack);
    }
}

// ---- searching and moving -------------------------------------------------------------------

Character* Character::Target() const {
    return target != nullptr && target->life_ == targetLife_ && target->inBattle_ ? target : nullptr;
}

// Picks the nearest opponent and keeps both ends of the link in step: target here, hunterLst over
// there. With nobody left it clears the target and plays the waiting clip, which is running on the
// road and idling in a stage battle.
void Character::FindTarget() {
    auto& battle = GetBattleSys();
    const Vec3 pos = transform().position();
    Engine::Transform* found = nullptr;
    if (campType == CampType::Companion) {
        if (battle.HasEnemy()) {
            found = battle.GetNearestEnemy(pos);
        }
    } else if (battle.HasCompanion()) {
        found = battle.GetNearestCompanion(pos);
    }
    Character* chosen = found != nullptr ? found->gameObject()->GetComponent<Character>() : nullptr;
    Character* old = Target();
    if (old != nullptr && old != chosen) {
        // A hunter that turns to another target leaves the old one's list: when the old target
        // falls later it must not take this fighter's new target away.
        EraseValue(old->hunterLst, this);
    }
    if (chosen != nullptr) {
        target = chosen;
        targetLife_ = chosen->life_;
        // This runs again every half second while searching, often with the same result, so the
        // fighter is entered only if it is not listed yet.
        if (std::find(chosen->hunterLst.begin(), chosen->hunterLst.end(), this) == chosen->hunterLst.end()) {
            chosen->hunterLst.push_back(this);
        }
        hasTarget = true;
    } else {
        target = nullptr;
        hasTarget = false;
        if (charAni) {
            charAni->PlayAnimationLoop(battle.IsTypeLay() ? Consts::RunAin : Consts::IdleAni);
        }
    }
    // A ranged fighter needs no approach and attacks as soon as it has a target; on the road only
    // while the wave is in its Start state. A melee fighter gets canAttack from MoveToTarget
    // instead.
    if (CharEntity.rangeType == Data::RangeType::Range && hasTarget &&
        (battle.IsTypeNormal() || IsLayStart())) {
        canAttack = true;
        ChangeState(CharState::Attack);
    }
}

// Brings a melee fighter up to its target in two stages, first to within safeDistance of the goal,
// then vertically, and attacks when neither is needed. A ranged fighter uses only the part at the
// end, the drawing order and the renewed search.
void Character::MoveToTarget() {
    Character* t = Target();
    if (CharEntity.rangeType == Data::RangeType::Melee && hasTarget && t != nullptr) {
        // Shifts the goal so that fighters with different maxOffset do not stand on one spot. With
        // safeDistance 1 and maxOffset 1, k is 0.2, and a target at (5, 1) gives the goal (5.2,
        // 1.2).
        const float k = safeDistance * static_cast<float>(maxOffset) * 0.2f;
        const Vec3 pos = transform().position();
        const Vec3 targetPos = t->transform().position();
        const Vec3 goal = targetPos + Vec3{k, k, 0.f};
        if (Vec3::Distance(pos, goal) > safeDistance) {
            Move(pos, goal);
        } else if (std::fabs(targetPos.y - pos.y) > 0.3f) {
            Move(pos, Vec3{pos.x, goal.y, pos.z});
        } else {
            canAttack = true;
            ChangeState(CharState::Attack);
        }
    }
    SetDrawingOrder();
    // The wait starts at 1 second after a spawn and is 0.5 seconds from then on, so a nearer
    // opponent is noticed without searching the roster each frame. It runs only while this method
    // is being called.
    _waitTime -= Engine::Time::deltaTime();
    if (_waitTime < 0.f) {
        _waitTime = 0.5f;
        FindTarget();
    }
}

// On the road the fighter holds its place unless the wave is in its Start state; in a stage battle
// it may walk at any time.
void Character::Move(Vec3 from, Vec3 to) {
    if (GetBattleSys().IsTypeNormal() || IsLayStart()) {
        transform().SetPosition(MoveTowards(from, to, moveSpeed * Engine::Time::deltaTime()));
    }
}

// Makes room for another companion by moving the goal one step on from where the fighter stands
// now; Update does the walking. With safeDistance 1 and offset 0 before the call, a ranged fighter
// shifts by 1 in x, any other by 0.3 in x and 0.2 in y. maxOffset remembers the place in the row
// for OnWaveEnd.
void Character::OnAddCompanion() {
    ++offset;
    if (maxOffset <= 2) {
        ++maxOffset;
    }
    needMove = true;
    _tarPos = transform().position();
    if (offset >= 1) {
        const float step = static_cast<float>(offset);
        if (CharEntity.rangeType == Data::RangeType::Range) {
            _tarPos.x += safeDistance * step;
        } else {
            _tarPos.x += 0.3f * safeDistance * step;
            _tarPos.y += 0.2f * safeDistance * step;
        }
        offset = 0;
    }
}

void Character::OnWaveEnd() {
    // A fighter already falling does not walk home.
    if (campType != CampType::Companion || !inBattle_ || CharEntity.isDie.Value()) {
        return;
    }
    const float m = static_cast<float>(maxOffset);
    // Home is counted from the parent's origin with the same proportions as in OnAddCompanion,
    // times the whole maxOffset. A melee fighter with safeDistance 1 and maxOffset 2 returns to
    // the local position (0.6, 0.4, 0).
    const Vec3 home = CharEntity.rangeType == Data::RangeType::Range
                          ? Vec3{safeDistance * m, 0.f, 0.f}
                          : Vec3{0.3f * safeDistance * m, 0.2f * safeDistance * m, 0.f};
    if (Vec3::Distance(transform().localPosition(), home) < 0.2f) {
        return;
    }
    transform().SetLocalEulerAngles(Consts::EnemyEula);
    PlayMoveAni();
    // The completion step uses this fighter, so the tween must not outlive its stay; OnRestore
    // kills the object's tweens for that reason.
    Engine::Tweens::DoLocalMove(transform(), home, 2.f).SetEase(Engine::Ease::InSine).OnComplete([this] {
        transform().SetLocalEulerAngles(Vec3{});
        ChangeState(CharState::Idle);
    });
}

// Stops the clips, effects and hits still to come. Timers made by DoAction are left running.
void Character::OnQuitBattle() {
    CancelTimers(_skillTimerLst);
}

// ---- animations and timed actions -----------------------------------------------------------

void Character::PlayMoveAni() {
    charAni->PlayAnimationLoop(Consts::RunAin);
}

void Character::PlayHitAni() {
    charAni->PlayOneShot(Consts::HitAni);
}

// Goes through PlayInterruptAni because a pending skill timer would otherwise play its next clip
// over the death or change the state back to Idle.
void Character::PlayDieAni() {
    PlayInterruptAni(Consts::DieAni);
}

void Character::PlayAttackAni() {
    PlaySkillAniGroup(kAttackGroup);
}

// Builds the sequence of wind-up, main clip and follow-up, leaving out the first and last if the
// skeleton lacks them. The main clip is added unchecked. Pending timers read this same list
// through a pointer, so refilling it also changes what they would play.
void Character::PlaySkillAni() {
    _skill2Lst.clear();
    if (charAni->HasAnimation(Consts::Skill1_XuLi)) {
        _skill2Lst.push_back(Consts::Skill1_XuLi);
    }
    _skill2Lst.push_back(Consts::Skill1Ani);
    if (charAni->HasAnimation(Consts::Skill1_2Ani)) {
        _skill2Lst.push_back(Consts::Skill1_2Ani);
    }
    PlaySkillAniGroup(_skill2Lst);
}

void Character::PlayUniqueSkillAni() {
    _skill3Lst.clear();
    // The main clip alone decides which set is used: a fighter without Skill2Ani takes all three
    // names from the first skill, so the sets are never mixed.
    const bool own = charAni->HasAnimation(Consts::Skill2Ani);
    const std::string_view windUp = own ? Consts::Skill2_XuLi : Consts::Skill1_XuLi;
    const std::string_view main = own ? Consts::Skill2Ani : Consts::Skill1Ani;
    const std::string_view followUp = own ? Consts::Skill2_2Ani : Consts::Skill1_2Ani;
    if (charAni->HasAnimation(windUp)) {
        _skill3Lst.push_back(windUp);
    }
    _skill3Lst.push_back(main);
    if (charAni->HasAnimation(followUp)) {
        _skill3Lst.push_back(followUp);
    }
    PlaySkillAniGroup(_skill3Lst);
}

// Builds names such as "AniTimer_2" in a shared buffer. The result is valid only until the next
// call, and base must not point into that buffer. Sixteen digits are enough for any int with its
// sign.
std::string_view Character::IndexedName(std::string_view base, int index) {
    nameScratch_.assign(base);
    nameScratch_ += '_';
    char digits[16];
    const auto res = std::to_chars(digits, digits + sizeof digits, index);
    nameScratch_.append(digits, res.ptr);
    return nameScratch_;
}

// Plays the first clip at once and the others by timers set from the sum of the clips before them.
// With lengths 0.4, 1.0 and 0.6 the second starts at 0.4, the third at 1.4 and the end timer fires
// at 2.0. The list is kept by pointer, so it must stay alive and unchanged until then.
void Character::PlaySkillAniGroup(const std::vector<std::string_view>& names) {
    if (names.empty()) {
        return;
    }
    const int count = static_cast<int>(names.size());
    PlaySKillsAni(names[0], count > 1);
    if (count == 1) {
        return;
    }
    float delay = 0.f;
    for (int k = 1; k < count; ++k) {
        delay += charAni->GetAniDurationByName(names[static_cast<size_t>(k - 1)]);
        DoCanInterruptAction(
            IndexedName("AniTimer", k), delay,
            [](Character& self, const TimedAction& a) {
                const int last = static_cast<int>(a.group->size()) - 1;
                self.PlaySKillsAni((*a.group)[static_cast<size_t>(a.index)], a.index < last);
            },
            nullptr, &names, k);
    }
    // The end of a group also brings the status bar back; a single clip has returned above and
    // only goes to Idle.
    DoCanInterruptAction(IndexedName("AniTimer", count),
                         delay + charAni->GetAniDurationByName(names[static_cast<size_t>(count - 1)]),
                         [](Character& self, const TimedAction&) {
                             self.ChangeState(CharState::Idle);
                             self.HideStatusBar(false);
                         });
}

void Character::PlaySKillsAni(std::string_view name, bool multiply) {
    charAni->PlayOneShot(name);
    if (!multiply) {
        // The length is that of the clip now playing, so it can be read only after PlayOneShot.
        DoCanInterruptAction("AniTimer_0", charAni->GetCurrentAniDuration(),
                             [](Character& self, const TimedAction&) { self.ChangeState(CharState::Idle); });
    }
    if (skillData == nullptr) {
        return;
    }
    // Damage hangs on the effects: a clip without an event list plays but hurts nobody.
    _aniEvtLst = skillData->GetEvtLst(name);
    if (_aniEvtLst != nullptr) {
        SpawnAllEffect(*_aniEvtLst);
    } else if (Uti::MyLog::IsEnabled()) {
        Uti::MyLog::Log(gameObject()->name() + ": not exist SkillName:" + std::string(name));
    }
}

void Character::PlayInterruptAni(std::string_view name) {
    CancelTimers(_skillTimerLst);
    charAni->PlayOneShot(name);
}

// For actions that must survive an interrupted skill: PlayInterruptAni and OnQuitBattle do not
// touch this list, whereas OnRestore and OnDestroy do. If no timer is to be had, the action is
// dropped.
void Character::DoAction(float delay, ActionFn action) {
    UniTimer* timer = TimerManager::CreateTimer(actionTimerName_);
    if (timer == nullptr) {
        return;
    }
    // Entered before the timer starts, because OnActionTimer ignores a timer it cannot find in the
    // list.
    _actionTimerLst.push_back(TimedAction{timer, action, nullptr, nullptr, 0, nextActionId_++});
    timer->StartTiming(delay, false, [this, timer] { OnActionTimer(timer); });
}

// Like DoAction, but in the list that an interruption clears. evt and group are kept as pointers
// and read only when the timer fires, so what they point to must last that long.
void Character::DoCanInterruptAction(std::string_view actName, float delay, ActionFn action,
                                     const Data::AniEvt* evt, const std::vector<std::string_view>* group,
                                     int index) {
    UniTimer* timer = TimerManager::CreateTimer(actName);
    if (timer == nullptr) {
        return;
    }
    // AddCanInterruptTask
    _skillTimerLst.push_back(TimedAction{timer, action, evt, group, index, nextActionId_++});
    timer->StartTiming(delay, false, [this, timer] { OnSkillTimer(timer); });
}

void Character::OnActionTimer(UniTimer* timer) {
    const auto it = std::find_if(_actionTimerLst.begin(), _actionTimerLst.end(),
                                 [timer](const TimedAction& a) { return a.timer.Get() == timer; });
    if (it == _actionTimerLst.end()) {
        return;
    }
    // Copied and taken out before it runs, since the action may add timers or clear the list and
    // make the iterator invalid.
    const TimedAction action = *it;
    _actionTimerLst.erase(it);
    action.run(*this, action);
}

void Character::OnSkillTimer(UniTimer* timer) {
    const auto it = std::find_if(_skillTimerLst.begin(), _skillTimerLst.end(),
                                 [timer](const TimedAction& a) { return a.timer.Get() == timer; });
    if (it == _skillTimerLst.end()) {
        return;
    }
    // The entry stays listed while the action runs, so only the copy may be used after that. It is
    // then looked up by its id and not by its timer, as a timer can be handed out again for a
    // newer action while an id belongs to one action.
    const TimedAction action = *it;
    action.run(*this, action);
    // RemoveCanInterruptTask: the action may have cleared the list or added to it.
    const auto done = std::find_if(_skillTimerLst.begin(), _skillTimerLst.end(),
                                   [&action](const TimedAction& a) { return a.id == action.id; });
    if (done != _skillTimerLst.end()) {
        _skillTimerLst.erase(done);
    }
}

void Character::CancelTimers(std::vector<TimedAction>& list) {
    // Each timer is still handed out to this fighter (it leaves the list when it fires).
    for (const TimedAction& a : list) {
        UniTimer* t = a.timer.Get();
        if (t != nullptr && !t->HasEnd()) {
            t->TimeOut();
        }
    }
    list.clear();
}

// Gives each event its own timer, so a clip with three named effects can strike three times. The
// timers point into the event list, which must not change while they wait. An event without an id
// is skipped, yet the index in the timer names still counts it.
void Character::SpawnAllEffect(const std::vector<Data::AniEvt>& events) {
    const std::string& objectName = gameObject()->name();
    for (size_t i = 0; i < events.size(); ++i) {
        const Data::AniEvt& evt = events[i];
        if (evt.evtId.empty()) {
            continue;
        }
        DoCanInterruptAction(
            IndexedName(objectName, static_cast<int>(i)),
            static_cast<float>(evt.timeStamp) * Consts::INTToFloat,
            [](Character& self, const TimedAction& a) {
                self.SpawnEffect(a.evt->evtId, {a.evt->x, a.evt->y}, {a.evt->scaleX, a.evt->scaleY});
            },
            &evt);
    }
}

// Effect templates this game has loaded, with their root rotation: shared by every fighter, so that
// a fighter's first use of an effect does not load (or allocate) again what the pool already holds.
namespace {
struct LoadedEffectsState {
    std::map<std::string, Vec3, std::less<>> loaded;
};
} // namespace

static std::map<std::string, Vec3, std::less<>>& LoadedEffects() {
    return Engine::Context::Current().Get<LoadedEffectsState>().loaded;
}

const Vec3& Character::LoadEffect(std::string_view effName) {
    auto& loaded = LoadedEffects();
    auto known = loaded.find(effName);
    // A remembered name is not enough: if the pool no longer holds the template, it is loaded
    // again and its rotation stored anew.
    if (known == loaded.end() || !ObjectPool::ContainObj(effName)) {
        // Loaded synchronously once; a template that cannot be had is remembered too, so that its
        // events do not load again (the pool reports the missing name each time).
        const Engine::PrefabPtr prefab = GetResourceSys().LoadPrefabSync(effName, true);
        const Vec3 euler = prefab && !prefab->Nodes().empty() ? prefab->Nodes().front().euler : Vec3{};
        known = loaded.insert_or_assign(std::string(effName), euler).first;
        _prefabNameLst.insert(std::string(effName));
    }
    // The reference stays valid when later effects are added, because a std::map does not move its
    // elements.
    return known->second;
}

void Character::PreloadEffects() {
    if (skillData == nullptr) {
        return;
    }
    for (const auto& [ani, events] : skillData->GetEvtDict()) {
        for (const Data::AniEvt& evt : events) {
            if (evt.evtId.empty()) {
                continue;
            }
            LoadEffect(evt.evtId);
            if (effRoot && ObjectPool::GetSubPool(evt.evtId) == nullptr) {
                // Its pool made with a few instances for the busy moments of a fight, so that a
                // long fight does not grow it late.
                Engine::GameObject* made[kEffectsWarm] = {};
                // All six are taken out before any goes back. Recycling each one straight away
                // would let the pool hand out the same instance again and leave it with one
                // instead of six.
                for (Engine::GameObject*& fx : made) {
                    fx = ObjectPool::Spawn(evt.evtId, &effRoot->transform());
                }
                for (Engine::GameObject* fx : made) {
                    if (fx != nullptr) {
                        ObjectPool::Recycle(fx);
                    }
                }
            }
        }
    }
}

// Shows one effect under effRoot and lands the hit that belongs to it. Without effRoot or an
// instance from the pool it returns early, and then no damage is dealt either.
void Character::SpawnEffect(std::string_view effName, Engine::Vec2 pos, Engine::Vec2 scale) {
    const Vec3 euler = LoadEffect(effName);
    if (!effRoot) {
        return;
    }
    // Effects that went back to the pool (or elsewhere) leave the list first: the pool may hand
    // one of them out again right here, and a stale entry for it would stay as a second one (a
    // fighter that lives long, as on the idle road, would pile them up).
    std::erase_if(_effObjects, [this](const Engine::ObjectRef<Engine::GameObject>& ref) {
        const Engine::GameObject* obj = ref.Get();
        return obj == nullptr || !obj->activeSelf() || obj->transform().parent() != &effRoot->transform();
    });
    Engine::GameObject* fx = ObjectPool::Spawn(effName, &effRoot->transform());
    if (fx == nullptr) {
        return;
    }
    if (auto* figure = fx->GetComponentInChildren<Engine::SkeletonAnimation>();
        figure != nullptr && charAni) {
        // One above the fighter's own value, so the effect is drawn over the body.
        figure->SetSortingOrder(charAni->GetSortingLayer() + 1);
    }
    Engine::Transform& t = fx->transform();
    t.SetLocalPosition({pos.x, pos.y, 0.f});
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale({scale.x, scale.y, 0.f});
    _effObjects.emplace_back(fx);
    // Uses the attack value at this moment, so a change of atk after the skill began still counts.
    DoDamage(CharEntity.atk);
}

// The object's name may carry the suffix of a clone; it is cut off so that the battle system gets
// the plain character name.
void Character::ShowLiHui() {
    std::string_view name = gameObject()->name();
    if (name.ends_with(Consts::CloneSuffix)) {
        name.remove_suffix(Consts::CloneSuffix.size());
    }
    GetBattleSys().ShowLiHui(name);
}

// ---- damage ---------------------------------------------------------------------------------

void Character::DoDamage(int atk) {
    Character* t = Target();
    if (!hasTarget || t == nullptr) {
        return;
    }
    if (t->CharEntity.isDie.Value()) {
        return;
    }
    const int dmg = CalculateDmg(atk, *t);
    // Amount and position are taken before ReduceHp, because that call can run the target's OnDie,
    // which also clears this fighter's own target. From there on only the local pointer t can be
    // used.
    const Vec3 where = t->transform().position();
    // Both tallies take the full amount, even beyond the health left: a hit of 50 on a target with
    // 10 adds 50.
    damageDealt_ += dmg;
    t->damageTaken_ += dmg;
    t->CharEntity.ReduceHp(dmg);
    // The target may have died just now (and left its lists); its values stay readable.
    if (!t->CharEntity.isDie.Value() && t->charState != CharState::Attack &&
        t->charState != CharState::Skill && t->charState != CharState::UniqueSkill) {
        // A target that is attacking or using a skill takes the damage without the Hit state, so
        // its own action is not broken off.
        t->ChangeState(CharState::Hit);
    }
    GetBattleSys().SpawnDmgText(dmg, Data::DmgType::Normal, where);
}

int Character::CalculateDmg(int atk, const Character& t) {
    // The defence reduction r: the level difference and the target's defence, weighted by
    // kDefenceWeight. The weight is 0, so r is 0 and damage is the (road-scaled) attack.
    constexpr float kDefenceWeight = 0.f;
    // A fighter without card data counts as level 0.
    const int targetLevel = t.CharEntity.CardData ? t.CharEntity.CardData->Level : 0;
    const int ownLevel = CharEntity.CardData ? CharEntity.CardData->Level : 0;
    const int delta = targetLevel - ownLevel;
    const float l = delta >= 100 ? 100.f : -100.f;
    const float p = Uti::UtiGeneral::MathPow(l, 0.33333334f);
    const float d = static_cast<float>(t.CharEntity.def) * kDefenceWeight;
    const float r = std::min((p / 5.f + 1.f) * d / (d + 750000.f), 0.95f);
    return static_cast<int>(std::ceil((1.f - r) * static_cast<float>(JudgeLayAtk(atk))));
}

// Balances the road in favour of the companions. An attack of 15 becomes ceil(4.5) = 5 for an
// enemy and 30 for a companion; in a stage battle it stays 15.
int Character::JudgeLayAtk(int atk) {
    if (!GetBattleSys().IsTypeLay()) {
        return atk;
    }
    if (campType == CampType::Enemy) {
        // In double: 0.3f lies above 0.3, so a single-precision product of a multiple of ten ends
        // just above the whole number and rounds up one too many (100 -> 31).
        return static_cast<int>(std::ceil(static_cast<double>(atk) * 0.3));
    }
    return atk * 2;
}

// ---- values and death -----------------------------------------------------------------------

void Character::OnHpChange(int val) {
    if (_hasStateBar && statusBar != nullptr && CharEntity.maxHp > 0) {
        statusBar->SetHpSlider(static_cast<float>(val) / static_cast<float>(CharEntity.maxHp));
    }
}

void Character::OnEnergyChange(int val) {
    if (_hasStateBar && statusBar != nullptr && CharEntity.maxEnergy > 0) {
        statusBar->SetEnergySlider(static_cast<float>(val) / static_cast<float>(CharEntity.maxEnergy));
    }
}

// Cuts the links in both directions. The hunters lose their target and search again at their next
// Judge, and this fighter leaves the list of the one it was hunting. Afterwards no list holds a
// pointer to it that could be followed once it is pooled. OnDie and OnRestore both call it; a
// second run on empty lists does nothing.
void Character::LeaveHunterLinks() {
    for (Character* hunter : hunterLst) {
        hunter->hasTarget = false;
        // Two fighters that hunt each other are listed on both sides, so this one also leaves the
        // hunter's list.
        EraseValue(hunter->hunterLst, this);
        hunter->target = nullptr;
    }
    hunterLst.clear();
    if (Character* t = Target()) {
        EraseValue(t->hunterLst, this);
    }
    hasTarget = false;
    target = nullptr;
}

// Moves effects still playing to a shared parent, so they can finish after their fighter is gone.
void Character::ParkEffects() {
    Engine::Transform* parking = GetGlobalCfg().EffectParent();
    for (const auto& ref : _effObjects) {
        Engine::GameObject* fx = ref.Get();
        // Only effects still playing under this fighter: one that went back to the pool may be
        // out again for someone else.
        if (fx != nullptr && fx->activeSelf() && effRoot &&
            fx->transform().parent() == &effRoot->transform()) {
            fx->transform().SetParent(parking, true);
        }
    }
    _effObjects.clear();
}

void Character::OnDie(bool dead) {
    if (!dead) {
        return;
    }
    LeaveHunterLinks();
    ParkEffects();
    ChangeState(CharState::Out);
    Engine::Transform* self = &transform();
    if (IsLayState()) {
        auto& lay = GetLaySys();
        // The fighter must be off its roster before the check below, or it would count itself
        // among the survivors and the end of the wave would go unnoticed.
        EraseValue(campType == CampType::Companion ? lay.CompanionTrans() : lay.EnemyTrans(), self);
        CheckCharNumInLay();
    } else {
        auto& character = GetCharacterData();
        EraseValue(campType == CampType::Companion ? character.CompanionTrans() : character.EnemyTrans(),
                   self);
        CheckCharNumInBattle();
    }
}

void Character::CheckCharNumInBattle() {
    auto& battle = GetBattleSys();
    if (campType == CampType::Enemy) {
        if (battle.GetRemainEnemyNum() > 0) {
            return;
        }
        auto& stage = GetStageData();
        const int w = stage.CurWaveNum();
        battle.SetEnemyPoint(3 - w);
        if (w < 3) {
            stage.SetCurWaveNum(w + 1);
            battle.WaveEnd();
            battle.SpawnEnemyWaveAfter(2.f);
        } else {
            stage.SetCurWaveNum(1);
            battle.BulletTime();
            battle.BattleWinAfter(3.3f);
        }
        return;
    }
    if (CharEntity.CardData) {
        battle.GetSameNameCompanion(*CharEntity.CardData, sameNameScratch_);
        for (Character* same : sameNameScratch_) {
            --same->maxOffset;
        }
    }
    if (battle.GetRemainCompanionNum() == 0) {
        battle.ReduceHeroPointAsync();
    }
}

// Takes the fighter off the field; a second call does nothing because OnRestore has cleared
// inBattle_. The effects must be parked first, since OnRestore recycles every active child still
// under effRoot.
void Character::Restore() {
    if (!inBattle_) {
        return;
    }
    ParkEffects();
    if (_hasStateBar && statusBar != nullptr) {
        statusBar->Restore();
    }
    _hasStateBar = false;
    statusBar = nullptr;
    OnRestore();
    Engine::GameObject* obj = gameObject();
    ObjectPool::Recycle(obj);
    // A pooled object is inactive after Recycle, so one that is still active was not taken back.
    if (obj->activeSelf()) {
        // Not one of the pool's: removed for good.
        world().Destroy(obj);
    }
}

void Character::OnRestore() {
    // Cleared first, so that from here on Target() of any other fighter no longer returns this one
    // and Update does nothing.
    inBattle_ = false;
    LeaveHunterLinks();
    // The machine stands still; its states wait for the fighter's next time on the field.
    CharStateFsm.Stop();
    // The hooks go before OnRecycle, so that values it changes cannot move a status bar or set off
    // OnDie again.
    CharEntity.onEnergyChange = nullptr;
    CharEntity.onHpChange = nullptr;
    CharEntity.onDie = nullptr;
    CharEntity.OnRecycle();
    CancelTimers(_actionTimerLst);
    CancelTimers(_skillTimerLst);
    if (effRoot) {
        const Engine::Transform& root = effRoot->transform();
        // Counts down because Recycle may take the child away from the root, which would shift the
        // ones behind it.
        for (int i = root.childCount() - 1; i >= 0; --i) {
            Engine::GameObject* child = root.GetChild(i)->gameObject();
            if (child->activeSelf()) {
                ObjectPool::Recycle(child);
            }
        }
    }
    Engine::Tweens::Kill(gameObject());
    needMove = false;
    // Makes every target reference taken during this stay stale, even after the object is back on
    // the field.
    ++life_;
}

// ---- idle-road questions --------------------------------------------------------------------

bool Character::IsLayState() {
    return GetBattleSys().IsTypeLay();
}

bool Character::IsLayStart() {
    return IsLayState() && GetLaySys().WaveState() == Data::WaveState::Start;
}

bool Character::IsLayEnd() {
    return IsLayState() && GetLaySys().WaveState() == Data::WaveState::End;
}

bool Character::IsNotNearOriPos() {
    return transform().localPosition().Length() > 0.1f;
}

// The road's counterpart of CheckCharNumInBattle. Either side being wiped out sets the wave to
// End, which stops walking and new ranged attacks through IsLayStart; the idle system then starts
// the next stretch with a value of 3 after a win, or refreshes the road with 0.5 after a loss.
void Character::CheckCharNumInLay() {
    auto& battle = GetBattleSys();
    auto& lay = GetLaySys();
    if (campType == CampType::Enemy) {
        if (battle.GetRemainEnemyNum() > 0) {
            return;
        }
        battle.BulletTime();
        lay.SetWaveState(Data::WaveState::End);
        lay.StartBattleRoad(3.f);
        return;
    }
    if (battle.GetRemainCompanionNum() > 0) {
        return;
    }
    lay.SetWaveState(Data::WaveState::End);
    // The idle system holds this delay: this fighter's own timers go with it when its die
    // animation ends, which may come first.
    lay.DelayRefreshBattleRoad(0.5f);
}

} // namespace Zarn::Game
