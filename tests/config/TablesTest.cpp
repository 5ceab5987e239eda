// The root Tables: build order, references across every pair of linked tables, and errors out of
// the loader. The fixture package tests/data/config/mini holds one or two rows per table.
#include "config/Tables.h"

#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using cfg::ConfigError;

// The macro is a string supplied by the build. It is wrapped in a path first because the /
// operator needs a path on one side.
const std::filesystem::path kMini = std::filesystem::path(ZARN_TEST_DATA_DIR) / "config" / "mini";

// The fixture's texts, so single tables can be swapped in a test.
std::map<std::string, std::string> MiniTexts() {
    // Returned by value, so each test can change its own copy without touching the files or
    // another test.
    std::map<std::string, std::string> texts;
    cfg::Loader folder = cfg::FolderLoader(kMini);
    for (std::string_view name : cfg::Tables::kBuildOrder) {
        // The build order supplies views, while the map needs owning strings as keys, hence the
        // explicit conversion.
        texts[std::string(name)] = folder(name);
    }
    return texts;
}

cfg::Loader MapLoader(const std::map<std::string, std::string>& texts) {
    // The map is captured by reference, so it must outlive the loader; a temporary passed in would
    // dangle. A name that is not in the map throws std::out_of_range, which the tests' handlers
    // for ConfigError do not catch.
    return [&texts](std::string_view name) { return texts.at(std::string(name)); };
}

TEST(ConfigTables, BuildsInFixedOrderAndAsksEachAssetOnce) {
    // Wraps the real loader and notes each name before passing the request on, so the list shows
    // both the order of the requests and any repetition.
    std::vector<std::string> asked;
    cfg::Loader folder = cfg::FolderLoader(kMini);
    cfg::Tables tables([&](std::string_view name) {
        asked.emplace_back(name);
        return folder(name);
    });
    // This has to be an ASSERT, since the loop below uses the same count to index the build order.
    ASSERT_EQ(asked.size(), 21u);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i], cfg::Tables::kBuildOrder[i]);
    }
    // The skill table is built before the effects it names, the summon pages before their pools.
    auto at = [&](const char* name) { return std::find(asked.begin(), asked.end(), name) - asked.begin(); };
    // In both pairs the table holding the references is built first. A row therefore cannot look
    // up its target while it is being read; linking has to wait until the tables exist.
    EXPECT_LT(at("skill_tbskill"), at("skilleffect_tbskilleffect"));
    EXPECT_LT(at("summon_tbsummon"), at("summonrate_tbsummonrate"));
    EXPECT_EQ(tables.TbItem().DataList().size(), 4u);
}

