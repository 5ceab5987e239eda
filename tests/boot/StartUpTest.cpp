#include "BootTestSupport.h"
#include "boot/GameSystem.h"

#include "api/Events.h"
#include "api/IAccountData.h"
#include "api/ICharacterData.h"
#include "api/IDevelopSystem.h"
#include "api/IEquipmentSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IResourceSys.h"
#include "api/IRewardData.h"
#include "api/IStageData.h"
#include "api/ISummonSystem.h"
#include "config/ContentPackage.h"
#include "config/Tables.h"
#include "config/Validator.h"
#include "core/AssetNames.h"
#include "engine/assets/PackageBuilder.h"

#include <string>
#include <vector>

using namespace BootTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Zarn::ZarnBase;

namespace {

// The frame in which each StartGameEvt arrived, and what its handler could read.
struct StartProbe {
    std::vector<int64_t> frames;
    size_t itemRows = 0;
    size_t stageRows = 0;
    // Stays at -1 if the event never arrives, so that case cannot be mistaken for a count of zero
    // lines.
    int tableLinesBefore = -1;
    bool skillDataPresent = false;
};

// The handler keeps references to both arguments, so they must live for as long as the event can
// still be sent. Each event appends its frame, while the other fields are overwritten with the
// latest readings.
void Watch(StartProbe& probe, const LogCapture& log) {
    ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>([&probe, &log](const auto&) {
        auto& reg = ZarnBase::Interface();
        probe.frames.push_back(Engine::Time::frameCount());
        probe.itemRows = reg.GetModel<Zarn::Data::IInventoryData>().ItemCfg().size();
        probe.stageRows = reg.GetModel<Zarn::Data::IStageData>().StageCfg().size();
        probe.tableLinesBefore = log.Count("-()- ");
        probe.skillDataPresent = reg.GetModel<Zarn::Data::ICharacterData>().AllSkillCfg().has_value();
    });
}

// Every pooled template name in request order: the five lists one after the other.
std::vector<std::string> PooledNamesInOrder() {
    std::vector<std::string> names;
    // The generic parameter lets the lists differ in type, for example in array length.
    auto add = [&names](const auto& list) {
        for (std::string_view n : list) {
            names.emplace_back(n);
        }
    };
    // The order of these five calls matters: the result is compared element by element with the
    // pool's contents.
    add(Ovra::Data::DynamicSpawnPathArr::DynamicSpawnArr);
    add(Ovra::Data::DollUIPathArr::DollUIArr);
    add(Ovra::Data::LiHuiPathArr::LiHuiArr);
    add(Ovra::Data::effect_prefabPathArr::effect_prefabArr);
    add(Ovra::Data::CharPrefabPathArr::CharPrefabArr);
    return names;
}

// The start-up's outcome, as the game executable reads it.
const Zarn::Manager::GameSystem& Game() {
    // A cast to a reference throws std::bad_cast on a mismatch instead of giving null, so callers
    // can use the result without a check.
    return dynamic_cast<const Zarn::Manager::GameSystem&>(
        ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>());
}

// Gives the index of the first captured line that contains the text, or -1. A later line that is
// missing yields -1 and so also fails the order comparisons, but a result must be known to be
// non-negative before it is used as an index.
int IndexOf(const LogCapture& log, std::string_view text) {
    const auto& lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

class StartUpTest : public BootFixture {};

TEST_F(StartUpTest, ShippedPackageStartsOnceAfterAllTablesAndHandsOutRows) {
    LogCapture log;
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    StartProbe probe;
    Watch(probe, log);

    // Frame 1 starts the boot, frame 2 ends the initialisation and requests every table at once;
    // they all complete one frame later, so the start comes in frame 3.
    s.world.StepFrames(2);
    EXPECT_TRUE(probe.frames.empty());
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Running);
    s.world.Step();
    ASSERT_EQ(probe.frames.size(), 1u);
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Started);
    EXPECT_TRUE(Game().startUpError().empty());
    EXPECT_EQ(probe.frames[0], 3);
    EXPECT_EQ(probe.tableLinesBefore, 21);
    EXPECT_GT(probe.itemRows, 0u);
    EXPECT_GT(probe.stageRows, 0u);
    EXPECT_FALSE(probe.skillDataPresent); // it arrives later

