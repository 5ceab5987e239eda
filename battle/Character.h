// A combatant: one fighter on a battlefield (a companion or an enemy), in a stage battle or on the
// idle road. Its hero template presets
//   characterId, safeDistance, moveSpeed, roundIntervalTime, charAni (the figure's handler),
//   effRoot (where skill effects appear)
// and the battle sets it up (BattleSystem::SpawnCharacter: SetCharaType, SetCharacter, InitData).
//
// Sections: set-up | frame and state machine | searching and moving | skills and timed actions |
// damage | death and removal | idle-road questions
//
// Each frame: the skill counter runs down, the current state runs, a pending slide moves on. The
// states (battle/CharacterStates.h) call the operations below; timings run on game-time timers.
//
// A combatant comes from the object pool and goes back to it (Restore). Whatever may outlive its
// time on the field is tied to that time: timers are cancelled, tweens killed, its place in other
// fighters' hunter lists removed, and references to it carry its life number, so a reference
// taken before it left never reaches the fighter that the pool hands out next.
#pragma once

#include "api/ICombatant.h"
#include "api/SkillData.h"
#include "api/ZarnBase.h"
#include "battle/EntityCharacter.h"
#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/FSM.h"
#include "util/IReusable.h"
#include "util/SkeletalAnimationHandler.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Zarn::Data {
class ICharacterData;
class IGlobalCfg;
class IStageData;
} // namespace Zarn::Data

namespace Zarn::Manager {
class IBattleSystem;
class ILaySystem;
class IResourceSys;
} // namespace Zarn::Manager

