// The idle battle road on the shipped package and the fixed-step clock: the first wave after
// creation, the rules before a wave starts, the end of a wave and the next one, the rebuild after a
// wipe-out, the road's damage scaling, and the hand-over to a stage battle and back.
#include "RoadTestSupport.h"

#include "api/Events.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"

#include <cmath>
#include <map>

using namespace RoadTest;
using BattleTest::Reg;
using Zarn::Data::BattleType;
using Zarn::Data::CampType;
using Zarn::Data::CharState;
using Zarn::Data::RangeType;
using Zarn::Data::WaveState;
using Zarn::Game::Character;

namespace {

// The hero on each enemy point, by point index.
std::map<int, std::string> EnemiesByPoint(Zarn::Manager::LaySystem& lay) {
    std::map<int, std::string> out;
    const auto& points = lay.EnemyPoints();
    for (size_t i = 0; i < points.size(); ++i) {
        for (Engine::Transform* child : points[i]->Children()) {
            auto* c = child->gameObject()->GetComponent<Character>();
            if (c != nullptr && child->gameObject()->activeSelf() && c->InBattle()) {
                out[static_cast<int>(i)] = c->CharEntity.CardData->GetCharName();
            }
        }
    }
    return out;
}

} // namespace

class BattleRoadTest : public RoadFixture {};

TEST_F(BattleRoadTest, ANewRoadPlacesTheFormationAndStartsItsFirstWaveAfterTheChoreography) {
    int drawn = 0;
    auto mask = Reg().RegisterEvent<Zarn::Event::CameraMaskEvt>([&](const Zarn::Event::CameraMaskEvt& e) {
        if (e.Layer == 0) {
            drawn += e.Draw ? 1 : -1;
        }
    });
    CreateRoad();
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
    EXPECT_TRUE(Battle().IsTypeLay());
    EXPECT_EQ(drawn, 1); // the interface camera draws the road's layer
    EXPECT_FLOAT_EQ(world->timeScale(), 1.f);
    ASSERT_EQ(Lay().CompanionPoints().size(), 5u);
    ASSERT_EQ(Lay().EnemyPoints().size(), 5u);
    EXPECT_TRUE(Lay().HasStartBattleTimer());
    EXPECT_TRUE(Lay().CompanionTrans().empty());

    // 0.1 s later the wave begins: the formation's five heroes on their points, walking in.
    GameSeconds(0.1);
    Frames(1);
    EXPECT_FALSE(Lay().HasStartBattleTimer());
    ASSERT_EQ(RoadCompanions().size(), 5u);
    EXPECT_EQ(Wave(), WaveState::Ready);
    const auto& group = Inventory().CardGroup();
    for (size_t i = 0; i < 5; ++i) {
        const auto on = On(Lay().CompanionPoints()[i]);
        ASSERT_EQ(on.size(), 1u) << "point " << i;
        EXPECT_EQ(on[0]->CharEntity.CardData->GetCharName(), group[i]->GetCharName());
        EXPECT_EQ(on[0]->charState, CharState::LaySearch);
    }
    EXPECT_TRUE(Lay().EnemyTrans().empty());

    // The enemies (wave 2 of the stage) come 3 s into the routine, the fight 1 s after that.
    GameSeconds(2.9);
    EXPECT_TRUE(Lay().EnemyTrans().empty());
    GameSeconds(0.2);
    std::map<int, std::string> expected;
    const Zarn::Data::CardList wave2 = Reg().GetSystem<Zarn::Manager::IStageSystem>().GetCurMonsterWave2();
    for (size_t i = 0; i < wave2.size(); ++i) {
        if (wave2[i]) {
            expected[static_cast<int>(i)] = wave2[i]->GetCharName();
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(EnemiesByPoint(Lay()), expected);
    EXPECT_EQ(Wave(), WaveState::Ready);
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 70));
}