    s.world.StepFrames(60);
    EXPECT_EQ(probe.frames.size(), 1u);

    auto& reg = ZarnBase::Interface();
    const cfg::Tables reference(cfg::PackageLoader(ZARN_ASSET_DIR));
    EXPECT_EQ(reg.GetModel<Zarn::Data::IAccountData>().LevelUpCfg().size(),
              reference.TbAccountLevelUp().DataList().size());
    EXPECT_EQ(reg.GetModel<Zarn::Data::IInventoryData>().CardCfg().size(),
              reference.TbCard().DataList().size());
    EXPECT_EQ(reg.GetModel<Zarn::Data::ICharacterData>().AttributeCfg().size(),
              reference.TbAttribute().DataList().size());
    EXPECT_EQ(reg.GetModel<Zarn::Data::IRewardData>().LayRewardCfg().size(),
              reference.TbLayReward().DataList().size());
    EXPECT_EQ(reg.GetSystem<Zarn::Manager::ISummonSystem>().SummonRateCfg().size(),
              reference.TbSummonRate().DataList().size());
    EXPECT_EQ(reg.GetSystem<Zarn::Manager::IDevelopSystem>().CardLevelUpCfg().size(),
              reference.TbCardLevelUp().DataList().size());
    EXPECT_EQ(reg.GetSystem<Zarn::Manager::IEquipmentSystem>().EquipCfg().size(),
              reference.TbEquip().DataList().size());
    EXPECT_EQ(reg.GetModel<Zarn::Data::IGlobalCfg>().TbCfg().size(), reference.TbConfig().DataList().size());
    EXPECT_FALSE(reg.GetModel<Zarn::Data::IGlobalCfg>().GetLangVal("k_tip_developing").empty());
}

TEST_F(StartUpTest, LogLinesOfTheSequenceInOrder) {
    LogCapture log;
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    s.world.StepFrames(30);

    EXPECT_EQ(log.Count("资源系统运行模式：EditorSimulateMode"), 1);
    EXPECT_EQ(log.Count(">> Start loadAsset >>> "), 1);
    EXPECT_EQ(log.Count("-()- "), 21);
    // The search text ends in a blank. The closing line after the template requests has none
    // there, so it is not among these two.
    EXPECT_EQ(log.Count(">> End loadAsset >>> "), 2); // after the loads and after the fill step
    EXPECT_EQ(log.Count(">> Start fillData >>> "), 1);
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

    // The counts above say nothing about order, so the positions of the three step openings are
    // compared as well.
    const int start = IndexOf(log, ">> Start loadAsset >>> ");
    const int fill = IndexOf(log, ">> Start fillData >>> ");
    const int prefab = IndexOf(log, ">> Start loadPrefab >>>");
    ASSERT_GE(start, 0);
    EXPECT_LT(start, fill);
    EXPECT_LT(fill, prefab);
    // The time stamp follows the arrows: "yyyy-MM-dd HH:mm:ss".
    const std::string& first = log.Lines()[static_cast<size_t>(start)].text;
    // The stamp is 10 characters of date, 1 blank and 8 of time, 19 in all; any extra text in the
    // line would break the equality.
    EXPECT_EQ(first.size(), std::string(">> Start loadAsset >>> ").size() + 19) << first;
    const std::string& pre = log.Lines()[static_cast<size_t>(prefab)].text;
    // This opening line has no blank after its arrows, so the stamp follows them directly.
    EXPECT_EQ(pre.size(), std::string(">> Start loadPrefab >>>").size() + 19) << pre;
    // The last line of the sequence: the end of the template requests, no blank after the arrows.
    const std::string& last = log.Lines().back().text;
    // Searching backwards from position 0 can match only at the very beginning, which makes this a
    // prefix test. Taking the last captured line also means that nothing may be logged after the
    // sequence ends.
    EXPECT_EQ(last.rfind(">> End loadAsset >>>", 0), 0u) << last;
    EXPECT_EQ(last.size(), std::string(">> End loadAsset >>>").size() + 19) << last;
}