namespace Zarn::Game {

class Character;
using CharStateMachine = Framework::FSM<Data::CharState, Character>;

// The camp record SetCharaType takes.
struct CharacterType {
    Data::CampType campType = Data::CampType::Companion;
};

class Character final : public Engine::Component,
                        public ZarnController,
                        public ICombatant,
                        public ThirdPart::Utility::IReusable {
public:
    Character();
    ~Character() override;

    // ---- preset by the hero template ----
    int characterId = 0;
    // Attack reach of a melee fighter and the unit of formation offsets (world units).
    float safeDistance = 1.f;
    // World units per second.
    float moveSpeed = 1.f;
    // Seconds between two decisions while idle.
    float roundIntervalTime = 1.f;
    Engine::ObjectRef<ThirdPart::Utility::SkeletalAnimationHandler> charAni;
    Engine::ObjectRef<Engine::GameObject> effRoot;

    // ---- live state ----
    // Seconds until the normal skill is ready.
    float skillCounter = 0.f;
    Data::CampType campType = Data::CampType::Companion;
    // The last state asked for through ChangeState (whether or not the machine took it).
    Data::CharState charState = Data::CharState::Enter;
    EntityCharacter CharEntity;
    // This hero's animation events (owned by ICharacterData; nullptr when it has none).
    const Data::SkillData* skillData = nullptr;
    bool hasTarget = false;
    // Set once the fighter reached attack position; never cleared.
    bool canAttack = false;
    bool canSkill = false;
    // Stacking on a shared spawn point.
    int offset = 0;
    int maxOffset = 0;
    bool needMove = false;
    CharStateMachine CharStateFsm;

    // ---- set-up ----
    // Camp; skill counter 10 (companion) or 8 (enemy); no skill ready.
    void SetCharaType(CharacterType characterType);
    // Builds the state machine for the battle's kind and starts it; subscribes to the values.
    void InitData();
    void ResetData() override;
    // maxOffset + 1, at most 3.
    void AddMaxOffset();
    void ChangeState(Data::CharState state);

    // ---- status bar ----
    void SetStateBar(UI::IStatusBar* bar) override;
    // While dead only hiding is passed on.
    void HideStatusBar(bool hide = true);
    bool HasStateBar() const { return _hasStateBar; }
    UI::IStatusBar* StatusBar() const { return _hasStateBar ? statusBar : nullptr; }

    // ---- searching and moving ----
    // The current target, or nullptr (none, or it left the battle since it was chosen).
    Character* Target() const;
    // Combatants whose target this one is.
    const std::vector<Character*>& HunterLst() const { return hunterLst; }
    void FindTarget();
    void MoveToTarget();
    // Moves from `from` towards `to` by moveSpeed x frame time (never past it); on the idle road
    // only while its wave runs.
    void Move(Engine::Vec3 from, Engine::Vec3 to);
    // A newcomer on this one's spawn point: slide aside one step.
    void OnAddCompanion();
    // Drawing order from the height on screen: lower fighters in front.
    void SetDrawingOrder();

    // ---- skills and timed actions ----
    // A timed action: when its timer fires, run(character, action). Effect events carry their
    // event, group steps the group and the step.
    struct TimedAction {
        Engine::ObjectRef<ThirdPart::Utility::UniTimer> timer;
        void (*run)(Character&, const TimedAction&) = nullptr;
        const Data::AniEvt* evt = nullptr;
        const std::vector<std::string_view>* group = nullptr;
        int index = 0;
        uint64_t id = 0;
    };
    using ActionFn = void (*)(Character&, const TimedAction&);

    void PlayMoveAni();
    void PlayHitAni();
    void PlayDieAni();
    void PlayAttackAni();
    void PlaySkillAni();
    void PlayUniqueSkillAni();
    void PlaySkillAniGroup(const std::vector<std::string_view>& names);
    void PlaySKillsAni(std::string_view name, bool multiply = true);
    // Cancels every interruptible action, then plays name once.
    void PlayInterruptAni(std::string_view name);
    // A plain delayed action (timer "<object>_Action"); not cancelled by an interruption.
    void DoAction(float delay, ActionFn action);
    // An interruptible action (timer named actName).
    void DoCanInterruptAction(std::string_view actName, float delay, ActionFn action,
                              const Data::AniEvt* evt = nullptr,
                              const std::vector<std::string_view>* group = nullptr, int index = 0);
    void SpawnAllEffect(const std::vector<Data::AniEvt>& events);
    void SpawnEffect(std::string_view effName, Engine::Vec2 pos, Engine::Vec2 scale);
    // The effect template loaded (once for the game) and its root rotation.
    const Engine::Vec3& LoadEffect(std::string_view effName);
    // Every effect template this hero's animation events name, loaded.
    void PreloadEffects();
    // Skill counter 10 (companion) or 8 (enemy), no skill ready.
    void SetSkillCount();
    void ShowLiHui();
    const std::vector<std::string_view>& Skill2Lst() const { return _skill2Lst; }
    const std::vector<std::string_view>& Skill3Lst() const { return _skill3Lst; }
    size_t PendingActionCount() const { return _actionTimerLst.size(); }
    size_t PendingSkillActionCount() const { return _skillTimerLst.size(); }

    // ---- damage ----
    void DoDamage(int atk);
    int CalculateDmg(int atk, const Character& target);
    int JudgeLayAtk(int atk);
    // What this fighter dealt and took in its current time on the field (reports, tests).
    long long DamageDealt() const { return damageDealt_; }
    long long DamageTaken() const { return damageTaken_; }

    // ---- values and death ----
    void OnHpChange(int val);
    void OnEnergyChange(int val);
    void OnDie(bool dead);
    void CheckCharNumInBattle();
    // Removes the combatant: effects parked, bar back, OnRestore, back to the pool.
    void Restore() override;
    void OnRestore();
    // Changes with every time the fighter leaves the field (0 before its first set-up).
    uint32_t Life() const { return life_; }
    // Set up by the battle and not yet removed.
    bool InBattle() const { return inBattle_; }

    // ---- idle-road questions ----
    // The battle is the idle road.
    bool IsLayState();
    // The idle road, and its wave is being fought (nobody moves or shoots before).
    bool IsLayStart();
    // The idle road, and its wave is over.
    bool IsLayEnd();
    // Farther than 0.1 from its spawn point (its local position under the point).
    bool IsNotNearOriPos();
    // At its death on the road, after it left the road's roster: the last enemy ends the wave (slow
    // motion, the next wave in 3 s), the last companion has the road rebuilt in 0.5 s.
    void CheckCharNumInLay();

    // ---- ICombatant ----
    Data::CampType Camp() const override { return campType; }
    Engine::Transform& CombatantTransform() override { return transform(); }

    // ---- engine ----
    void Update() override;
    void OnSpawn() override;
    void OnUnSpawn() override {}
    // Pending timers hold this fighter: they go with it.
    void OnDestroy() override;

    // Event handlers (heard while active).
    void OnQuitBattle();
    void OnWaveEnd();

private:
    friend class StateIdle;

    void ResetForSpawn();
    void BuildStates(Data::BattleType type);
    void Judge();
    // This fighter leaves every hunter list and target it is part of.
    void LeaveHunterLinks();
    void ParkEffects();
    void CancelTimers(std::vector<TimedAction>& list);
    void OnActionTimer(ThirdPart::Utility::UniTimer* timer);
    void OnSkillTimer(ThirdPart::Utility::UniTimer* timer);
    std::string_view IndexedName(std::string_view base, int index);

    Manager::IBattleSystem& GetBattleSys();
    Data::ICharacterData& GetCharacterData();
    Data::IStageData& GetStageData();
    Data::IGlobalCfg& GetGlobalCfg();
    Manager::ILaySystem& GetLaySys();
    Manager::IResourceSys& GetResourceSys();

    UI::IStatusBar* statusBar = nullptr;
    bool _hasStateBar = false;
    std::vector<std::string_view> _skill1Lst; // never filled
    std::vector<std::string_view> _skill2Lst;
    std::vector<std::string_view> _skill3Lst;
    // The target, with its life number when it was chosen.
    Character* target = nullptr;
    uint32_t targetLife_ = 0;
    std::vector<Character*> hunterLst;
    Engine::Vec3 _tarPos;
    std::vector<TimedAction> _actionTimerLst;
    std::vector<TimedAction> _skillTimerLst;
    uint64_t nextActionId_ = 1;
    float _waitTime = 1.f;
    const std::vector<Data::AniEvt>* _aniEvtLst = nullptr;
    // Effects spawned and still out (pruned as they go back to the pool).
    std::vector<Engine::ObjectRef<Engine::GameObject>> _effObjects;
    // Effect templates this fighter loaded (the game remembers them for every fighter).
    std::set<std::string, std::less<>> _prefabNameLst;
    std::vector<Character*> sameNameScratch_;
    std::string actionTimerName_; // "<object>_Action"
    std::string nameScratch_;
    long long damageDealt_ = 0;
    long long damageTaken_ = 0;
    uint32_t life_ = 0;
    bool inBattle_ = false;
    bool subscribed_ = false;
    Data::BattleType statesFor_ = Data::BattleType::Normal;
    bool statesBuilt_ = false;

    Manager::IBattleSystem* _battleSystem = nullptr;
    Data::ICharacterData* _characterData = nullptr;
    Data::IStageData* _stageData = nullptr;
    Data::IGlobalCfg* _globalCfg = nullptr;
    Manager::ILaySystem* _laySystem = nullptr;
    Manager::IResourceSys* _resourceSys = nullptr;
};

} // namespace Zarn::Game
