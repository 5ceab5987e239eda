#include "api/Commands.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/SkillData.h"
#include "engine/Log.h"
#include "framework/Architecture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Writes down what the commands ask of the battle; everything else does nothing.
class RecordingBattle final : public Zarn::Manager::IBattleSystem {
public:
    void SpawnCompanion(std::string_view charName) override {
        // Copies the name, because the view may point into a command that is gone by the time the
        // test compares. Name and call share one string, so a single vector comparison checks
        // order and argument together.
        calls.push_back("companion:" + std::string(charName));
    }
    void PauseReduceHeroPoint() override { calls.emplace_back("pause"); }
    void SpawnDoll(Engine::Transform*) override { calls.emplace_back("doll"); }
    std::vector<std::string> calls;

    Zarn::Data::BattleType BattleType() const override { return Zarn::Data::BattleType::Normal; }
    void SetBattleType(Zarn::Data::BattleType) override {}
    bool IsTypeNormal() const override { return true; }
    bool IsTypeLay() const override { return false; }
    void StartBattle() override {}
    void QuickStartBattle() override {}
    void QuitBattle() override {}
    void WaveEnd() override {}
    void BattleWin() override {}
    void BattleFail() override {}
    void BulletTime() override {}
    void SetCharacter(Zarn::Game::Character&, const Zarn::Data::CardDataPtr&) override {}
    void SpawnEnemy(std::string_view, int) override {}
    void SpawnEnemyWave() override {}
    void SpawnEnemyWaveAfter(float) override {}
    void BattleWinAfter(float) override {}
    void RecycleAllDoll() override {}
    void SpawnStatusBar(Zarn::Game::Character&) override {}
    void SpawnDmgText(int, Zarn::Data::DmgType, Engine::Vec3) override {}
    void ShowLiHui(std::string_view) override {}
    void HideSlider(bool) override {}
    bool CheckEffectiveCatch() override { return false; }
    int GetRemainCompanionNum() override { return 0; }
    int GetRemainEnemyNum() override { return 0; }
    void ReduceHeroPointAsync() override {}
    void SetEnemyPoint(int) override {}
    bool HasCompanion() override { return false; }
    bool HasEnemy() override { return false; }
    Engine::Transform* GetNearestCompanion(Engine::Vec3) override { return nullptr; }
    Engine::Transform* GetNearestEnemy(Engine::Vec3) override { return nullptr; }
    void GetSameNameCompanion(const Zarn::Data::CardData&,
                              std::vector<Zarn::Game::Character*>& out) override {
        out.clear();
    }
    Zarn::Game::Character* SpawnCharacter(const Zarn::Data::CardDataPtr&, Engine::Transform*,
                                          Zarn::Data::CampType) override {
        return nullptr;
    }
};

class TestRegistry : public Framework::Architecture<TestRegistry> {
    friend class Framework::Architecture<TestRegistry>;

protected:
    void Init() override {
        // Registered under the interface type, since that is the type the commands and the fixture
        // look it up by.
        RegisterSystem<Zarn::Manager::IBattleSystem>(std::make_unique<RecordingBattle>());
    }
};

class CommandsTest : public ::testing::Test {
protected:
    // Without this reset the calls of one case would still be in the list for the next, and the
    // exact comparison in the doll cases would fail from the second case on.
    void TearDown() override { TestRegistry::ResetForTests(); }
    TestRegistry& reg() { return TestRegistry::Interface(); }
    RecordingBattle& battle() {
        // The registry hands out the interface; the cast gets back to the recorder and its call
        // list. The reference form throws std::bad_cast if another implementation was registered,
        // so a wrong setup fails at once.
        return dynamic_cast<RecordingBattle&>(reg().GetSystem<Zarn::Manager::IBattleSystem>());
    }
};

} // namespace

// One parameter set: the doll object's name as the command receives it, and the hero name expected
// to be cut out of it.
struct DollCase {
    const char* dollNam;
    const char* hero;
};

class CatchDollTest : public CommandsTest, public ::testing::WithParamInterface<DollCase> {};

TEST_P(CatchDollTest, SpawnsTheHeroBeforeTheFirstUnderscoreThenPausesThePoints) {
    Zarn::Command::CatchDollCommand cmd;
    cmd.dollNam = GetParam().dollNam;
    reg().SendCommand(cmd);
    // Compares the whole list, so a missing, extra or swapped call fails. For Ailier_DollUi(Clone)
    // it must be exactly companion:Ailier followed by pause.
    EXPECT_EQ(battle().calls,
              (std::vector<std::string>{std::string("companion:") + GetParam().hero, "pause"}));
}

// Change_Doll_2 has two underscores and tells a cut at the first from a cut at the last, which
// would give Change_Doll. A name with no underscore is used whole.
INSTANTIATE_TEST_SUITE_P(Names, CatchDollTest,
                         ::testing::Values(DollCase{"Ailier_DollUi(Clone)", "Ailier"},
                                           DollCase{"Change_Doll_2", "Change"},
                                           DollCase{"NoUnderscore", "NoUnderscore"}, DollCase{"_x", ""}));