TEST(ConfigTables, EveryReferenceResolvesWhateverTheBuildOrder) {
    // The checks compare addresses and not ids, so a reference has to lead to the very row its
    // table holds and not to an equal copy.
    cfg::Tables tables(cfg::FolderLoader(kMini));
    const auto& card = tables.TbCard().Get(1001);
    const auto& skill = tables.TbSkill().Get(1);
    EXPECT_EQ(card.Skill1_Ref(), &skill);
    // A reference without a row to point to is null, so a caller has to test it before use.
    EXPECT_EQ(card.Skill2_Ref(), nullptr);
    // Built later than the rows that name them:
    EXPECT_EQ(skill.Lv1_Ref(), &tables.TbSkillEffect().Get(11));
    const auto& summon = tables.TbSummon().Get(1);
    EXPECT_EQ(summon.Poolid_Ref(), &tables.TbSummonRate().Get(1));
    // The ASSERT protects the indexing that follows: without it, a shorter list would be read past
    // its end.
    ASSERT_EQ(summon.Cost1().size(), 2u);
    // The price is a nested object inside a list, so linking has to descend into the elements of a
    // row and not stop at its own fields.
    EXPECT_EQ(summon.Cost1()[0].Id_Ref(), &tables.TbItem().Get(1000002));
    EXPECT_EQ(summon.Cost10()[1].Id_Ref(), &tables.TbItem().Get(2020001));
    // Built earlier:
    const auto& pool = tables.TbSummonRate().Get(1);
    ASSERT_EQ(pool.Cardid_Ref().size(), 1u);
    EXPECT_EQ(pool.Cardid_Ref()[0], &card);
    const auto& stage = tables.TbMainStage().Get(1001);
    EXPECT_EQ(stage.Wave1_Ref(), &tables.TbMonsterWave().Get(1));
    // The first and third wave name the same row, and both references share it.
    EXPECT_EQ(stage.Wave3_Ref(), &tables.TbMonsterWave().Get(1));
    EXPECT_EQ(stage.Rewardid_Ref(), &tables.TbReward().Get(1));
    EXPECT_EQ(stage.Layreward_Ref(), &tables.TbLayReward().Get(11001));
    EXPECT_FLOAT_EQ(stage.Position().X(), -120.5f);
    const auto& wave = tables.TbMonsterWave().Get(1);
    EXPECT_EQ(wave.Monsterid1_Ref(), &card);
    EXPECT_EQ(wave.Monsterid2_Ref(), nullptr);
    const auto& reward = tables.TbReward().Get(1);
    EXPECT_EQ(reward.Itembox1_Ref(), &tables.TbRewardBox().Get(1));
    const auto& idle = tables.TbLayReward().Get(11001);
    EXPECT_EQ(idle.Box1_Ref(), &tables.TbRewardBox().Get(1));
    EXPECT_EQ(idle.Box2_Ref(), nullptr);
    EXPECT_EQ(idle.Itemid_Ref(), &tables.TbItem().Get(1000001));
    const auto& bag = tables.TbRewardRandBox().Get(1);
    ASSERT_EQ(bag.Itemid_Ref().size(), 2u);
    EXPECT_EQ(bag.Itemid_Ref()[0], &tables.TbItem().Get(1000001));
    // An id in the list that finds no row keeps its place as a null pointer. The references thus
    // stay parallel to the ids, and index 1 means the same entry in both lists.
    EXPECT_EQ(bag.Itemid_Ref()[1], nullptr);
}

TEST(ConfigTables, UnresolvedReferenceIsNotAnError) {
    cfg::Tables tables(cfg::FolderLoader(kMini));
    const auto& stage = tables.TbMainStage().Get(1001);
    // The id stays readable when its row is absent, so the mistake can still be named later.
    // Loading accepts it; reporting it is a rule of the validator.
    EXPECT_EQ(stage.Wave2(), 99);
    EXPECT_EQ(stage.Wave2_Ref(), nullptr);
}

TEST(ConfigTables, RowOrderInsideFilesDoesNotMatter) {
    auto texts = MiniTexts();
    // Items in reverse order: the references into the item table still find their rows.
    texts["item_tbitem"] =
        "[" + std::string(R"({"id":2020001,"name":"t","nameen":"t","desc":"","descen":"",)") +
        R"("quality":2,"type":2,"icon":"","optionid":0,"overlay":99},)" +
        R"({"id":1000002,"name":"d","nameen":"d","desc":"","descen":"","quality":4,"type":1,)" +
        R"("icon":"","optionid":0,"overlay":0}])";
    // The replacement table holds only items 2020001 and 1000002. Item 1000001 is gone with it,
    // which is why the idle reward's reference, set with the full fixture, comes out null below.
    cfg::Tables tables(MapLoader(texts));
    EXPECT_EQ(tables.TbSummon().Get(1).Cost1()[1].Id_Ref(), &tables.TbItem().Get(2020001));
    EXPECT_EQ(tables.TbLayReward().Get(11001).Itemid_Ref(), nullptr);
}

TEST(ConfigTables, MalformedTableStopsTheBuild) {
    auto texts = MiniTexts();
    // The row also leaves out every field after "position". Fields are read in key order, so the
    // bad "x" is met first and is the error reported.
    texts["mainstage_tbmainstage"] =
        R"([{"id":1001,"chapter":1,"stage":1,"stagetype":1,"position":{"x":"left","y":0}}])";
    try {
        cfg::Tables tables(MapLoader(texts));
        FAIL() << "expected a ConfigError";
    } catch (const ConfigError& error) {
        EXPECT_STREQ(
            error.what(),
            R"(mainstage_tbmainstage: row 0: key "position": key "x": expected a number, found a string)");
    }
}