TEST_F(BattleRoadTest, NobodyMovesAndRangedFightersDoNotAttackBeforeTheWaveStarts) {
    CreateRoad();
    // Until Start every fighter stays on its point (the roots slide, the fighters do not) and no
    // one attacks, although the enemies stand in reach of the ranged companions for a second.
    bool rangedSeen = false;
    int framesWithTargets = 0;
    while (Wave() != WaveState::Start) {
        ASSERT_LT(world->time(), 10.0) << "the first wave never started";
        for (auto camp : {CampType::Companion, CampType::Enemy}) {
            for (Character* c : RoadSide(camp)) {
                EXPECT_LT(c->transform().localPosition().Length(), 1e-4f) << c->gameObject()->name();
                EXPECT_NE(c->charState, CharState::Attack) << c->gameObject()->name();
                EXPECT_FALSE(c->canAttack) << c->gameObject()->name();
                rangedSeen |= c->CharEntity.rangeType == RangeType::Range;
            }
        }
        framesWithTargets += !Lay().EnemyTrans().empty() && !Lay().CompanionTrans().empty();
        world->Step();
    }
    EXPECT_TRUE(rangedSeen);
    EXPECT_GT(framesWithTargets, 50); // the rule was put to the test
    // Once the wave runs, they close in and fight.
    EXPECT_TRUE(StepUntil(
        [&] {
            for (Character* c : RoadCompanions()) {
                if (c->IsNotNearOriPos() || c->charState == CharState::Attack) {
                    return true;
                }
            }
            return false;
        },
        60 * 3));
}

TEST_F(BattleRoadTest, CompanionsDealTwiceTheirAttackAndEnemiesThreeTenthsRoundedUp) {
    ASSERT_TRUE(UseStageWithRoadEnemies(2));
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    Character* companion = RoadCompanions().front();
    Character* enemy = RoadEnemies().front();
    struct Case {
        int atk, companion, enemy;
    };
    // 0.3 is not exact in binary: 100 x 0.3 must still give 30, not 31.
    for (const Case& c : {Case{1, 2, 1}, Case{7, 14, 3}, Case{10, 20, 3}, Case{11, 22, 4}, Case{100, 200, 30},
                          Case{1000, 2000, 300}, Case{12345, 24690, 3704}}) {
        EXPECT_EQ(companion->JudgeLayAtk(c.atk), c.companion) << c.atk;
        EXPECT_EQ(enemy->JudgeLayAtk(c.atk), c.enemy) << c.atk;
        EXPECT_EQ(companion->CalculateDmg(c.atk, *enemy), c.companion) << c.atk;
        EXPECT_EQ(enemy->CalculateDmg(c.atk, *companion), c.enemy) << c.atk;
    }
    // In the fight itself every hit deals the scaled attack of its dealer (every fighter seen, the
    // fallen too, with what it dealt while on the road).
    struct Seen {
        long long atk = 0;
        long long dealt = 0;
        CampType camp = CampType::Companion;
    };
    std::map<std::pair<Character*, uint32_t>, Seen> seen;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        for (auto camp : {CampType::Companion, CampType::Enemy}) {
            for (Character* c : RoadSide(camp)) {
                seen[{c, c->Life()}] = Seen{c->CharEntity.atk, c->DamageDealt(), camp};
            }
        }
        world->Step();
    }
    long long companionDamage = 0;
    long long enemyDamage = 0;
    for (const auto& [who, s] : seen) {
        const long long hit =
            s.camp == CampType::Companion ? 2 * s.atk : static_cast<long long>(std::ceil(s.atk * 0.3));
        EXPECT_EQ(s.dealt % hit, 0) << who.first->gameObject()->name() << " atk " << s.atk;
        (s.camp == CampType::Companion ? companionDamage : enemyDamage) += s.dealt;
    }
    EXPECT_GT(companionDamage, 0);
    EXPECT_GT(enemyDamage, 0);
}

