// The combatant on the shipped package: searching (ranged and melee), decisions, skill groups from
// the skeleton, effect events and their timing, damage and its text, and leaving the field.
#include "BattleTestSupport.h"

#include "ui/StatusBar.h"

#include "api/Events.h"
#include "api/IInventorySys.h"
#include "core/Consts.h"
#include "engine/Tween.h"
#include "engine/anim/SkeletonAnimation.h"
#include "util/UtiGeneral.h"

#include <string_view>

using namespace BattleTest;
using Zarn::Data::CampType;
using Zarn::Data::CharState;
using Zarn::Game::Character;

namespace {

std::string_view Playing(Character& c) {
    return c.charAni->GetCurrentAniName();
}

Character* Hero(const std::vector<Character*>& side, std::string_view name) {
    for (Character* c : side) {
        if (c->CharEntity.CardData->GetCharName() == name) {
            return c;
        }
    }
    return nullptr;
}

} // namespace

class CharacterTest : public BattleFixture {
protected:
    // Let the entry animations end (2 s) with the enemy far away and nobody deciding yet.
    void Enter() { GameSeconds(2.02); }
};

TEST_F(CharacterTest, ARangedSearcherAttacksAtOnceWithoutMoving) {
    StartWith({"Ailisi"}); // a mage
    Enter();
    Character* mage = Companions()[0];
    ASSERT_EQ(mage->CharEntity.rangeType, Zarn::Data::RangeType::Range);
    const Engine::Vec3 at = mage->transform().position();
    mage->ChangeState(CharState::Search);
    EXPECT_EQ(mage->charState, CharState::Attack);
    EXPECT_EQ(*mage->CharStateFsm.CurrentStateId(), CharState::Attack);
    EXPECT_EQ(mage->Target(), Enemies()[0]);
    EXPECT_EQ(Playing(*mage), Zarn::Data::Consts::AttackAni);
    EXPECT_EQ(mage->transform().position(), at);
}

TEST_F(CharacterTest, AMeleeSearcherClosesInThenMovesOnlyVerticallyThenAttacks) {
    StartWith({"Ailier"}); // a warrior
    Enter();
    Character* warrior = Companions()[0];
    Character* enemy = Enemies()[0];
    ASSERT_EQ(warrior->CharEntity.rangeType, Zarn::Data::RangeType::Melee);
    // Put the target well above, within reach sideways only after the approach.
    enemy->transform().SetPosition({2.f, 1.5f, 0.f});
    warrior->transform().SetPosition({-2.f, 0.f, 0.f});
    warrior->ChangeState(CharState::Search);
    ASSERT_EQ(warrior->charState, CharState::Search);
    ASSERT_TRUE(StepUntil([&] {
        return Engine::Vec3::Distance(warrior->transform().position(), enemy->transform().position()) <=
               warrior->safeDistance + 0.01f;
    }));
    // Within reach but more than 0.3 below: straight up only.
    const float x = warrior->transform().position().x;
    ASSERT_GT(enemy->transform().position().y - warrior->transform().position().y, 0.3f);
    Frames(3);
    EXPECT_FLOAT_EQ(warrior->transform().position().x, x);
    ASSERT_TRUE(StepUntil([&] { return warrior->charState == CharState::Attack; }, 300));
    EXPECT_LE(std::fabs(enemy->transform().position().y - warrior->transform().position().y), 0.3f);
    EXPECT_TRUE(warrior->canAttack);
}

TEST_F(CharacterTest, FullEnergyChoosesTheUniqueSkillOverAReadySkill) {
    StartWith({"Ailisi"});
    Enter();
    Character* mage = Companions()[0];
    mage->ChangeState(CharState::Search); // has its target, attacks
    mage->CharEntity.energy.SetValue(80);
    mage->ChangeState(CharState::Idle);
    mage->ChangeState(CharState::Attack);
    EXPECT_EQ(mage->CharEntity.GetEnergy(), 100);
    mage->skillCounter = -1.f;
    mage->canSkill = true;
    mage->ChangeState(CharState::Idle);
    GameSeconds(mage->roundIntervalTime + 0.05);
    EXPECT_EQ(mage->charState, CharState::UniqueSkill);
    EXPECT_EQ(mage->CharEntity.GetEnergy(), 0);
    EXPECT_TRUE(mage->canSkill); // the normal skill waits for the next decision
}

