/*
 * Checks that ToString gives the expected name for hand-listed integer values of the enums, and an
 * empty string for listed integers that match no member. ExpectNames casts each int to the enum,
 * so renumbering or renaming a listed member breaks a case even when the rest of the program still
 * compiles. The last test fixes int as the underlying type of three enums, because saved or
 * configured numbers and the casts used here rely on a fixed integer range.
 */
#include "core/Enums.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Zarn::Data;
using namespace std::string_view_literals;

// (value, name) pairs written out by hand; ToString of each value must give the name.
template <typename Enum> void ExpectNames(const std::vector<std::pair<int, std::string_view>>& members) {
    for (const auto& [value, name] : members) {
        // The number is added to the failure text because the compared names alone would not tell
        // which pair of the table broke, above all when the result is empty.
        EXPECT_EQ(ToString(static_cast<Enum>(value)), name) << value;
    }
}

TEST(Enums, LanguageNamesAsTheSwitchLogsThem) {
    EXPECT_EQ(ToString(LangType::Chinese), "Chinese"sv);
    EXPECT_EQ(ToString(LangType::English), "English"sv);
    EXPECT_EQ(ToString(LangType::Thailand), "Thailand"sv);
    EXPECT_EQ("turn to " + std::string(ToString(LangType::English)), "turn to English");
    // The language button cycles by index 0..2.
    EXPECT_EQ(static_cast<LangType>(1), LangType::English);
    EXPECT_EQ(static_cast<LangType>(2), LangType::Thailand);
    // 3 and -1 lie just outside the range 0..2, and both give an empty name.
    EXPECT_EQ(ToString(static_cast<LangType>(3)), ""sv);
    EXPECT_EQ(ToString(static_cast<LangType>(-1)), ""sv);
}

TEST(Enums, MembersHaveTheirValues) {
    ExpectNames<CampType>({{0, "Companion"}, {1, "Enemy"}});
    ExpectNames<RangeType>({{0, "Melee"}, {1, "Range"}});
    ExpectNames<CharState>({{0, "Enter"},
                            {1, "Search"},
                            {2, "Idle"},
                            {3, "Attack"},
                            {4, "Skill"},
                            {5, "UniqueSkill"},
                            {6, "Hit"},
                            {7, "Out"},
                            {8, "LayRun"},
                            {9, "LaySearch"},
                            {10, ""}});
    ExpectNames<WaveState>({{0, "Ready"}, {1, "Start"}, {2, "End"}});
    ExpectNames<BattleType>({{0, "Normal"}, {1, "Lay"}});
    ExpectNames<DmgType>({{0, "Normal"}, {1, "Critical"}, {2, "Healing"}});
    ExpectNames<UIType>(
        {{0, "CityUI"}, {1, "FieldUI"}, {2, "LevelSelectUI"}, {3, "HeroUI"}, {4, "KnapsackUI"}});
    ExpectNames<PanelType>({{0, "Bg"}, {1, "Common"}, {2, "PopUI"}});
    ExpectNames<InfoType>({{0, "Normal"}, {1, "SetNum"}, {2, "Select"}});
    // Qualities start at 1.
    ExpectNames<EQuality>({{0, ""}, {1, "WHITE"}, {2, "BLUE"}, {3, "PURPLE"}, {4, "RED"}, {5, ""}});
    ExpectNames<AniEvtType>({{0, "Effect"}, {1, ""}});
    ExpectNames<FileType>(
        {{0, "None"}, {1, "Text"}, {2, "Texture"}, {3, "Video"}, {4, "Music"}, {5, "Prefab"}, {6, ""}});
    // The values are bit flags: 1 and 2 combine into READ_WRITE as 3, and 0 has no name.
    ExpectNames<cfg::AccessFlag>(
        {{1, "WRITE"}, {2, "READ"}, {3, "READ_WRITE"}, {4, "TRUNCATE"}, {8, "NEW"}, {0, ""}});
}

TEST(Enums, BackedByInt) {
    // The type checks stop the build instead of failing at run time.
    static_assert(std::is_same_v<std::underlying_type_t<CharState>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<EQuality>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<cfg::AccessFlag>, int>);
    EXPECT_EQ(static_cast<int>(cfg::AccessFlag::READ_WRITE),
              static_cast<int>(cfg::AccessFlag::WRITE) | static_cast<int>(cfg::AccessFlag::READ));
}

} // namespace