TEST_F(BattleRoadTest,
       TheLastEnemyEndsTheWaveAndThreeSecondsLaterCompanionsGoHomeHealedAndTheSameMonstersReturn) {
    ASSERT_TRUE(UseStageWithRoadEnemies(2));
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    const std::map<int, std::string> firstWave = EnemiesByPoint(Lay());
    // Fight until a companion has left its point; one is also hurt and has energy.
    ASSERT_TRUE(StepUntil([&] {
        for (Character* c : RoadCompanions()) {
            if (c->IsNotNearOriPos()) {
                return true;
            }
        }
        return false;
    }));
    Character* hurt = RoadCompanions().front();
    hurt->CharEntity.ReduceHp(1);
    hurt->CharEntity.AddEnergy(20);

    // All but one enemy fall: the wave goes on.
    std::vector<Character*> enemies = RoadEnemies();
    ASSERT_GE(enemies.size(), 2u);
    for (size_t i = 0; i + 1 < enemies.size(); ++i) {
        enemies[i]->CharEntity.ReduceHp(enemies[i]->CharEntity.hp.Value());
    }
    EXPECT_EQ(Wave(), WaveState::Start);
    EXPECT_FALSE(Lay().HasStartBattleTimer());
    Frames(1);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.f);

    // The last one: slow motion, the wave is over, the next one is 3 s of game time away.
    Character* last = RoadEnemies().back();
    last->CharEntity.ReduceHp(last->CharEntity.hp.Value());
    const double endGame = world->time();
    EXPECT_EQ(Wave(), WaveState::End);
    EXPECT_TRUE(Lay().HasStartBattleTimer());
    Frames(10);
    EXPECT_LT(world->timeScale(), 1.f);
    EXPECT_GT(world->timeScale(), 0.f);
    const double endReal = world->realtime();
    std::vector<std::pair<Character*, Engine::Vec3>> away;
    for (Character* c : RoadCompanions()) {
        away.emplace_back(c, c->transform().localPosition());
    }

    GameSeconds(2.95 - (world->time() - endGame));
    EXPECT_EQ(Wave(), WaveState::End);
    EXPECT_TRUE(StepUntil([&] { return Wave() == WaveState::Ready; }, 60));
    EXPECT_NEAR(world->time() - endGame, 3.0, 0.05);
    EXPECT_GT(world->realtime() - endReal, 3.0); // the slow motion stretched the wait
    EXPECT_FALSE(Lay().HasStartBattleTimer());
    EXPECT_TRUE(Lay().EnemyTrans().empty());
    EXPECT_LT(hurt->CharEntity.hp.Value(), hurt->CharEntity.maxHp); // not healed before step 3

    // Step 1 (2 s): home; step 2 (1 s): the sides part; then healed and the same monsters.
    GameSeconds(2.05);
    for (const auto& [c, before] : away) {
        EXPECT_LT(c->transform().localPosition().Length(), 1e-3f) << c->gameObject()->name();
    }
    EXPECT_TRUE(Lay().EnemyTrans().empty());
    GameSeconds(1.0);
    for (Character* c : RoadCompanions()) {
        EXPECT_EQ(c->CharEntity.hp.Value(), c->CharEntity.maxHp) << c->gameObject()->name();
        EXPECT_EQ(c->CharEntity.energy.Value(), 0) << c->gameObject()->name();
    }
    EXPECT_EQ(RoadCompanions().size(), 5u);
    EXPECT_EQ(EnemiesByPoint(Lay()), firstWave);
    EXPECT_EQ(Wave(), WaveState::Ready);
    EXPECT_TRUE(StepUntilWave(WaveState::Start, 70));
}

TEST_F(BattleRoadTest, AWipeOutRebuildsTheRoadHalfASecondLaterEvenWhenTheFallenAreRemovedFirst) {
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    const std::vector<Character*> fallen = RoadCompanions();
    KillRoad(CampType::Companion);
    EXPECT_EQ(Wave(), WaveState::End);
    EXPECT_TRUE(Lay().HasPendingRefresh());
    EXPECT_FALSE(Lay().EnemyTrans().empty());
    // The fallen leave the field before the rebuild: their own timers go with them, the rebuild
    // does not.
    for (Character* c : fallen) {
        c->Restore();
        EXPECT_FALSE(c->InBattle());
    }
    GameSeconds(0.45);
    EXPECT_TRUE(Lay().HasPendingRefresh());
    EXPECT_FALSE(Lay().EnemyTrans().empty());
    GameSeconds(0.1);
    // Rebuilt: the old enemies are gone, the new road waits 0.1 s for its first wave.
    EXPECT_FALSE(Lay().HasPendingRefresh());
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
    EXPECT_TRUE(Lay().EnemyTrans().empty());
    EXPECT_TRUE(Lay().CompanionTrans().empty());
    EXPECT_TRUE(Lay().HasStartBattleTimer());
    EXPECT_EQ(Wave(), WaveState::End); // a new road keeps the state until its routine runs
    ASSERT_TRUE(StepUntil([&] { return !Lay().HasStartBattleTimer(); }, 12));
    EXPECT_EQ(RoadCompanions().size(), 5u);
    EXPECT_EQ(Wave(), WaveState::Ready);
    for (Character* c : RoadCompanions()) {
        EXPECT_EQ(c->CharEntity.hp.Value(), c->CharEntity.maxHp);
    }
}

TEST_F(BattleRoadTest, AWipeOutLeftToTheDieAnimationsAlsoRebuildsTheRoad) {
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    KillRoad(CampType::Companion);
    GameSeconds(0.55);
    EXPECT_FALSE(Lay().HasPendingRefresh());
    ASSERT_TRUE(StepUntil([&] { return RoadCompanions().size() == 5u; }, 12));
    GameSeconds(5);
    EXPECT_EQ(Wave(), WaveState::Start); // and the new road fights its first wave
}

