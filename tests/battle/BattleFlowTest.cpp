// The stage battle's flow on the shipped package: the set-up, waves and the next wave on real
// time, the win after slow motion, the hero-point countdown with a catch pausing it, the caught
// hero's place, the claw's energy, a paused game, and the teardown.
#include "BattleTestSupport.h"

#include "api/Commands.h"
#include "api/Events.h"
#include "api/IStageSystem.h"
#include "battle/BattleRoom.h"
#include "core/Consts.h"
#include "engine/Time.h"

using namespace BattleTest;
using Zarn::Data::CampType;
using Zarn::Data::CharState;
using Zarn::Data::Consts;

namespace {

struct Recorder {
    std::vector<int> enemyPoints;
    std::vector<int> heroPoints;
    std::vector<double> heroPointTimes; // game time of each change
    int waveEnds = 0;
    int quits = 0;
    std::vector<Framework::UnRegisterHandle> handles;
    Recorder() {
        auto& reg = Reg();
        handles.push_back(reg.RegisterEvent<Zarn::Event::SetEnemyPointEvt>(
            [this](const auto& e) { enemyPoints.push_back(e.Point); }));
        handles.push_back(reg.RegisterEvent<Zarn::Event::SetHeroPointEvt>([this](const auto& e) {
            heroPoints.push_back(e.Point);
            heroPointTimes.push_back(Engine::Time::timeAsDouble());
        }));
        handles.push_back(reg.RegisterEvent<Zarn::Event::WaveEndEvt>([this](const auto&) { ++waveEnds; }));
        handles.push_back(reg.RegisterEvent<Zarn::Event::QuitBattleEvt>([this](const auto&) { ++quits; }));
    }
    ~Recorder() {
        for (auto& h : handles) {
            h.UnRegister();
        }
    }
};

void Catch(const std::string& dollName) {
    Zarn::Command::CatchDollCommand cmd;
    cmd.dollNam = dollName;
    Reg().SendCommand(cmd);
}

} // namespace

class BattleFlowTest : public BattleFixture {};

TEST_F(BattleFlowTest, StartPlacesTheFormationAndTheFirstWaveWithFreshBattleValues) {
    Recorder rec;
    StartWith();
    EXPECT_EQ(Characters().HeroPoint(), 3);
    EXPECT_EQ(Stage().CurWaveNum(), 1);
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), 200.f);
    EXPECT_EQ(rec.heroPoints, (std::vector<int>{3}));
    EXPECT_EQ(rec.enemyPoints, (std::vector<int>{3}));
    EXPECT_EQ(Characters().UsedDollUiNamLst(),
              (std::vector<std::string>{"Ailier_DollUi", "Ailisi_DollUi", "Airenyadeng_DollUi",
                                        "Alading_DollUi", "Anyouling_DollUi"}));
    const auto companions = Companions();
    const auto& points = Characters().CompanionPoints();
    ASSERT_EQ(companions.size(), 5u);
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(companions[i]->transform().parent(), points[i]);
        EXPECT_EQ(companions[i]->charState, CharState::Enter);
        EXPECT_TRUE(companions[i]->HasStateBar());
        EXPECT_EQ(companions[i]->skillCounter, 10.f);
    }
    // Stage 1001's first wave holds one monster, in slot 3.
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->transform().parent(), Characters().EnemyPoints()[2]);
    EXPECT_EQ(enemies[0]->transform().localEulerAngles(), Consts::EnemyEula);
    EXPECT_EQ(enemies[0]->skillCounter, 8.f);
    // Entering takes 2 s, then the fighters decide.
    GameSeconds(2.05);
    for (auto* c : Companions()) {
        EXPECT_EQ(c->charState, CharState::Idle);
    }
}

TEST_F(BattleFlowTest, AClearedWaveSendsWaveEndAndTheNextWaveComesTwoRealSecondsLater) {
    Recorder rec;
    StartWith();
    GameSeconds(2.1);
    KillAll(CampType::Enemy);
    EXPECT_EQ(rec.enemyPoints.back(), 2);
    EXPECT_EQ(Stage().CurWaveNum(), 2);
    EXPECT_EQ(rec.waveEnds, 1);
    EXPECT_TRUE(Enemies().empty());
    // The delay runs on real time: it comes with the game paused too.
    Reg().GetSystem<Zarn::Manager::IGameSystem>().PauseGame();
    RealSeconds(1.95);
    EXPECT_TRUE(Enemies().empty());
    RealSeconds(0.1);
    ASSERT_EQ(Enemies().size(), 1u); // wave 2 of stage 1001: one monster
    EXPECT_EQ(Enemies()[0]->CharEntity.CardData->CardId, 2004);
}