TEST(ConfigTables, MissingFileNamesAssetAndPath) {
    const auto empty = std::filesystem::path(ZARN_TEST_DATA_DIR) / "config" / "no_such_package";
    try {
        cfg::Tables tables(cfg::PackageLoader(empty));
        FAIL() << "expected a ConfigError";
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix. The name is that of the first table in the build order, the first file
        // asked for.
        EXPECT_EQ(message.rfind("accountlevelup_tbaccountlevelup: cannot read ", 0), 0u) << message;
        // Only the part of the path that the package layout fixes is compared, because what comes
        // before it depends on the machine.
        EXPECT_NE(message.find("AssetRaw/Configs/accountlevelup_tbaccountlevelup.json"), std::string::npos);
    }
}

TEST(ConfigTables, TranslateTextLeavesRowsAsTheyAre) {
    cfg::Tables tables(cfg::FolderLoader(kMini));
    int calls = 0;
    // The callback would leave two traces if it ran, a raised count and an added "!". The checks
    // below look for both, so a call whose result is dropped would be noticed too.
    tables.TranslateText([&](const std::string&, const std::string& text) {
        ++calls;
        return text + "!";
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tables.TbLanguage().Get("k_item_coin").English(), "Coins");
}

// Truncated and garbled tables either build or fail with a ConfigError: never a crash, a hang or
// another exception. Runs under the sanitizers in CI.
TEST(ConfigTables, TruncatedAndGarbledFilesFailCleanly) {
    const auto original = MiniTexts();
    // The fixed seed makes the damage the same on each run, so a failure can be reproduced.
    Engine::Rng rng(20240611u);
    int failures = 0;
    int builds = 0;
    // Only ConfigError counts as a proper failure. Anything else leaves the lambda and fails the
    // test.
    auto attempt = [&](const std::map<std::string, std::string>& texts) {
        try {
            cfg::Tables tables(MapLoader(texts));
            ++builds;
        } catch (const ConfigError&) {
            ++failures;
        }
    };
    for (const auto& [name, text] : original) {
        // The cuts fall at 0, 7, 14 and so on. The first leaves an empty text, which has to be
        // refused like any other bad file.
        for (std::size_t cut = 0; cut < text.size(); cut += 7) {
            // Starting again from the originals keeps the damage to one table at a time and stops
            // it from piling up over the rounds.
            auto texts = original;
            texts[name] = text.substr(0, cut);
            attempt(texts);
        }
        for (int round = 0; round < 40; ++round) {
            auto texts = original;
            std::string& garbled = texts[name];
            const int flips = rng.Range(1, 4);
            for (int i = 0; i < flips; ++i) {
                // The size itself is passed as the upper bound, so this relies on Range leaving
                // that bound out; the last valid index is one less.
                const auto at = static_cast<std::size_t>(rng.Range(0, static_cast<int>(garbled.size())));
                // Mostly characters that JSON gives a meaning, so that flips hit its structure
                // often, plus a control byte and 0xff, which cannot occur in valid UTF-8.
                const char pool[] = "{}[]\",:0-9.eE\x01\xff tfn";
                garbled[at] = pool[rng.Range(0, static_cast<int>(sizeof pool) - 1)];
            }
            attempt(texts);
        }
    }
    // Both counts are needed. If either stayed at 0, the loop would have tried only one of the two
    // outcomes and proved little.
    EXPECT_GT(failures, 0);
    EXPECT_GT(builds, 0); // a flip inside a text value still builds
}

} // namespace

namespace {

TEST(ConfigTables, ShippedPackageLoads) {
    // This uses the real package and not the fixture, so it also fails when shipped data and row
    // types drift apart.
    cfg::Tables tables(cfg::PackageLoader(ZARN_ASSET_DIR));
    EXPECT_EQ(tables.TbCard().Get(1001).Res(), "ailier");
    EXPECT_GE(tables.TbAccountLevelUp().DataList().size(), 100u);
    // An exact count, unlike the lower bound above it, so adding or removing a level means
    // changing this line too.
    EXPECT_EQ(tables.TbCardLevelUp().DataList().size(), 499u);
    EXPECT_NE(tables.TbMainStage().DataList().front().Wave1_Ref(), nullptr);
}

} // namespace
