/*
 * Runs a combatant's behaviour by delegating to its Character, so these classes keep no fighter
 * data beyond the idle clock. Entry, hit and removal schedule what follows through DoAction and do
 * not poll for the end of a clip. Searching closes in every frame, and idling hands the next
 * choice to Judge.
 */
#include "battle/CharacterStates.h"

#include "core/Consts.h"
#include "engine/Time.h"
#include "util/MyLog.h"

namespace Zarn::Game {

using Data::Consts;

void StateEnter::OnEnter() {
    Character& c = Owner();
    c.charAni->PlayOneShot(Consts::EnterAni);
    // A hit meanwhile does not cancel this: it still asks for Idle when it fires.
    c.DoAction(
        2.f, [](Character& self, const Character::TimedAction&) { self.ChangeState(Data::CharState::Idle); });
}

void StateSearch::OnEnter() {
    Character& c = Owner();
    Uti::MyLog::Log("enterStateSearch");
    c.PlayMoveAni();
    c.FindTarget();
}

void StateSearch::OnUpdate() {
    Owner().MoveToTarget();
}

void LayStateSearch::OnEnter() {
    Character& c = Owner();
    if (c.IsLayEnd()) {
        c.charAni->PlayAnimationLoop(Consts::IdleAni);
    } else if (!c.IsLayStart() && c.CharEntity.rangeType == Data::RangeType::Melee && c.IsNotNearOriPos()) {
        c.charAni->PlayAnimationLoop(Consts::IdleAni);
    } else {
        c.PlayMoveAni();
        c.FindTarget();
    }
}

void LayStateSearch::OnUpdate() {
    Owner().MoveToTarget();
}

void StateIdle::OnEnter() {
    Owner().charAni->PlayAnimationLoop(Consts::IdleAni);
    since_ = Engine::Time::time();
}

void StateIdle::OnUpdate() {
    Character& c = Owner();
    const float now = Engine::Time::time();
    if (now - since_ > c.roundIntervalTime) {
        c.Judge();
        // The wait restarts from this frame, not from the exact due time. With an interval of 1 s
        // and a decision falling at 1.03 s, the next comes after 2.03 s.
        since_ = now;
    }
}

void StateAttack::OnEnter() {
    Character& c = Owner();
    c.HideStatusBar(false);
    c.PlayAttackAni();
    c.CharEntity.AddEnergy(20);
}

void StateSkill::OnEnter() {
    Character& c = Owner();
    c.HideStatusBar(true);
    c.PlaySkillAni();
    c.SetSkillCount();
}

void StateUniqueSkill::OnEnter() {
    Character& c = Owner();
    c.HideStatusBar(true);
    c.PlayUniqueSkillAni();
    c.CharEntity.ReduceEnergy(100);
    if (c.campType == Data::CampType::Companion) {
        c.ShowLiHui();
    }
}

void StateHit::OnEnter() {
    Character& c = Owner();
    c.HideStatusBar(false);
    c.PlayHitAni();
    // PlayHitAni must come first, because the delay is read from the clip then current. An
    // interruption does not cancel this action, so the callback checks death and state afresh when
    // it fires.
    c.DoAction(c.charAni->GetCurrentAniDuration(), [](Character& self, const Character::TimedAction&) {
        if (!self.CharEntity.isDie.Value()) {
            self.ChangeState(Data::CharState::Idle);
        } else if (self.charState != Data::CharState::Out) {
            self.PlayDieAni();
        }
    });
}

void StateOut::OnEnter() {
    Character& c = Owner();
    c.PlayDieAni();
    // Measured after PlayDieAni has started the clip: a 1.2 s clip removes the fighter after 1.1
    // s.
    c.DoAction(c.charAni->GetCurrentAniDuration() - 0.1f,
               [](Character& self, const Character::TimedAction&) { self.Restore(); });
}

} // namespace Zarn::Game
