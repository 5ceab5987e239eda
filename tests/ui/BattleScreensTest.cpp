// The battle screens in the game's real scene: a stage battle started through the battle system
// with the first-run cards, the battle screen's countdown and point marks, the bars and numbers,
// the portrait, the claw machine's cells and refused press, the win screen's sequence on real
// time, the stage advancing by one, and the lose screen's try again.
#include "tests/ui/BattleSceneFixture.h"

#include "api/CardData.h"
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "core/Consts.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BattleScreens.h"
#include "ui/FirstRunGrant.h"
#include "ui/ShowDamage.h"
#include "ui/StatusBar.h"

#include <array>
#include <vector>

using namespace UiTest;

namespace {
class BattleScreensTest : public BattleSceneTest {};
} // namespace

TEST(BattleCountDown, WholeSecondsTruncatedAsHoursMinutesSeconds) {
    const struct {
        float left;
        const char* text;
    } cases[] = {{180.f, "00:03:00"}, {179.99f, "00:02:59"}, {60.9f, "00:01:00"}, {0.5f, "00:00:00"},
                 {0.f, "00:00:00"},   {-3.f, "00:00:00"},    {3725.f, "01:02:05"}};
    std::array<char, 32> buffer{};
    for (const auto& c : cases) {
        EXPECT_EQ(Zarn::UI::BattlePanel::FormatCountDown(c.left, buffer), c.text) << c.left;
    }
}

TEST(DamageNumber, DigitSpritesAfterTheTypesPrefix) {
    std::array<char, 192> buffer{};
    using Zarn::Data::DmgType;
    EXPECT_EQ(Zarn::UI::ShowDamage::FormatDmg(305, DmgType::Normal, buffer),
              "<sprite=23><sprite=16><sprite=13><sprite=18>");
    EXPECT_EQ(Zarn::UI::ShowDamage::FormatDmg(7, DmgType::Critical, buffer), "<sprite=48><sprite=45>");
    EXPECT_EQ(Zarn::UI::ShowDamage::FormatDmg(10, DmgType::Healing, buffer),
              "<sprite=24><sprite=28><sprite=27>");
    // A sign counts as the digit 0, as any character that is not a digit does.
    EXPECT_EQ(Zarn::UI::ShowDamage::FormatDmg(-4, DmgType::Normal, buffer),
              "<sprite=23><sprite=13><sprite=17>");
}

TEST_F(BattleScreensTest, OneSecondInTheCountdownReadsTwoFiftyNineWithAllMarksAndABarPerFighter) {
    StartStageBattle();
    ASSERT_TRUE(Active(kBattle));
    EXPECT_TRUE(Active(kMachine)); // the claw machine comes with the battle screen
    EXPECT_EQ(TextOf(std::string(kBattle) + "/txtCountDown"), "00:03:00");
    EXPECT_EQ(Marks(std::string(kBattle) + "/heroPointTrans"), 3);
    EXPECT_EQ(Marks(std::string(kBattle) + "/enemyPointTrans"), 3);
    Steps(60);
    EXPECT_EQ(TextOf(std::string(kBattle) + "/txtCountDown"), "00:02:59");
    auto& characters = Reg().GetModel<Zarn::Data::ICharacterData>();
    const int fighters =
        static_cast<int>(characters.CompanionTrans().size() + characters.EnemyTrans().size());
    EXPECT_EQ(ActiveChildren(std::string(kBattle) + "/sliderParent"), fighters);
    // Each bar stands over its fighter and shows full health.
    for (Engine::Transform* t : Find(std::string(kBattle) + "/sliderParent")->transform().Children()) {
        auto* bar = t->gameObject()->GetComponent<Zarn::UI::StatusBar>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->Target(), nullptr);
        EXPECT_FALSE(bar->Hidden());
        // Over its fighter: the canvas shows the bar's root where the camera shows the fighter.
        EXPECT_NEAR(t->position().x, bar->Target()->position().x, 0.02f);
        EXPECT_NEAR(t->position().y, bar->Target()->position().y, 0.02f);
        EXPECT_NE(t->localPosition(), Engine::Vec3{});
    }
}

