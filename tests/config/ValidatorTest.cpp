// The validator's rules on the shipped package and on copies of it broken one way each.
#include "config/Validator.h"
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using nlohmann::json;

const std::filesystem::path kPackage = ZARN_ASSET_DIR;

// Animation lengths from the package's skeleton files, as zarn-validate reads them.
cfg::AnimationDurations SkeletonDurations() {
    // Maps a character's name to its animations and their lengths. The names must match the keys
    // of the skill events, or an event finds no length to be compared with.
    cfg::AnimationDurations out;
    for (const auto& entry : std::filesystem::directory_iterator(kPackage / "AssetRaw/Actor/Skeleton")) {
        // Only the last extension is dropped, so the suffix that marks a skeleton is still part of
        // the stem for the check below.
        const std::string stem = entry.path().stem().string();
        const auto data = Engine::SkeletonData::Load(entry.path());
        // A file that does not load gives an empty result and is passed over, as is one with
        // another suffix. Neither stops the scan.
        if (data && stem.ends_with("_Skeleton")) {
            for (const auto& a : data->Animations()) {
                // 9 is the length of "_Skeleton". "Ailier_Skeleton" has 15 characters, so the
                // first 6 remain and the key is "Ailier".
                out[stem.substr(0, stem.size() - 9)][a.name] = a.duration;
            }
        }
    }
    return out;
}

// The shipped package as parsed JSON, so a test can break one thing and validate the result.
struct Package {
    // Keyed by asset name, with an array of row objects as each value. The rows stay plain JSON,
    // so a test can store values in them that a built table, being read-only to its users, would
    // not let it set.
    std::map<std::string, json> tables;
    json skillEvents;
    cfg::AnimationDurations durations;

    // Every Package reads the files again, so a change made in one test cannot reach the next.
    Package() {
        const cfg::Loader loader = cfg::PackageLoader(kPackage);
        for (std::string_view name : cfg::Tables::kBuildOrder) {
            tables[std::string(name)] = json::parse(loader(name));
        }
        // The skill events come from the same loader but are not among the names in the build
        // order, so they have to be asked for separately.
        skillEvents = json::parse(loader("allSkillData"));
        durations = SkeletonDurations();
    }

    // The document's text as validated: skillEvents, unless a test sets it directly.
    std::optional<std::string> skillEventsText;

    // Turns the edited JSON back into text and sends it through the normal loading, so the rules
    // see exactly what the game's tables would hold. An edit that a table refuses therefore throws
    // ConfigError from here and never becomes a violation; cases have to keep types and keys
    // valid.
    cfg::ValidationReport Validate() const {
        std::map<std::string, std::string> texts;
        for (const auto& [name, value] : tables) {
            texts[name] = value.dump();
        }
        const cfg::Tables built([&](std::string_view name) { return texts.at(std::string(name)); });
        // ReadSkillEvents does not throw on unreadable text; its result carries the error into the
        // validation. Passing the lengths is what lets event times be compared with the
        // animations.
        return cfg::Validate(built, cfg::ReadSkillEvents(skillEventsText.value_or(skillEvents.dump())),
                             &durations);
    }

    // The first row of `table` whose `key` equals `value`.
    json& Row(const std::string& table, const std::string& key, const json& value) {
        // Returns a reference into the package, so assigning through it edits the table in place.
        // Adding or erasing rows in the same table can invalidate it, so use it at once.
        for (json& row : tables.at(table)) {
            if (row.at(key) == value) {
                return row;
            }
        }
        // Throwing makes a case fail loudly when its row has left the shipped data. Returning some
        // default would let the case break nothing.
        throw std::runtime_error("no such row in " + table);
    }
};