TEST_F(BattleFlowTest, TheThirdClearSlowsTimeAndWinsThreePointThreeRealSecondsLater) {
    Recorder rec;
    StartWith();
    GameSeconds(2.1);
    Stage().SetCurWaveNum(3);
    KillAll(CampType::Enemy);
    EXPECT_EQ(rec.enemyPoints.back(), 0);
    EXPECT_EQ(Stage().CurWaveNum(), 1);
    RealSeconds(1.5);
    EXPECT_NEAR(Engine::Time::timeScale(), 0.1f, 0.01f); // slowed down over 1.5 s of real time
    RealSeconds(1.75);
    EXPECT_FALSE(battle->Decided());
    EXPECT_NEAR(Engine::Time::timeScale(), 1.f, 0.01f); // and back up over the next 1.5 s
    RealSeconds(0.1);
    ASSERT_TRUE(battle->Decided());
    EXPECT_EQ(*battle->Screen().Verdict(), Zarn::Data::PanelEnum::BattleWinPanel);
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Reg().GetSystem<Zarn::Manager::IStageSystem>().GetStageReward().has_value());
    // Decided once: a late countdown end or a second win changes nothing.
    Battle().BattleFail();
    EXPECT_EQ(*battle->Screen().Verdict(), Zarn::Data::PanelEnum::BattleWinPanel);
}

TEST_F(BattleFlowTest, HeroPointsRunOutEveryThreeSecondsACatchPausesAndTheNextWipeOutResumes) {
    Recorder rec;
    StartWith();
    GameSeconds(2.1);
    const double wipe = world->time();
    KillAll(CampType::Companion);
    EXPECT_TRUE(Battle().HasReduceTask());
    GameSeconds(4.0);
    EXPECT_EQ(Characters().HeroPoint(), 2);
    // A catch at about 4 s: Ailier joins and the countdown stops with about 2 s on its tick.
    const double caught = world->time();
    Catch("Ailier_DollUi(Clone)");
    const auto joined = Companions();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->CharEntity.CardData->GetCharName(), "Ailier");
    const float left = Battle().HeroPointTimeLeft();
    EXPECT_NEAR(left, 2.f, 0.05f);
    GameSeconds(5.0);
    EXPECT_EQ(Characters().HeroPoint(), 2); // lost points stay lost, no more are lost
    EXPECT_EQ(Battle().HeroPointTimeLeft(), left);
    const double wipe2 = world->time();
    KillAll(CampType::Companion);
    ASSERT_TRUE(StepUntil([this] { return battle->Decided(); }, 60 * 10));
    EXPECT_EQ(*battle->Screen().Verdict(), Zarn::Data::PanelEnum::BattleLosePanel);
    ASSERT_EQ(rec.heroPoints, (std::vector<int>{3, 2, 1, 0}));
    const auto& t = rec.heroPointTimes;
    const double tick = 1.0 / 60.0;
    EXPECT_NEAR(t[1] - wipe, 3.0, 2 * tick);
    // The second tick: what was left when it paused, counted from the second wipe-out.
    EXPECT_NEAR((caught - t[1]) + (t[2] - wipe2), 3.0, 2 * tick);
    EXPECT_NEAR(t[3] - t[2], 3.0, 2 * tick);
}

TEST_F(BattleFlowTest, WithoutACatchTheBattleIsLostNineSecondsAfterTheWipeOut) {
    StartWith();
    GameSeconds(2.1);
    KillAll(CampType::Companion);
    const double wiped = world->time();
    ASSERT_TRUE(StepUntil([this] { return battle->Decided(); }));
    EXPECT_NEAR(world->time() - wiped, 9.0, 0.1);
    EXPECT_EQ(battle->Summary().reason, "hero points");
}

TEST_F(BattleFlowTest, ACaughtHeroTakesTheLastEmptyPointThenStacksOnItsOwn) {
    StartWith({"Ailier", "Ailisi", "Alading"});
    const auto& points = Characters().CompanionPoints();
    ASSERT_EQ(On(points[3]).size(), 0u);
    ASSERT_EQ(On(points[4]).size(), 0u);
    Catch("Alading_DollUi(Clone)");
    ASSERT_EQ(On(points[4]).size(), 1u);
    EXPECT_EQ(On(points[4])[0]->CharEntity.CardData->GetCharName(), "Alading");
    Catch("Ailisi_DollUi(Clone)");
    ASSERT_EQ(On(points[3]).size(), 1u);
    // Every point taken: the hero's own formation point, its occupant sliding aside.
    Zarn::Game::Character* first = On(points[0])[0];
    const Engine::Vec3 before = first->transform().position();
    Catch("Ailier_DollUi(Clone)");
    ASSERT_EQ(On(points[0]).size(), 2u);
    EXPECT_TRUE(first->needMove);
    EXPECT_EQ(first->maxOffset, 1);
    GameSeconds(1.0);
    EXPECT_GT(first->transform().position().x, before.x + 0.1f); // melee: +0.3 x, +0.2 y per step
}