TEST_F(BattleScreensTest, PointMarksFollowThePoints) {
    StartStageBattle();
    const std::string heroes = std::string(kBattle) + "/heroPointTrans";
    const std::string enemies = std::string(kBattle) + "/enemyPointTrans";
    Battle().SetHeroPoint(2);
    EXPECT_EQ(Marks(heroes), 2);
    EXPECT_FALSE(Find(heroes)->transform().GetChild(2)->GetChild(0)->gameObject()->activeSelf());
    Battle().SetEnemyPoint(0);
    EXPECT_EQ(Marks(enemies), 0);
    Battle().SetEnemyPoint(3);
    EXPECT_EQ(Marks(enemies), 3);
}

TEST_F(BattleScreensTest, NumbersRiseAndGiveThemselvesBackBarsGoOnQuit) {
    StartStageBattle();
    const std::string numbers = std::string(kBattle) + "/dmgTextParent";
    Battle().SpawnDmgText(305, Zarn::Data::DmgType::Normal, {1.f, 2.f, 0.f});
    ASSERT_EQ(ActiveChildren(numbers), 1);
    Engine::Transform* number = Find(numbers)->transform().GetChild(0);
    EXPECT_EQ(number->Find("Text")->gameObject()->GetComponent<Engine::Text>()->text(),
              "<sprite=23><sprite=16><sprite=13><sprite=18>");
    Steps(60); // its clip is 0.8 s
    EXPECT_EQ(ActiveChildren(numbers), 0);
    Battle().HideSlider(true);
    EXPECT_FALSE(Active(std::string(kBattle) + "/sliderParent"));
    Battle().HideSlider(false);
    EXPECT_TRUE(Active(std::string(kBattle) + "/sliderParent"));
    Battle().BattleFail();
    Steps(1);
    Battle().QuitBattle();
    Steps(1);
    EXPECT_FALSE(Active(kBattle));
    EXPECT_FALSE(Active(kMachine));
    EXPECT_EQ(ActiveChildren(std::string(kBattle) + "/sliderParent"), 0);
}

TEST_F(BattleScreensTest, AUniqueSkillShowsThatHerosPortraitForOneRealSecond) {
    StartStageBattle();
    const std::string frame = std::string(kBattle) + "/liHui";
    EXPECT_FALSE(Active(frame));
    Battle().ShowLiHui("Ailier");
    ASSERT_TRUE(Active(frame));
    EXPECT_TRUE(Active(frame + "/Portraits/Ailier_LiHui"));
    Battle().ShowLiHui("Alading");
    EXPECT_TRUE(Active(frame + "/Portraits/Alading_LiHui"));
    EXPECT_FALSE(Active(frame + "/Portraits/Ailier_LiHui")); // exactly that hero's
    // A name without a portrait shows the empty frame.
    Battle().ShowLiHui("Nobody");
    EXPECT_TRUE(Active(frame));
    EXPECT_EQ(ActiveChildren(frame + "/Portraits"), 0);
    Steps(55);
    EXPECT_TRUE(Active(frame));
    Steps(10);
    EXPECT_FALSE(Active(frame));
}

TEST_F(BattleScreensTest, ACompanionsUniqueSkillShowsItsPortraitAnEnemysDoesNot) {
    StartStageBattle();
    Steps(150); // past the entry: the fighters are in the fight
    auto& characters = Reg().GetModel<Zarn::Data::ICharacterData>();
    ASSERT_FALSE(characters.EnemyTrans().empty());
    auto* enemy = characters.EnemyTrans().front()->gameObject()->GetComponent<Zarn::Game::Character>();
    enemy->ChangeState(Zarn::Data::CharState::UniqueSkill);
    Steps(1);
    EXPECT_FALSE(Active(std::string(kBattle) + "/liHui"));
    ASSERT_FALSE(characters.CompanionTrans().empty());
    auto* hero = characters.CompanionTrans().front()->gameObject()->GetComponent<Zarn::Game::Character>();
    const std::string name = hero->CharEntity.CardData->GetCharName();
    hero->ChangeState(Zarn::Data::CharState::UniqueSkill);
    Steps(1);
    EXPECT_TRUE(Active(std::string(kBattle) + "/liHui"));
    EXPECT_TRUE(Active(std::string(kBattle) + "/liHui/Portraits/" + name + "_LiHui"));
}