TEST_F(BattleRoadTest, AStageBattleRemovesTheRoadAndItsEndBringsItBack) {
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    ASSERT_FALSE(Lay().EnemyTrans().empty());
    int drawn = 1;
    auto mask = Reg().RegisterEvent<Zarn::Event::CameraMaskEvt>([&](const Zarn::Event::CameraMaskEvt& e) {
        if (e.Layer == 0) {
            drawn += e.Draw ? 1 : -1;
        }
    });
    battle->Start();
    EXPECT_FALSE(Lay().HasSpawnBattleRoad());
    EXPECT_TRUE(Lay().CompanionTrans().empty());
    EXPECT_TRUE(Lay().EnemyTrans().empty());
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(Battle().IsTypeNormal());
    EXPECT_EQ(Companions().size(), 5u);
    GameSeconds(3);
    EXPECT_TRUE(Lay().CompanionTrans().empty()); // nothing of the road runs meanwhile

    Battle().QuitBattle();
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
    EXPECT_TRUE(Battle().IsTypeLay());
    EXPECT_EQ(drawn, 1);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.f);
    EXPECT_TRUE(Lay().HasStartBattleTimer());
    GameSeconds(0.12);
    EXPECT_EQ(RoadCompanions().size(), 5u);
    EXPECT_TRUE(StepUntilWave(WaveState::Start, 60 * 5));
}

TEST_F(BattleRoadTest, AStageBattleStartedWhileARebuildIsPendingCancelsIt) {
    CreateRoad();
    ASSERT_TRUE(StepUntilWave(WaveState::Start, 60 * 6));
    KillRoad(CampType::Companion);
    ASSERT_TRUE(Lay().HasPendingRefresh());
    battle->Start();
    EXPECT_FALSE(Lay().HasPendingRefresh());
    GameSeconds(2);
    EXPECT_FALSE(Lay().HasSpawnBattleRoad());
    EXPECT_TRUE(Battle().IsTypeNormal());
    EXPECT_TRUE(Lay().CompanionTrans().empty());
}

TEST_F(BattleRoadTest, TheCardsDecideWhoWalksTheRoad) {
    // A formation of two: two companions, on the first two points.
    const std::vector<std::string> firstRun = battle->Roster();
    ASSERT_GE(firstRun.size(), 2u);
    ASSERT_EQ(battle->SetRoster({firstRun[0], firstRun[1]}), "");
    CreateRoad();
    GameSeconds(0.12);
    ASSERT_EQ(RoadCompanions().size(), 2u);
    EXPECT_EQ(On(Lay().CompanionPoints()[0]).size(), 1u);
    EXPECT_EQ(On(Lay().CompanionPoints()[1]).size(), 1u);
    EXPECT_TRUE(On(Lay().CompanionPoints()[2]).empty());

    // No formation: one card of every owned hero.
    Inventory().CardGroup().clear();
    Lay().RefreshBattleRoad();
    GameSeconds(0.12);
    EXPECT_EQ(RoadCompanions().size(), Inventory().CardPackage().size());

    // No cards: the road stands empty and starts no wave.
    Inventory().CardPackage().clear();
    Lay().RefreshBattleRoad();
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
    EXPECT_FALSE(Lay().HasStartBattleTimer());
    GameSeconds(5);
    EXPECT_TRUE(Lay().CompanionTrans().empty());
    EXPECT_TRUE(Lay().EnemyTrans().empty());
}

TEST_F(BattleRoadTest, TheStagePageMakesTheRoadOnceAndRunsTheGameWhileItIsShown) {
    int drawn = 0;
    auto mask = Reg().RegisterEvent<Zarn::Event::CameraMaskEvt>([&](const Zarn::Event::CameraMaskEvt& e) {
        if (e.Layer == 0) {
            drawn = e.Draw ? 1 : 0;
        }
    });
    auto& ui = Reg().GetSystem<Zarn::Manager::IUIEventSystem>();
    ui.SetLevelSelect(true);
    ASSERT_TRUE(Lay().HasSpawnBattleRoad());
    Zarn::Game::BattleRoad* road = Lay().Road();
    GameSeconds(0.2);
    const std::vector<Character*> companions = RoadCompanions();
    ASSERT_EQ(companions.size(), 5u);
    // Leaving the page pauses the road and hides it; coming back neither makes a new road nor
    // new companions.
    ui.SetLevelSelect(false);
    EXPECT_EQ(drawn, 0);
    EXPECT_FLOAT_EQ(world->timeScale(), 0.f);
    ui.SetLevelSelect(true);
    EXPECT_EQ(drawn, 1);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.f);
    EXPECT_EQ(Lay().Road(), road);
    EXPECT_EQ(RoadCompanions(), companions);
    EXPECT_TRUE(StepUntilWave(WaveState::Start, 60 * 5));
}