TEST_F(CommandsTest, EachCommandSendsItsEventWithItsField) {
    // The handlers below append here by reference. They stay registered until TearDown, after this
    // local is gone, so no command may be sent once the test body ends.
    std::vector<std::string> got;
    reg().RegisterEvent<Zarn::Event::ClickCharaSlotEvt>(
        [&](const auto& e) { got.push_back("slot:" + e.CharaNam); });
    reg().RegisterEvent<Zarn::Event::ClickCharaBackPkgEvt>(
        [&](const auto& e) { got.push_back("back:" + e.CharaUiNam); });
    reg().RegisterEvent<Zarn::Event::ShowHeroInfoEvt>([&](const auto&) { got.emplace_back("info"); });
    reg().RegisterEvent<Zarn::Event::SpawnLiHuiEvt>(
        [&](const auto& e) { got.push_back("lihui:" + e.CharLhName); });
    reg().RegisterEvent<Zarn::Event::SpawnCharUIEvt>(
        [&](const auto& e) { got.push_back("ui:" + e.CharUINam); });
    // Starts as null so that the later comparison can only succeed if the handler ran and the
    // event carried the command's pointer.
    Engine::Transform* root = nullptr;
    reg().RegisterEvent<Zarn::Event::SpawnDollEvt>([&](const auto& e) {
        root = e.Parent;
        got.emplace_back("doll");
    });

    Zarn::Command::ClickCharaSlotCmd slot;
    slot.CharaName = "Ailier";
    reg().SendCommand(slot);
    Zarn::Command::ClickCharaBackPkgCmd back;
    back.CharaUIName = "Ailier_DollUi";
    reg().SendCommand(back);
    reg().SendCommand(Zarn::Command::ShowCharaInfoCmd{});
    Zarn::Command::SpawnCharLiHuiCmd lihui;
    lihui.CharaLiHuiName = "Ailier_LiHui";
    reg().SendCommand(lihui);
    Zarn::Command::SpawnCharUICmd ui;
    ui.CharaUIName = "Ailier_DollUi";
    reg().SendCommand(ui);
    Zarn::Command::SpawnDollCommand doll;
    doll.spawnRoot = reinterpret_cast<Engine::Transform*>(&got); // only compared, never used
    reg().SendCommand(doll);

    // Each handler adds its own prefix, so this one comparison proves that every command raised
    // its own event, once, in sending order and with its text intact.
    EXPECT_EQ(got, (std::vector<std::string>{"slot:Ailier", "back:Ailier_DollUi", "info",
                                             "lihui:Ailier_LiHui", "ui:Ailier_DollUi", "doll"}));
    EXPECT_EQ(root, reinterpret_cast<Engine::Transform*>(&got));
    // These six commands work through events alone; even the doll command leaves the battle
    // system's SpawnDoll uncalled.
    EXPECT_TRUE(battle().calls.empty());
}

TEST(SkillDataTest, ParsesTheStoredFormWithDefaultsAndNulls) {
    const auto map = Zarn::Data::ParseSkillDataMap(R"({"Ailier": {"charaNam": "Ailier", "AniEvtArr": {
        "attack1": [{"timeStamp": 500, "evtType": "Effect", "evtId": "fx", "x": 0.5, "y": 1.5, "scaleX": 2.0,
                     "scaleY": 3.0},
                    {"timeStamp": 900, "evtType": "Effect", "evtId": null}],
        "skill1": []}}})");
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(map.has_value());
    const auto& data = map->at("Ailier");
    EXPECT_EQ(data.GetCharaName(), "Ailier");
    const auto* attack = data.GetEvtLst("attack1");
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->size(), 2u);
    EXPECT_EQ((*attack)[0], (Zarn::Data::AniEvt{500, "Effect", "fx", 0.5f, 1.5f, 2.f, 3.f}));
    // The second event leaves out position and scale and has a null evtId. The parse still
    // succeeds: x and y become 0, while both scales become 1, so the effect keeps its size.
    EXPECT_EQ((*attack)[1], (Zarn::Data::AniEvt{900, "Effect", "", 0.f, 0.f, 1.f, 1.f}));
    // An animation that is not in the document gives a null pointer, so callers have to test the
    // result before using it.
    EXPECT_EQ(data.GetEvtLst("hit1"), nullptr);

    // Written back and read again, nothing changes.
    const nlohmann::json j = *map;
    // Compares the optionals themselves, so a failed second parse counts as a difference too. The
    // defaults filled in by the first read must survive the writing.
    EXPECT_EQ(Zarn::Data::ParseSkillDataMap(j.dump()), map);
}

TEST(SkillDataTest, MalformedDocumentsWarnAndGiveNothing) {
    Engine::Log::SetQuiet(true);
    // The texts go wrong at different depths: no document, an array at the top, a number for a
    // character, a number for an event, and broken syntax.
    for (const char* text : {"", "[]", "{\"A\": 3}", "{\"A\": {\"AniEvtArr\": {\"x\": [1]}}}", "{broken"}) {
        // A new capture for each text keeps the expected warning count at 1 instead of adding up
        // over the loop. Quiet mode does not stop the capture from seeing warnings.
        Engine::LogCapture log;
        EXPECT_FALSE(Zarn::Data::ParseSkillDataMap(text).has_value()) << text;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "allSkillData"), 1) << text;
    }
    // The quiet setting is global and would silence later tests. The loop uses EXPECT, which does
    // not return early, so a failed check still gets here.
    Engine::Log::SetQuiet(false);
}