TEST_F(CharacterTest, DamageLeavesASkillPlayingButPutsAnIdleFighterIntoHit) {
    StartWith({"Ailisi"});
    Enter();
    Character* mage = Companions()[0];
    Character* enemy = Enemies()[0];
    enemy->ChangeState(CharState::Search); // the enemy targets the mage (the only companion)
    ASSERT_EQ(enemy->Target(), mage);
    mage->ChangeState(CharState::Skill);
    const int hp = mage->CharEntity.hp.Value();
    enemy->DoDamage(10);
    EXPECT_EQ(mage->CharEntity.hp.Value(), hp - 10);
    EXPECT_EQ(mage->charState, CharState::Skill);
    mage->ChangeState(CharState::Idle);
    enemy->DoDamage(10);
    EXPECT_EQ(mage->charState, CharState::Hit);
    EXPECT_EQ(Playing(*mage), Zarn::Data::Consts::HitAni);
    const float hit = mage->charAni->GetCurrentAniDuration();
    GameSeconds(hit + 0.05);
    EXPECT_EQ(mage->charState, CharState::Idle);
}

struct GroupCase {
    const char* hero;
    std::vector<std::string_view> normal;
    std::vector<std::string_view> unique;
};

TEST_F(CharacterTest, SkillGroupsFollowTheAnimationsTheSkeletonHas) {
    const std::vector<GroupCase> cases = {
        // follow-up, no unique skill of its own: the unique skill is the normal pair
        {"Baixuegongzhu", {"skill1", "skill1_2"}, {"skill1", "skill1_2"}},
        // wind-ups and a unique skill without follow-up
        {"Alibaba", {"skill1_xuli", "skill1"}, {"skill2_xuli", "skill2"}},
        // everything
        {"Alading", {"skill1_xuli", "skill1", "skill1_2"}, {"skill2_xuli", "skill2", "skill2_2"}},
        {"Ailier", {"skill1"}, {"skill2"}},
        {"Ailisi", {"skill1"}, {"skill1"}},
    };
    // A profile that owns these heroes.
    auto& inventorySys = Reg().GetSystem<Zarn::Manager::IInventorySys>();
    for (int id : {1009, 1007, 1006, 1001, 1002}) {
        Inventory().CardPackage().push_back(inventorySys.GetCardDataById(id));
    }
    StartWith({"Baixuegongzhu", "Alibaba", "Alading", "Ailier", "Ailisi"});
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.hero);
        Character* hero = Hero(Companions(), c.hero);
        ASSERT_NE(hero, nullptr);
        hero->PlaySkillAni();
        EXPECT_EQ(hero->Skill2Lst(), c.normal);
        hero->PlayUniqueSkillAni();
        EXPECT_EQ(hero->Skill3Lst(), c.unique);
    }
}

TEST_F(CharacterTest, AThreePartSkillPlaysBackToBackAndEndsInIdleWithTheBarShown) {
    StartWith({"Alading"});
    Enter();
    Character* hero = Companions()[0];
    auto& ani = *hero->charAni.Get();
    const float d1 = ani.GetAniDurationByName("skill1_xuli");
    const float d2 = ani.GetAniDurationByName("skill1");
    const float d3 = ani.GetAniDurationByName("skill1_2");
    auto* bar = dynamic_cast<Zarn::UI::StatusBar*>(hero->StatusBar());
    ASSERT_NE(bar, nullptr);
    hero->ChangeState(CharState::Skill);
    EXPECT_TRUE(bar->Hidden());
    EXPECT_EQ(Playing(*hero), "skill1_xuli");
    GameSeconds(d1 + 0.02);
    EXPECT_EQ(Playing(*hero), "skill1");
    GameSeconds(d2);
    EXPECT_EQ(Playing(*hero), "skill1_2");
    GameSeconds(d3);
    EXPECT_EQ(hero->charState, CharState::Idle);
    EXPECT_FALSE(bar->Hidden()); // the group's end shows the bar again
}

TEST_F(CharacterTest, EffectEventsFireAtTheirTimeEachHitsAndAnEmptyIdNeverFires) {
    // Alading's own "attack1" events replaced: one at 0.05 s (500), one at 0.3 s, one without an id.
    auto skills = Characters().AllSkillCfg();
    ASSERT_TRUE(skills.has_value());
    auto& attack = (*skills)["Alading"].AniEvtArr["attack1"];
    attack = {Zarn::Data::AniEvt{500, "Effect", "effect_alading_atk_pre", 0.6f, 0.8f, 1.f, 1.f},
              Zarn::Data::AniEvt{3000, "Effect", "effect_alading_atk_pre", 0.6f, 0.8f, 1.f, 1.f},
              Zarn::Data::AniEvt{1000, "Effect", "", 0.f, 0.f, 1.f, 1.f}};
    Characters().SetAllSkillCfg(std::move(skills));
    StartWith({"Alading"});
    Enter();
    Character* hero = Companions()[0];
    Character* enemy = Enemies()[0];
    // The numbers shown over the enemy (the enemy's own blows land elsewhere).
    std::vector<int> numbers;
    auto handle = Reg().RegisterEvent<Zarn::Event::SpawnDmgTextEvt>([&numbers, enemy](const auto& e) {
        if (Engine::Vec3::Distance(e.TargetPos, enemy->transform().position()) < 0.01f) {
            numbers.push_back(e.Dmg);
        }
    });
    hero->ChangeState(CharState::Search);
    ASSERT_EQ(hero->Target(), enemy);
    hero->canAttack = true;
    hero->ChangeState(CharState::Attack);
    EXPECT_EQ(hero->PendingSkillActionCount(), 3u); // the end of the attack and two effects
    Frames(2);                                      // 0.033 s
    EXPECT_TRUE(numbers.empty());
    Frames(2); // 0.067 s: the first has fired
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0], hero->CharEntity.atk);
    GameSeconds(0.3);
    EXPECT_EQ(numbers.size(), 2u);
    GameSeconds(1.0);
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(enemy->DamageTaken(), 2 * hero->CharEntity.atk);
    handle.UnRegister();
}