bool Reports(const cfg::ValidationReport& report, const std::string& table, const std::string& row,
             const std::string& field, const std::string& messagePart) {
    // Table, row and field have to match exactly, and only the message may match in part. An empty
    // row or field thus matches only violations that leave it empty, which is how faults of a
    // whole table are reported.
    for (const auto& v : report.violations) {
        if (v.table == table && v.row == row && v.field == field &&
            v.message.find(messagePart) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string AllViolations(const cfg::ValidationReport& report) {
    std::string text;
    // One violation per line, meant to be streamed into a failed check, so that an unexpected
    // result explains itself.
    for (const auto& v : report.violations) {
        text += v.ToString() + "\n";
    }
    return text;
}

TEST(ConfigValidator, ShippedPackageIsValid) {
    const Package package;
    const auto report = package.Validate();
    EXPECT_TRUE(report.Passed()) << AllViolations(report);
    // A rule that visits nothing finds nothing wrong. The lower bound shows that references really
    // were followed.
    EXPECT_GT(report.referencesChecked, 1000);
    EXPECT_TRUE(report.durationsChecked);
    EXPECT_EQ(report.RulesPassed(), static_cast<int>(report.rules.size()));
    // A floor and not an exact number: new rules may be added freely, but losing some of them is
    // noticed.
    EXPECT_GE(report.rules.size(), 19u);
}

// One edit to a valid package and the violation it must cause. The row is written the way the
// report prints it, such as "id 1001", and stays empty when the fault belongs to no single row.
struct BreakCase {
    const char* name;
    std::function<void(Package&)> breakIt;
    std::string table, row, field, message;
};

class ConfigValidatorBroken : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ConfigValidatorBroken, ReportsTableRowAndField) {
    Package package;
    // The edit works on a package that was valid until now, so a failed validation can be put down
    // to this one change.
    GetParam().breakIt(package);
    const auto report = package.Validate();
    EXPECT_FALSE(report.Passed());
    // Only the expected violation has to be present; others may come with it, because one edit can
    // break several rules.
    EXPECT_TRUE(Reports(report, GetParam().table, GetParam().row, GetParam().field, GetParam().message))
        << AllViolations(report);
}

// Removes the first matching row only. Looking for the row with a predicate allows conditions on
// two fields, which Row cannot express.
void EraseRow(Package& p, const std::string& table, const std::function<bool(const json&)>& match) {
    json& rows = p.tables.at(table);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // The predicates use [] on a const object, which in nlohmann::json requires the key to
        // exist. They may only name fields that every row of the table has.
        if (match(*it)) {
            // Erasing invalidates the iterator, so the function has to return here and must not go
            // on with the loop.
            rows.erase(it);
            return;
        }
    }
    throw std::runtime_error("nothing erased from " + table);
}

INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, ConfigValidatorBroken,
    ::testing::Values(
        BreakCase{"MissingBaseRow",
                  [](Package& p) {
                      EraseRow(p, "cardbaseattr_tbcardbaseattr",
                               [](const json& r) { return r["quality"] == 3 && r["level"] == 137; });
                  },
                  "cardbaseattr_tbcardbaseattr", "", "quality, level", "no row for quality 3, level 137"},
        BreakCase{"DanglingBoxId", [](Package& p) { p.Row("reward_tbreward", "id", 1001)["itembox2"] = 999; },
                  "reward_tbreward", "id 1001", "itembox2", "no reward box 999"},
        BreakCase{"DanglingIdleBox",
                  [](Package& p) { p.Row("layreward_tblayreward", "id", 11005)["box3"] = 998; },
                  "layreward_tblayreward", "id 11005", "box3", "no reward box 998"},
        BreakCase{"UnequalBoxLists",
                  [](Package& p) { p.Row("reward_tbrewardbox", "id", 101)["itemnum"].erase(0); },
                  "reward_tbrewardbox", "id 101", "itemnum", "2 entries where itemid has 3"},
        BreakCase{"UnequalPoolLists",
                  [](Package& p) { p.Row("summonrate_tbsummonrate", "id", 2)["Weighted"].push_back(5); },
                  "summonrate_tbsummonrate", "id 2", "Weighted", "entries where cardid has"},
        BreakCase{"ZeroWeight", [](Package& p) { p.Row("reward_tbrewardbox", "id", 201)["weight"][1] = 0; },
                  "reward_tbrewardbox", "id 201", "weight[1]", "not positive"},
        BreakCase{"BoxEntryGivesNothing",
                  [](Package& p) { p.Row("reward_tbrewardbox", "id", 102)["itemid"][0] = 100000; },
                  "reward_tbrewardbox", "id 102", "itemid[0]", "gives nothing"},
        BreakCase{"DebrisNamesNoHero",
                  [](Package& p) { p.Row("reward_tbrewardoptional", "id", 3000006)["itemid"][0] = 1099; },
                  "reward_tbrewardoptional", "id 3000006", "itemid[0]", "no card 1099"},
        BreakCase{
            "MissingHero",
            [](Package& p) { EraseRow(p, "card_tbcard", [](const json& r) { return r["id"] == 1007; }); },
            "card_tbcard", "id 1007", "", "no hero card for Alibaba"},
        BreakCase{"HeroResWrong", [](Package& p) { p.Row("card_tbcard", "id", 1003)["res"] = "ailier"; },
                  "card_tbcard", "id 1003", "res", "hero Ailuola in lower case"},
        BreakCase{"EvolutionRowLost",
                  [](Package& p) { p.Row("cardlevelup_tbcardlevelup", "id", 200)["card2"] = 0; },
                  "cardlevelup_tbcardlevelup", "level 200 (id 200)", "card2", "evolution"},
        BreakCase{"PercentAttributeTypeOne",
                  [](Package& p) { p.Row("attribute_tbattribute", "id", 121)["type"] = 1; },
                  "attribute_tbattribute", "id 121", "type", "ten-thousandths"},
        BreakCase{
            "FirstRunItemMissing",
            [](Package& p) { EraseRow(p, "item_tbitem", [](const json& r) { return r["id"] == 4000005; }); },
            "item_tbitem", "id 4000005", "", "missing"},
        BreakCase{"EquipmentSlotUncovered",
                  [](Package& p) {
                      for (json& row : p.tables.at("equip_tbequip")) {
                          if (row["position"] == 3 && row["career"] == 2) {
                              row["career"] = 1;
                          }
                      }
                  },
                  "equip_tbequip", "", "position, career", "position 3 and career 2"},
        BreakCase{"StageIdGap", [](Package& p) { p.Row("mainstage_tbmainstage", "id", 1200)["id"] = 1201; },
                  "mainstage_tbmainstage", "id 1201", "id", "consecutive"},
        BreakCase{"ChapterWithoutBoss",
                  [](Package& p) { p.Row("mainstage_tbmainstage", "id", 1020)["stagetype"] = 1; },
                  "mainstage_tbmainstage", "id 1020", "stagetype", "boss"},
        BreakCase{"IdleRowMissing",
                  [](Package& p) {
                      EraseRow(p, "layreward_tblayreward", [](const json& r) { return r["id"] == 11012; });
                  },
                  "layreward_tblayreward", "id 11012", "", "stage 1012 has no idle reward row"},
        BreakCase{"RateAboveAlways",
                  [](Package& p) { p.Row("reward_tbreward", "id", 1002)["rate1"] = 10001; },
                  "reward_tbreward", "id 1002", "rate1", "not 0 to 10000"},
        BreakCase{"SummonThreePrices",
                  [](Package& p) {
                      json& row = p.Row("summon_tbsummon", "id", 2);
                      row["cost1"].push_back(row["cost1"][0]);
                  },
                  "summon_tbsummon", "id 2", "cost1", "one or two entries"},
        BreakCase{"LanguageKeyMissing",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage",
                               [](const json& r) { return r["key"] == "k_tip_developing"; });
                  },
                  "langue_tblanguage", "key \"k_tip_developing\"", "", "missing"},
        BreakCase{"EquipmentNameWithoutKey",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_equip_532100"; });
                  },
                  "equip_tbequip", "id 532100", "name", "no language key \"k_equip_532100\""},
        BreakCase{"ItemDescriptionWithoutKey",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_itemdesc_3000003"; });
                  },
                  "item_tbitem", "id 3000003", "desc", "no language key \"k_itemdesc_3000003\""},
        BreakCase{"EquipmentDescriptionWithoutKey",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_equipdesc_101100"; });
                  },
                  "equip_tbequip", "id 101100", "desc", "no language key \"k_equipdesc_101100\""},
        BreakCase{"ChapterNameKeyMissing",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_chapter_20"; });
                  },
                  "chapterinfo_tbchapterinfo", "id 20", "name", "no language key \"k_chapter_20\""},
        BreakCase{"AttributeNameWithoutKey",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_attr_121"; });
                  },
                  "attribute_tbattribute", "id 121", "name", "no language key \"k_attr_121\""},
        BreakCase{"CareerNameKeyMissing",
                  [](Package& p) {
                      EraseRow(p, "langue_tblanguage", [](const json& r) { return r["key"] == "k_career_5"; });
                  },
                  "langue_tblanguage", "key \"k_career_5\"", "", "missing"},
        BreakCase{"ThaiTextEmpty",
                  [](Package& p) { p.Row("langue_tblanguage", "key", "k_btn_claim")["thailand"] = ""; },
                  "langue_tblanguage", "key \"k_btn_claim\"", "thailand", "empty"},
        BreakCase{"DebrisCostNotANumber",
                  [](Package& p) { p.Row("config_tbconfig", "id", 100008)["config"] = "fifty"; },
                  "config_tbconfig", "id 100008", "config", "not a positive whole number"},
        BreakCase{"DebrisOfGreenHeroes",
                  [](Package& p) { p.Row("reward_tbrewardoptional", "id", 3000003)["itemid"][0] = 1002; },
                  "item_tbitem", "id 3000003", "optionid", "cannot be exchanged"},
        // Balance: the stage curve, the summon odds, equipment the battle feels.
        BreakCase{"LastStageBeyondTheLevelCap",
                  [](Package& p) {
                      // Heroes a tenth as strong: at the cap they no longer outgrow the last stage.
                      for (json& card : p.tables.at("card_tbcard")) {
                          if (card["id"].get<int>() < 2000) {
                              card["atk"] = card["atk"].get<int>() / 10;
                              card["hp"] = card["hp"].get<int>() / 10;
                          }
                      }
                  },
                  "mainstage_tbmainstage", "id 1200", "wave1", "the strongest team at the level cap"},
        BreakCase{"StageWall",
                  [](Package& p) { p.Row("mainstage_tbmainstage", "id", 1005)["wave2"] = 10401; },
                  "mainstage_tbmainstage", "id 1005", "wave1", "a wall"},
        BreakCase{"StageNotRising",
                  [](Package& p) {
                      for (const char* k : {"wave1", "wave2", "wave3"}) {
                          p.Row("mainstage_tbmainstage", "id", 1007)[k] =
                              p.Row("mainstage_tbmainstage", "id", 1006)[k];
                      }
                  },
                  "mainstage_tbmainstage", "id 1007", "wave1", "not above the stage before"},
        BreakCase{"BestQualityTooOften",
                  [](Package& p) { p.Row("summonrate_tbsummonrate", "id", 1)["Weighted"][3] = 5000; },
                  "summonrate_tbsummonrate", "id 1", "Weighted", "outside 1-5%"},
        BreakCase{"EquipmentOnlyDefence",
                  [](Package& p) {
                      json& row = p.Row("equip_tbequip", "id", 101100);
                      for (int k = 1; k <= 4; ++k) {
                          row["attr" + std::to_string(k)] = k == 1 ? 102 : 0;
                          row["attrnum" + std::to_string(k)] = k == 1 ? 50 : 0;
                      }
                  },
                  "equip_tbequip", "id 101100", "attr1", "neither attack nor hit points"},
        BreakCase{"EquipmentQualityNeverDrops",
                  [](Package& p) {
                      // The equipment boxes of chapters 6 to 20 drop quality 4.
                      for (int box = 306; box <= 320; ++box) {
                          for (json& id : p.Row("reward_tbrewardbox", "id", box)["itemid"]) {
                              id = 101100;
                          }
                      }
                  },
                  "equip_tbequip", "", "quality", "no reward box drops equipment of quality 4"},
        // The campaign's aims: better equipment to the end, a use for every drop, prices that
        // compound more slowly than the attributes.
        BreakCase{"LastChapterDropsOldEquipment",
                  [](Package& p) {
                      for (json& id : p.Row("reward_tbrewardbox", "id", 320)["itemid"]) {
                          id = 101100;
                      }
                  },
                  "reward_tbrewardbox", "chapter 20", "itemid", "below chapter 19's"},
        BreakCase{"BestEquipmentNeverDrops",
                  [](Package& p) {
                      json row = p.Row("equip_tbequip", "id", 101100);
                      row["id"] = 999900;
                      row["quality"] = 11;
                      p.tables.at("equip_tbequip").push_back(row);
                  },
                  "reward_tbrewardbox", "chapter 20", "itemid", "not the table's best 11"},
        BreakCase{"DropWithoutUse",
                  [](Package& p) { p.Row("reward_tbrewardbox", "id", 201)["itemid"][0] = 1000003; },
                  "reward_tbrewardbox", "id 201", "itemid", "gives item 1000003, which has no use"},
        BreakCase{"ExperienceInABag",
                  [](Package& p) { p.Row("reward_tbrewardoptional", "id", 4000005)["itemid"][1] = 1000003; },
                  "reward_tbrewardoptional", "id 4000005", "itemid", "gives item 1000003, which has no use"},
        BreakCase{"SpecialTicketInABag",
                  [](Package& p) { p.Row("reward_tbrewardoptional", "id", 4000005)["itemid"][1] = 2020004; },
                  "reward_tbrewardoptional", "id 4000005", "itemid", "gives item 2020004, which has no use"},
        // A price spends only in a pool the summon screen offers: row 5 is never offered.
        BreakCase{"TicketOfAPoolNotOffered",
                  [](Package& p) {
                      json row = p.Row("summon_tbsummon", "id", 1);
                      row["id"] = 5;
                      row["cost1"] = json::array({{{"id", 2020004}, {"num", 1}}});
                      p.tables.at("summon_tbsummon").push_back(row);
                      p.Row("reward_tbrewardbox", "id", 201)["itemid"][0] = 2020004;
                  },
                  "reward_tbrewardbox", "id 201", "itemid", "gives item 2020004, which has no use"},
        BreakCase{"LevelPriceOutgrowsAttributes",
                  [](Package& p) {
                      json& row = p.Row("cardlevelup_tbcardlevelup", "id", 401);
                      row["gold"] = row["gold"].get<int>() * 2;
                  },
                  "cardlevelup_tbcardlevelup", "level 401 (id 401)", "gold", "grows faster than the attributes"},
        BreakCase{"SummonFallbackNotACurrency",
                  [](Package& p) { p.Row("summon_tbsummon", "id", 1)["cost1"][0]["id"] = 2020002; },
                  "summon_tbsummon", "id 1", "cost1[0].id", "stock currency"},
        BreakCase{"EventAfterAnimationEnd",
                  [](Package& p) { p.skillEvents["Ailisi"]["AniEvtArr"]["attack1"][0]["timeStamp"] = 90000; },
                  "allSkillData", "Ailisi", "attack1[0]", "outside the animation"},
        BreakCase{
            "EventNamesUnknownEffect",
            [](Package& p) { p.skillEvents["Geerda"]["AniEvtArr"]["skill1"][1]["evtId"] = "effect_nothing"; },
            "allSkillData", "Geerda", "skill1[1]", "not an effect asset"},
        BreakCase{"HeroWithoutEvents", [](Package& p) { p.skillEvents.erase("Change"); }, "allSkillData",
                  "Change", "", "no skill events"},
        // References the schema names, each reported with its path.
        BreakCase{"DanglingWave", [](Package& p) { p.Row("mainstage_tbmainstage", "id", 1004)["wave3"] = 77; },
                  "mainstage_tbmainstage", "id 1004", "wave3", "no monster wave 77"},
        BreakCase{"DanglingPrice",
                  [](Package& p) { p.Row("summon_tbsummon", "id", 1)["cost10"][1]["id"] = 4242; },
                  "summon_tbsummon", "id 1", "cost10[1].id", "no item 4242"},
        BreakCase{"DanglingPoolCard",
                  [](Package& p) { p.Row("summonrate_tbsummonrate", "id", 3)["cardid"][2] = 1999; },
                  "summonrate_tbsummonrate", "id 3", "cardid[2]", "no card 1999"},
        BreakCase{"DanglingMonster",
                  [](Package& p) { p.Row("monsterwave_tbmonsterwave", "waveid", 10011)["monsterid3"] = 2999; },
                  "monsterwave_tbmonsterwave", "waveid 10011", "monsterid3", "no card 2999"},
        BreakCase{"DanglingSkillLevel", [](Package& p) { p.Row("skill_tbskill", "id", 101)["lv4"] = 5; },
                  "skill_tbskill", "id 101", "lv4", "no skill effect 5"},
        BreakCase{"ChanceWithoutBox",
                  [](Package& p) {
                      json& row = p.Row("reward_tbreward", "id", 1003);
                      row["itembox5"] = 0;
                      row["rate5"] = 500;
                      row["boxnum5"] = 1;
                  },
                  "reward_tbreward", "id 1003", "itembox5", "no box to draw from"},
        // Extreme values that the tables accept: the rules report them and their arithmetic holds.
        BreakCase{"QualityAtIntMax",
                  [](Package& p) { p.Row("card_tbcard", "id", 1002)["quality"] = 2147483647; },
                  "card_tbcard", "id 1002", "quality", "initial quality 2147483647 is not 1, 2 or 3"},
        BreakCase{"StageIdAtIntMax",
                  [](Package& p) { p.Row("mainstage_tbmainstage", "id", 1060)["id"] = 2147483647; },
                  "layreward_tblayreward", "id 2147493647", "", "stage 2147483647 has no idle reward row"}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