TEST_F(BattleFlowTest, ThreeCopiesOnOnePointSlideAsideAndMaxOffsetStopsAtThree) {
    StartWith({"Ailisi", "Airenyadeng", "Alading", "Anyouling", "Ailier"});
    Engine::Transform* point = Characters().CompanionPoints()[1];
    Zarn::Game::Character* original = On(point)[0];
    const float x0 = original->transform().position().x;
    for (int i = 0; i < 3; ++i) {
        Catch("Airenyadeng_DollUi(Clone)");
        GameSeconds(2.0);
    }
    const auto standing = On(point);
    ASSERT_EQ(standing.size(), 4u);
    EXPECT_EQ(original->maxOffset, 3);
    EXPECT_EQ(standing[1]->maxOffset, 2);
    EXPECT_EQ(standing[2]->maxOffset, 1);
    EXPECT_EQ(standing[3]->maxOffset, 0);
    // Airenyadeng is ranged: each arrival slides the earlier ones one safeDistance to the right (a
    // slide ends once within 0.1 of its place).
    EXPECT_GT(original->transform().position().x, x0 + 3 * original->safeDistance - 0.3f);
    EXPECT_LE(original->transform().position().x, x0 + 3 * original->safeDistance + 0.01f);
    // A copy that falls takes one step off the same hero's spread.
    standing[3]->CharEntity.ReduceHp(standing[3]->CharEntity.hp.Value());
    EXPECT_EQ(original->maxOffset, 2);
}

TEST_F(BattleFlowTest, EnergyTwoHundredPaysTwoPressesAndTheThirdDropsUnpaid) {
    StartWith();
    Zarn::Game::Grapple& claw = Machine();
    const auto press = [&] {
        EXPECT_TRUE(StepUntil([&] { return claw.IsClawIdle() && !claw.DropPending(); }, 600));
        const float before = Stage().CatchEnergy();
        claw.OnClickCatchBtn();
        return before - Stage().CatchEnergy();
    };
    EXPECT_FLOAT_EQ(press(), 100.f); // 200 -> 100
    EXPECT_TRUE(claw.effectiveCatch);
    EXPECT_FLOAT_EQ(press(), 100.f); // about 115 after the first drop's refill -> about 15
    EXPECT_TRUE(claw.effectiveCatch);
    EXPECT_LT(Stage().CatchEnergy(), 100.f);
    EXPECT_FLOAT_EQ(press(), 0.f); // not affordable: the claw still drops, for nothing
    EXPECT_FALSE(claw.effectiveCatch);
    EXPECT_TRUE(claw.DropPending());
    // Paying directly: 150 pays once, leaving 50, which pays nothing.
    Stage().SetCatchEnergy(150.f);
    EXPECT_TRUE(Battle().CheckEffectiveCatch());
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), 50.f);
    EXPECT_FALSE(Battle().CheckEffectiveCatch());
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), 50.f);
}

TEST_F(BattleFlowTest, APausedGameStandsStillOnGameTime) {
    StartWith();
    GameSeconds(3.0);
    KillAll(CampType::Companion); // the hero-point countdown runs
    GameSeconds(0.5);
    Reg().GetSystem<Zarn::Manager::IGameSystem>().PauseGame();
    const auto enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    const Engine::Vec3 enemyAt = enemies[0]->transform().position();
    const float counter = enemies[0]->skillCounter;
    const float energy = Stage().CatchEnergy();
    const float clawX = Machine().catchAni->transform().localPosition().x;
    const float pointsLeft = Battle().HeroPointTimeLeft();
    const float countdown = battle->Screen().CountdownLeft();
    const size_t dolls = Characters().DollTrans().size();
    const float dollX = dolls > 0 ? Characters().DollTrans()[0]->localPosition().x : 0.f;
    Frames(600);
    EXPECT_EQ(enemies[0]->transform().position(), enemyAt);
    EXPECT_EQ(enemies[0]->skillCounter, counter);
    EXPECT_EQ(Stage().CatchEnergy(), energy);
    EXPECT_EQ(Machine().catchAni->transform().localPosition().x, clawX);
    EXPECT_EQ(Battle().HeroPointTimeLeft(), pointsLeft);
    EXPECT_EQ(battle->Screen().CountdownLeft(), countdown);
    EXPECT_EQ(Characters().HeroPoint(), 3);
    ASSERT_EQ(Characters().DollTrans().size(), dolls);
    if (dolls > 0) {
        EXPECT_EQ(Characters().DollTrans()[0]->localPosition().x, dollX);
    }
}