TEST_F(BattleScreensTest, TheCellsShowWhatTheEnergyPaysAndAnUnpaidPressSaysSo) {
    StartStageBattle();
    auto* machine = Panel<Zarn::UI::DollMachinePanel>("DollMachinePanel");
    ASSERT_NE(machine, nullptr);
    const std::string cells = std::string(kMachine) + "/Energy";
    const auto lit = [&] {
        int n = 0;
        for (Engine::Transform* cell : Find(cells)->transform().Children()) {
            n += cell->gameObject()->GetComponent<Engine::Image>()->color().g > 0.5f ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(lit(), 2); // 200 energy at the start: two catches
    const std::string button = std::string(kMachine) + "/btnCatch";
    Click(button);
    EXPECT_EQ(lit(), 1);
    EXPECT_FALSE(machine->NoticeShown());
    // The claw must be back up before the next press counts.
    for (int i = 0; i < 600 && !Find(std::string(kMachine) + "/Claw")
                                    ->GetComponent<Engine::Animator>()
                                    ->IsInState(Zarn::Data::Consts::CatchIdleAni);
         ++i) {
        Steps(1);
    }
    Click(button);
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(Find(button)->GetComponent<Engine::Image>()->color(), (Engine::Color{0.45f, 0.45f, 0.5f, 1.f}));
    for (int i = 0; i < 600 && !Find(std::string(kMachine) + "/Claw")
                                    ->GetComponent<Engine::Animator>()
                                    ->IsInState(Zarn::Data::Consts::CatchIdleAni);
         ++i) {
        Steps(1);
    }
    ASSERT_LT(Stage().CatchEnergy(), 100.f);
    Click(button);
    EXPECT_TRUE(machine->NoticeShown()); // the claw drops, but this press cannot pay
    const std::string notice = Reg().GetModel<Zarn::Data::IGlobalCfg>().GetLangVal("k_label_no_energy");
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(TextOf(std::string(kMachine) + "/NoEnergy"), notice);
    Steps(100);
    EXPECT_FALSE(machine->NoticeShown());
}

// A win with its rewards: the experience at 1.2 s, an entry every 0.16 s, then the daily-task
// text, the main-task text and the next-stage button 0.6 s apart, on real time.
TEST_F(BattleScreensTest, TheWinSequenceRunsOnRealTimeWhileTheGameIsPaused) {
    StartStageBattle();
    Steps(30);
    Battle().BattleWin();
    ASSERT_TRUE(Active(kWin));
    EXPECT_EQ(Engine::Time::timeScale(), 0.f);
    const auto& reward = Reg().GetSystem<Zarn::Manager::IStageSystem>().GetStageReward();
    ASSERT_TRUE(reward.has_value());
    const size_t entries = reward->RewardItemLst.size() + reward->RewardEquipLst.size();
    ASSERT_GT(entries, 0u) << "the first stage pays something";
    const std::string w = std::string(kWin) + "/Window/";
    EXPECT_FALSE(Active(w + "txtDailyTask"));
    EXPECT_FALSE(Active(w + "btnStartNextStage"));
    const double opened = World().realtime();
    std::vector<double> entryAt;
    double expAt = -1, dailyAt = -1, mainAt = -1, nextAt = -1;
    for (int i = 0; i < 60 * 8 && nextAt < 0; ++i) {
        Steps(1);
        const double t = World().realtime() - opened;
        if (expAt < 0 && TextOf(w + "txtExp").find('+') != std::string::npos) {
            expAt = t;
        }
        while (entryAt.size() < static_cast<size_t>(ActiveChildren(w + "awardContent/Content"))) {
            entryAt.push_back(t);
        }
        if (dailyAt < 0 && Active(w + "txtDailyTask")) {
            dailyAt = t;
        }
        if (mainAt < 0 && Active(w + "txtMainTask")) {
            mainAt = t;
        }
        if (nextAt < 0 && Active(w + "btnStartNextStage")) {
            nextAt = t;
        }
    }
    // Each step waits from the frame the step before ran: at most a frame late per step.
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(expAt, 1.2, frame + 1e-3);
    ASSERT_EQ(entryAt.size(), entries);
    for (size_t i = 0; i < entries; ++i) {
        EXPECT_NEAR(entryAt[i], 1.2 + 0.16 * static_cast<double>(i + 1), frame * static_cast<double>(i + 2))
            << i;
    }
    const double last = 1.2 + 0.16 * static_cast<double>(entries);
    const double slack = frame * static_cast<double>(entries + 4);
    EXPECT_NEAR(dailyAt, last + 0.6, slack);
    EXPECT_NEAR(mainAt, last + 1.2, slack);
    EXPECT_NEAR(nextAt, last + 1.8, slack);
    EXPECT_EQ(Engine::Time::timeScale(), 0.f); // all of it while the game stands still
}

TEST_F(BattleScreensTest, ClosingTheWinScreenOrPressingNextStageAdvancesTheStageByOne) {
    for (const bool next : {false, true}) {
        SCOPED_TRACE(next ? "next stage" : "close");
        if (next) {
            Restart();
        }
        StartStageBattle();
        const int before = Stage().CurStageId().Value();
        Battle().BattleWin();
        Steps(60 * 4);
        Click(std::string(kWin) + "/Window/" + (next ? "btnStartNextStage" : "btnClosePanel"));
        EXPECT_EQ(Stage().CurStageId().Value(), before + 1);
        EXPECT_FALSE(Active(kWin));
        EXPECT_FALSE(Active(kBattle));
        EXPECT_FALSE(Active(kMachine));
        EXPECT_EQ(Active("UIRoot/Canvas/Common/CombatReadinessPanel"), next);
        // A second quit has no battle to quit: the stage stays.
        Battle().QuitBattle();
        EXPECT_EQ(Stage().CurStageId().Value(), before + 1);
        // The next stage is the player's on the next start too.
        Restart();
        EXPECT_EQ(Stage().CurStageId().Value(), before + 1);
    }
}

TEST_F(BattleScreensTest, WinningTheLastStageKeepsTheLastStage) {
    StartStageBattle();
    const auto rows = Stage().StageCfg();
    ASSERT_FALSE(rows.empty());
    const int last = rows.back().Id();
    Battle().QuitBattle();
    Steps(1);
    Stage().CurStageId().SetValue(last);
    BeginBattle();
    Battle().BattleWin();
    Steps(2);
    Click(std::string(kWin) + "/Window/btnClosePanel");
    EXPECT_EQ(Stage().CurStageId().Value(), last);
}

TEST_F(BattleScreensTest, TheQuitButtonLosesAndTryAgainOpensTheFormationCloseTheMainCity) {
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "try again" : "close");
        if (!again) {
            Restart();
        }
        StartStageBattle();
        const int stage = Stage().CurStageId().Value();
        auto* panel = Panel<Zarn::UI::BattlePanel>("BattlePanel");
        ASSERT_NE(panel, nullptr);
        Steps(30);
        Click(std::string(kBattle) + "/btnQuitBattle");
        ASSERT_TRUE(Active(kLose));
        EXPECT_EQ(Engine::Time::timeScale(), 0.f);
        Click(std::string(kLose) + "/Window/" + (again ? "btnTryAgain" : "btnClosePanel"));
        EXPECT_FALSE(Active(kLose));
        EXPECT_FALSE(Active(kBattle));
        EXPECT_EQ(panel->CountDownLeft(), 0.f); // the countdown went with the battle
        EXPECT_EQ(Active("UIRoot/Canvas/Common/CombatReadinessPanel"), again);
        EXPECT_EQ(Active("UIRoot/Canvas/Common/MainCityPanel"), true);
        EXPECT_EQ(Stage().CurStageId().Value(), stage);
        EXPECT_EQ(Battle().Room(), nullptr);
    }
}