TEST_F(CharacterTest, TheIdleRoadScalesAttacksAndTheDefenceReductionStaysZero) {
    StartWith({"Ailier"});
    Character* companion = Companions()[0];
    Character* enemy = Enemies()[0];
    EXPECT_EQ(companion->JudgeLayAtk(150), 150);
    EXPECT_EQ(companion->CalculateDmg(150, *enemy), 150);
    Battle().SetBattleType(Zarn::Data::BattleType::Lay);
    EXPECT_EQ(companion->JudgeLayAtk(150), 300);
    EXPECT_EQ(enemy->JudgeLayAtk(101), 31); // ceil(30.3)
    // Whatever the levels and the defence, r is 0: damage is the scaled attack.
    enemy->CharEntity.def = 100000;
    enemy->CharEntity.CardData->Level = 400;
    EXPECT_EQ(companion->CalculateDmg(150, *enemy), 300);
    Battle().SetBattleType(Zarn::Data::BattleType::Normal);
}

TEST(DmgString, SpriteTagsOfTheDigitSheet) {
    using Zarn::Data::DmgType;
    using Zarn::Uti::UtiGeneral;
    EXPECT_EQ(UtiGeneral::GetDmgString(305, DmgType::Normal), "<sprite=23><sprite=16><sprite=13><sprite=18>");
    EXPECT_EQ(UtiGeneral::GetDmgString(7, DmgType::Healing), "<sprite=24><sprite=34>");
    EXPECT_EQ(UtiGeneral::GetDmgString(0, DmgType::Critical), "<sprite=48><sprite=38>");
    // A minus sign is not a digit: it counts as 0.
    EXPECT_EQ(UtiGeneral::GetDmgString(-2, static_cast<DmgType>(9)), "<sprite=23><sprite=13><sprite=15>");
}

TEST_F(CharacterTest, AFallenFighterLeavesEveryHuntersListAndNothingOfItActsAfterItsRemoval) {
    StartWith({"Ailisi", "Airenyadeng"});
    Enter();
    Character* enemy = Enemies()[0];
    Character* mage = Companions()[0];
    Character* priest = Companions()[1];
    mage->ChangeState(CharState::Search);
    priest->ChangeState(CharState::Search);
    enemy->ChangeState(CharState::Search);
    ASSERT_EQ(enemy->HunterLst().size(), 2u);
    Character* hunted = enemy->Target();
    ASSERT_NE(hunted, nullptr);
    // The hunted one falls: the enemy loses its target, and it leaves the enemy's list.
    hunted->CharEntity.ReduceHp(hunted->CharEntity.hp.Value());
    EXPECT_EQ(enemy->Target(), nullptr);
    EXPECT_FALSE(enemy->hasTarget);
    EXPECT_EQ(enemy->HunterLst().size(), 1u);
    EXPECT_EQ(hunted->HunterLst().size(), 0u);
    EXPECT_EQ(hunted->charState, CharState::Out);
    const uint32_t life = hunted->Life();
    // Its removal after the die animation: timers cancelled, no tween, back in the pool.
    ASSERT_TRUE(StepUntil([&] { return !hunted->InBattle(); }, 120));
    EXPECT_NE(hunted->Life(), life);
    EXPECT_FALSE(hunted->gameObject()->activeSelf());
    EXPECT_EQ(hunted->PendingActionCount(), 0u);
    EXPECT_EQ(hunted->PendingSkillActionCount(), 0u);
    EXPECT_FALSE(hunted->HasStateBar());
    // A wave end heard by the pooled object does nothing: no walk home starts for it.
    Battle().WaveEnd();
    EXPECT_EQ(Engine::Tweens::Kill(hunted->gameObject()), 0);
}