// An animation of 666660 s holds events up to the largest time stamp: 64-bit arithmetic, no overflow.
TEST(ConfigValidator, LongAnimationsHoldTheLargestTimeStamp) {
    // Length and time stamp have to be raised together, since the largest stamp lies far outside
    // the shipped animation. The lengths are reached with at(), which throws when the name is
    // unknown and so cannot add an entry that nothing reads.
    Package package;
    package.durations.at("Ailier").at("attack1") = 666660.0;
    package.skillEvents["Ailier"]["AniEvtArr"]["attack1"][0]["timeStamp"] = 2147483647;
    const auto report = package.Validate();
    EXPECT_TRUE(report.Passed()) << AllViolations(report);
}

// What the game would drop with a warning is one violation with the same text; the other rules still run.
TEST(ConfigValidator, UnreadableSkillEventsAreAViolationWithTheReadersMessage) {
    Package package;
    std::string text = package.skillEvents.dump();
    // Replaces the 12 characters of the first "timeStamp": and moves its old number to the unknown
    // key "x", so the text stays valid JSON and only the type is wrong. Dumping sorts the keys,
    // which is why the first match belongs to "Ailier" and "attack1".
    text.replace(text.find("\"timeStamp\":"), 12, "\"timeStamp\":\"late\",\"x\":");
    package.skillEventsText = text;
    const auto report = package.Validate();
    // An ASSERT, because the checks below read element 0. Exactly one violation also shows that
    // the rule does not add a second complaint per hero when the whole document is unreadable.
    ASSERT_EQ(report.violations.size(), 1u) << AllViolations(report);
    EXPECT_EQ(report.violations[0].table, "allSkillData");
    EXPECT_EQ(report.violations[0].message,
              R"(allSkillData: "Ailier": key "AniEvtArr": "attack1": element 0: key "timeStamp": )"
              "expected a number, found a string");
    // One rule fails and all others pass, so passed rules plus one gives the total.
    EXPECT_EQ(report.RulesPassed() + 1, static_cast<int>(report.rules.size()));
}