TEST_F(StartUpTest, PooledTemplatesAreRequestedAfterTheStartInListOrder) {
    LogCapture log;
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    StartProbe probe;
    Watch(probe, log);
    s.world.StepFrames(3);
    ASSERT_EQ(probe.frames.size(), 1u);
    // Requested at the end of the start frame; nothing has arrived yet.
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 1);
    EXPECT_TRUE(ThirdPart::Utility::ObjectPool::Prefabs().empty());

    s.world.Step();
    std::vector<std::string> pooled;
    for (const auto& p : ThirdPart::Utility::ObjectPool::Prefabs()) {
        pooled.push_back(p.name);
    }
    // Loads complete in request order, and the shipped package holds every pooled name.
    EXPECT_EQ(pooled, PooledNamesInOrder());
}

TEST_F(StartUpTest, SkillDataArrivesAfterTheStartAsAMapOfHeroes) {
    LogCapture log;
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    s.world.StepFrames(3);
    auto& character = ZarnBase::Interface().GetModel<Zarn::Data::ICharacterData>();
    EXPECT_FALSE(character.AllSkillCfg().has_value());
    s.world.Step();
    ASSERT_TRUE(character.AllSkillCfg().has_value());
    const Zarn::Data::SkillData* ailier = character.GetCharSkillData("Ailier");
    ASSERT_NE(ailier, nullptr);
    EXPECT_EQ(ailier->GetCharaName(), "Ailier");
    const auto* attack = ailier->GetEvtLst("attack1");
    ASSERT_NE(attack, nullptr);
    ASSERT_FALSE(attack->empty());
    EXPECT_EQ((*attack)[0].timeStamp, 3600);
    EXPECT_EQ((*attack)[0].evtId, "effect_ailier_atk_pre");
    EXPECT_FLOAT_EQ((*attack)[0].x, 0.6f);
}

// Something asked for the document before the fill step: the fill step starts no second load, and the
// stored text still becomes the skill data.
TEST_F(StartUpTest, SkillDataLoadedBeforeTheFillStepStillArrives) {
    LogCapture log;
    StartScene& s = MakeScene(ZARN_ASSET_DIR);
    s.world.StepFrames(2); // the package is ready, the tables are still loading
    auto& resources = ZarnBase::Interface().GetSystem<Zarn::Manager::IResourceSys>();
    ASSERT_TRUE(resources.LoadTextAssetAsync("allSkillData").IsValid());
    s.world.Step(); // delivered with the tables: stored among the loaded text assets
    EXPECT_FALSE(resources.LoadTextAssetAsync("allSkillData").IsValid());
    s.world.StepFrames(40);
    EXPECT_EQ(log.Count(">> Start fillData >>>"), 1);
    auto& character = ZarnBase::Interface().GetModel<Zarn::Data::ICharacterData>();
    ASSERT_TRUE(character.AllSkillCfg().has_value());
    ASSERT_NE(character.GetCharSkillData("Ailier"), nullptr);
    EXPECT_EQ(character.GetCharSkillData("Ailier")->GetEvtLst("attack1")->at(0).timeStamp, 3600);
    EXPECT_EQ(log.Count(LogLevel::Warning, "allSkillData"), 0);
}

TEST_F(StartUpTest, MalformedSkillDataLeavesItUnsetWithAWarning) {
    TempDir dir;
    CopyShippedPackage(dir.path());
    // This is well-formed JSON with a number where a string belongs, so it is the check of the
    // members that refuses it. The other files are the shipped ones, which leaves this as the only
    // cause of a warning.
    WriteText(ConfigFile(dir.path(), "allSkillData"), R"({"Ailier": {"charaNam": 5}})");
    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    s.world.StepFrames(40);
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 1); // the start itself went through
    EXPECT_FALSE(ZarnBase::Interface().GetModel<Zarn::Data::ICharacterData>().AllSkillCfg().has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning, "allSkillData"), 1);
}

