// The combatant's state classes, one per CharState the machine knows. What each does on entering
// and each frame:
//   Enter        plays "start"; after 2 s asks for Idle
//   Search       plays "run", looks for a target; each frame closes in (MoveToTarget)
//   Idle         plays "idle"; decides every roundIntervalTime seconds (Judge)
//   Attack       shows the bar, plays the attack group, energy + 20
//   Skill        hides the bar, plays the normal-skill group, resets the skill counter
//   UniqueSkill  hides the bar, plays the unique-skill group, energy - 100, a companion's portrait
//   Hit          shows the bar, plays "hit1"; at its end Idle, or "die" when dead meanwhile
//   Out          plays "die" (interrupting); 0.1 s before its end the fighter is removed
//   LaySearch    the idle road's search: stands ("idle") after a wave, and before it when a melee
//                fighter is off its point; otherwise plays "run" and looks for a target; each
//                frame closes in (MoveToTarget, which moves only while the wave runs)
#pragma once

#include "battle/Character.h"

namespace Zarn::Game {

using CharStateBase = Framework::AbstractState<Data::CharState, Character>;

class StateEnter final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

class StateSearch final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
    void OnUpdate() override;
};

class LayStateSearch final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
    void OnUpdate() override;
};

class StateIdle final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    float since_ = 0.f; // game time of the last decision
};

class StateAttack final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

class StateSkill final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

class StateUniqueSkill final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

class StateHit final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

class StateOut final : public CharStateBase {
public:
    using CharStateBase::CharStateBase;

protected:
    void OnEnter() override;
};

} // namespace Zarn::Game