TEST(ConfigValidator, RowCountsFollowBuildOrder) {
    const cfg::Tables tables(cfg::PackageLoader(kPackage));
    const auto counts = cfg::RowCounts(tables);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(counts.size(), cfg::Tables::kBuildOrder.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].first, cfg::Tables::kBuildOrder[i]);
    }
    // Index 4 is a place in the build order, so moving tables around in that order means changing
    // this number too.
    EXPECT_EQ(counts[4].second, 499u); // card level-ups
}

TEST(ConfigValidator, MalformedSkillEventsNameThePath) {
    try {
        // The event also lacks "evtId", but "timeStamp" is read first and gives the message. The
        // path names the hero, the animation and the element, each found by its own key or index.
        cfg::ParseSkillEvents(
            R"({"Ailier":{"charaNam":"Ailier","AniEvtArr":{"attack1":[{"timeStamp":"x"}]}}})");
        FAIL() << "expected a ConfigError";
    } catch (const cfg::ConfigError& error) {
        EXPECT_STREQ(error.what(),
                     R"(allSkillData: "Ailier": key "AniEvtArr": "attack1": element 0: key "timeStamp": )"
                     "expected a number, found a string");
    }
    // Text that is cut off must raise the same exception type as a wrong field, so a caller needs
    // only one handler.
    EXPECT_THROW(cfg::ParseSkillEvents("{\"Ailier\":"), cfg::ConfigError);
    const auto doc = cfg::ParseSkillEvents(
        R"({"A":{"charaNam":"A","AniEvtArr":{"attack1":[{"timeStamp":5,"evtId":null}]}}})");
    // A null effect id is accepted and read as an empty string, so code using the events tests for
    // emptiness and has no null to handle.
    EXPECT_EQ(doc.at("A").AniEvtArr.at("attack1").at(0).evtId, "");
}

} // namespace