// The countdown runs on game time: a paused game keeps its text.
TEST_F(BattleScreensTest, ThePausedGameStopsTheCountdown) {
    StartStageBattle();
    Steps(60);
    Reg().GetSystem<Zarn::Manager::IGameSystem>().PauseGame();
    Steps(1); // the text catches up with the last frame's step
    const std::string text = TextOf(std::string(kBattle) + "/txtCountDown");
    Steps(120);
    EXPECT_EQ(TextOf(std::string(kBattle) + "/txtCountDown"), text);
    Reg().GetSystem<Zarn::Manager::IGameSystem>().ContinueGame();
    Steps(61);
    EXPECT_NE(TextOf(std::string(kBattle) + "/txtCountDown"), text);
}

TEST_F(BattleScreensTest, TheCountdownsEndLosesTheBattle) {
    StartStageBattle();
    // The fighters stand aside: only the clock decides.
    Reg().GetModel<Zarn::Data::ICharacterData>().SetHeroPoint(3);
    auto* panel = Panel<Zarn::UI::BattlePanel>("BattlePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->CountDownLeft(), 180.f - 1.f / 60.f, 0.05f);
    panel->OnCountDownEnd();
    EXPECT_TRUE(Active(kLose));
    EXPECT_EQ(TextOf(std::string(kBattle) + "/txtCountDown"), "00:00:00");
}