TEST_F(BattleFlowTest, QuitGivesEverythingBackAndTheNextBattleStartsFresh) {
    Recorder rec;
    StartWith();
    GameSeconds(7.0);
    ASSERT_FALSE(Characters().DollTrans().empty());
    Stage().SetCatchEnergy(20.f);
    KillAll(CampType::Companion);
    Battle().QuitBattle();
    EXPECT_EQ(rec.quits, 1);
    EXPECT_TRUE(Characters().CompanionTrans().empty());
    EXPECT_TRUE(Characters().EnemyTrans().empty());
    EXPECT_TRUE(Characters().DollTrans().empty());
    EXPECT_EQ(Battle().DollTimerCount(), 0u);
    EXPECT_FALSE(Battle().HasReduceTask());
    EXPECT_EQ(Battle().Room(), nullptr);
    EXPECT_EQ(Machine().PendingTimerCount(), 0u);
    // The next battle reuses the pooled room and fighters, and its values are new.
    battle->Start();
    EXPECT_EQ(Characters().HeroPoint(), 3);
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), 200.f);
    ASSERT_EQ(Companions().size(), 5u);
    for (auto* c : Companions()) {
        EXPECT_EQ(c->CharEntity.hp.Value(), c->CharEntity.maxHp);
        EXPECT_EQ(c->CharEntity.GetEnergy(), 0);
        EXPECT_EQ(c->charState, CharState::Enter);
        EXPECT_EQ(c->transform().localEulerAngles(), Engine::Vec3{});
    }
}

// The next-wave and win delays belong to the battle that started them: a quit cancels them, so a
// battle started right after one that was quit gets neither a second first wave nor a free win.
TEST_F(BattleFlowTest, ANextWaveDelayOfAQuitBattleDoesNotReachTheNextBattle) {
    StartWith();
    GameSeconds(2.1);
    KillAll(CampType::Enemy);
    ASSERT_TRUE(Battle().HasNextWaveTimer());
    Battle().QuitBattle();
    EXPECT_FALSE(Battle().HasNextWaveTimer());
    RealSeconds(0.5);
    battle->Start();
    const size_t firstWave = Enemies().size();
    ASSERT_GT(firstWave, 0u);
    int enemiesSpawned = 0;
    auto handle = Reg().RegisterEvent<Zarn::Event::SpawnStatusBarEvt>([&enemiesSpawned](const auto& e) {
        if (e.Target != nullptr && e.Target->Camp() == CampType::Enemy) {
            ++enemiesSpawned;
        }
    });
    RealSeconds(2.0); // past the quit battle's 2 s
    handle.UnRegister();
    EXPECT_EQ(enemiesSpawned, 0);
    EXPECT_LE(Enemies().size(), firstWave);
    EXPECT_EQ(Stage().CurWaveNum(), 1);
}

TEST_F(BattleFlowTest, AWinDelayOfAQuitBattleDoesNotWinTheNextBattle) {
    StartWith();
    GameSeconds(2.1);
    Stage().SetCurWaveNum(3);
    KillAll(CampType::Enemy);
    ASSERT_TRUE(Battle().HasWinTimer());
    RealSeconds(1.0);
    Battle().QuitBattle();
    EXPECT_FALSE(Battle().HasWinTimer());
    battle->Start();
    RealSeconds(3.0); // past the quit battle's 3.3 s
    EXPECT_FALSE(battle->Decided());
    EXPECT_FALSE(Reg().GetSystem<Zarn::Manager::IStageSystem>().GetStageReward().has_value());
    EXPECT_TRUE(Battle().IsFighting());
}

// A delay still runs out in its own battle: it is cancelled only by a quit.
TEST_F(BattleFlowTest, TheNextWaveDelayEndsAndLetsGoOfItsTimer) {
    StartWith();
    GameSeconds(2.1);
    KillAll(CampType::Enemy);
    RealSeconds(2.05);
    EXPECT_FALSE(Battle().HasNextWaveTimer());
    EXPECT_FALSE(Enemies().empty());
}