// A missing table, for a table early, in the middle and last in the loading order.
class MissingTableTest : public BootFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingTableTest, StopsBeforeTheStartWithTheLoadWarning) {
    const std::string table = GetParam();
    TempDir dir;
    CopyShippedPackage(dir.path());
    // The removal returns false if there was no such file, so a misspelt table name ends the test
    // here instead of running it on a complete package.
    ASSERT_TRUE(fs::remove(ConfigFile(dir.path(), table)));
    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    int starts = 0;
    ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>([&starts](const auto&) { ++starts; });
    s.world.StepFrames(60);

    EXPECT_EQ(starts, 0);
    // The line is logged for a failed load too, so its count only says that the loads are over;
    // the warning tells which one failed.
    EXPECT_EQ(log.Count("-()- "), 21); // every load still ends
    EXPECT_EQ(log.Count(LogLevel::Warning, "加载 " + table + " 失败！"), 1);
    // The fill step begins and then gives up: its opening line is there, but neither its end line
    // nor the template requests follow.
    EXPECT_EQ(log.Count(">> Start fillData >>> "), 1);
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 0);
    EXPECT_EQ(log.Count(">> End loadAsset >>> "), 1); // only the end of the loads
    EXPECT_TRUE(ThirdPart::Utility::ObjectPool::Prefabs().empty());
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Failed);
    EXPECT_NE(Game().startUpError().find(table), std::string::npos) << Game().startUpError();
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingTableTest,
                         ::testing::Values("accountlevelup_tbaccountlevelup", "item_tbitem",
                                           "summon_tbsummon"));

TEST_F(StartUpTest, MalformedTableStopsWithTheLoadersMessage) {
    TempDir dir;
    CopyShippedPackage(dir.path());
    // The id is text where a number is expected, and the damaged table is one that the loader has
    // to name in its message.
    WriteText(ConfigFile(dir.path(), "config_tbconfig"), R"([{"id": "one", "name": "x", "config": "1"}])");
    std::string expected;
    // Building the tables directly from the same folder yields the loader's own message, so the
    // test needs no copy of its wording. The start-up must then log and keep exactly that text.
    try {
        cfg::Tables tables(cfg::PackageLoader(dir.path()));
    } catch (const cfg::ConfigError& e) {
        expected = e.what();
    }
    // If the loader accepted the damaged table there would be no message to compare with, so the
    // test stops before the scene is built.
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected.find("config_tbconfig"), std::string::npos);

    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    int starts = 0;
    ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>([&starts](const auto&) { ++starts; });
    s.world.StepFrames(60);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, expected), 1);
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 0);
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Failed);
    EXPECT_EQ(Game().startUpError(), expected) << "the reason the game executable shows";
}

// A stack limit below zero would split every count into stacks that hold nothing: the start-up stops
// with the loader's message, the one the validator reports for the same package.
TEST_F(StartUpTest, NegativeStackLimitStopsTheStart) {
    TempDir dir;
    CopyShippedPackage(dir.path());
    const fs::path items = ConfigFile(dir.path(), "item_tbitem");
    std::string text = TestSupport::ReadBytes(items);
    const size_t at = text.find("\"overlay\":99");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "\"overlay\":-1");
    WriteText(items, text);

    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    s.world.StepFrames(60);
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Failed);
    EXPECT_NE(Game().startUpError().find("item_tbitem: row "), std::string::npos) << Game().startUpError();
    EXPECT_NE(Game().startUpError().find("key \"overlay\": expected a whole number 0 or more, found -1"),
              std::string::npos)
        << Game().startUpError();
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 0);
}

// An installed copy (a folder with its manifest) is read as one by the game, as the validator reads
// it: a table changed after packing (same size, other bytes) stops the start-up and the validator
// alike, while the intact copy starts.
TEST_F(StartUpTest, InstalledCopyIsCheckedAgainstItsManifestAsTheValidatorChecksIt) {
    TempDir dir;
    std::string error;
    ASSERT_EQ(Engine::PackPackage(ZARN_ASSET_DIR, dir.path(), "v0.1", "DefaultPackage", &error),
              Engine::PackResult::Ok)
        << error;
    {
        StartScene& s = MakeScene(dir.path());
        s.world.StepFrames(60);
        ASSERT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Started)
            << Game().startUpError();
        EXPECT_NO_THROW(cfg::Tables tables(cfg::ContentPackage(dir.path()).TableLoader()));
    }
    TearDown(); // a second start from nothing
    SetUp();

    const fs::path items = ConfigFile(dir.path(), "item_tbitem");
    std::string text = TestSupport::ReadBytes(items);
    const size_t at = text.find("\"overlay\":99");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "\"overlay\":98");
    WriteText(items, text);

    std::string validatorError;
    try {
        const cfg::ContentPackage package(dir.path());
        cfg::Tables tables(package.TableLoader());
    } catch (const cfg::ConfigError& e) {
        validatorError = e.what();
    }
    EXPECT_NE(validatorError.find("item_tbitem"), std::string::npos) << validatorError;
    EXPECT_NE(validatorError.find("SHA-256"), std::string::npos) << validatorError;

    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    s.world.StepFrames(60);
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Failed);
    EXPECT_NE(Game().startUpError().find("item_tbitem"), std::string::npos) << Game().startUpError();
    EXPECT_EQ(log.Count(LogLevel::Warning, "does not match the manifest's SHA-256"), 1);
}

// What the content validator refuses in the tables, the game's start-up refuses, with the
// validator's message: one change of the shipped package per case.
struct BrokenTable {
    const char* name;
    const char* table;
    const char* from;
    const char* to;
};

class BrokenTableTest : public BootFixture, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(BrokenTableTest, TheGameRefusesWhatTheValidatorRefuses) {
    const BrokenTable& c = GetParam();
    TempDir dir;
    CopyShippedPackage(dir.path());
    const fs::path file = ConfigFile(dir.path(), c.table);
    std::string text = TestSupport::ReadBytes(file);
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string_view(c.from).size(), c.to);
    WriteText(file, text);

    const cfg::ValidationReport report = cfg::ValidateTables(cfg::Tables(cfg::PackageLoader(dir.path())));
    ASSERT_FALSE(report.Passed()) << "the validator refuses the change";
    const std::string first = report.violations.front().ToString();

    LogCapture log;
    StartScene& s = MakeScene(dir.path());
    int starts = 0;
    ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>([&starts](const auto&) { ++starts; });
    s.world.StepFrames(60);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Failed);
    EXPECT_EQ(Game().startUpError().rfind(first, 0), 0u) << Game().startUpError() << "\nvalidator: " << first;
    EXPECT_EQ(log.Count(LogLevel::Error, "VIOLATION " + first), 1);
    EXPECT_EQ(log.Count(">> Start loadPrefab >>>"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, BrokenTableTest,
    ::testing::Values(
        BrokenTable{"dangling_wave", "mainstage_tbmainstage", "\"wave2\":10012", "\"wave2\":99999"},
        BrokenTable{"negative_idle_rate", "layreward_tblayreward", "\"gold\":14,", "\"gold\":-14,"},
        BrokenTable{"missing_coin_item", "item_tbitem", "\"id\":1000001", "\"id\":1999999"}),
    [](const ::testing::TestParamInfo<BrokenTable>& p) { return std::string(p.param.name); });

TEST_F(StartUpTest, UnknownPlayModeNeverStarts) {
    LogCapture log;
    scene = std::make_unique<StartScene>(ZARN_ASSET_DIR);
    // The mode has to be set before the first step, because frame 1 already starts the boot. The
    // cast produces a value that the start-up does not know, and it must be refused before a table
    // is requested.
    scene->boot->PlayMode = static_cast<Engine::EPlayMode>(7);
    scene->world.StepFrames(30);
    EXPECT_EQ(log.Count(">> Start loadAsset >>> "), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown play mode 7"), 1);
}
