/*
 * Checks the asset-name tables and their enumerations against names typed out here by hand. The
 * expected lists are turned into full strings, with a suffix where a table needs one, and gathered
 * with the real arrays into one list of cases that the table-wide tests loop over. A second group
 * expands the X-macro lists again to tie enumerator values, array positions and ToString results
 * together. The remaining tests pin single entries, the order of the JSON names, and the agreement
 * between these tables and the constants in Consts.
 */
#include "core/AssetNames.h"
#include "core/Consts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string_view>;

// Written out by hand, not from the X-macro lists, so a slip in either shows.
const Names kHeroes = {"Ailier",       "Ailisi",        "Ailuola",        "Airentuoen",     "Airenyadeng",
                       "Alading",      "Alibaba",       "Anyouling",      "Baixuegongzhu",  "Beiergongzhu",
                       "Bidepan",      "Bingxuejushou", "Bingxuenvhuang", "Bulaimeiyuedui", "Change",
                       "Doumanlaoren", "Duyanjuren",    "Feicuixianzi",   "Fengwaipo",      "Geerda"};

// Order matters as much as spelling, because the comparison goes index by index. Tip_Bg closes the
// list at index 29, which the spot checks also expect of its enumerator.
const Names kDynamicSpawn = {"BattleRoad",
                             "BattleRoom",
                             "Effect_Breathe",
                             "Effect_ShowCard_1",
                             "Effect_ShowCard_2",
                             "Effect_ShowCard_3",
                             "Equip_Select_Bar",
                             "Icon_CurLvMarker_Boss",
                             "Icon_CurLvMarker_Nor",
                             "Icon_Stage_Boss",
                             "Icon_Stage_Boss_Clear",
                             "Icon_Stage_Boss_Unclear",
                             "Icon_Stage_Nor",
                             "Icon_Stage_Nor_Clear",
                             "Icon_Stage_Nor_Unclear",
                             "ShowDamage",
                             "Slider_StatusBar",
                             "Slider_StatusBar_enemy",
                             "Slot_Card",
                             "Slot_CardHead",
                             "Slot_CardReward",
                             "Slot_Card_Growth",
                             "Slot_Character",
                             "Slot_Equip",
                             "Slot_Item",
                             "Slot_Item_Growth",
                             "Slot_Item_Reward",
                             "Slot_Item_Select",
                             "Slot_Item_Show",
                             "Tip_Bg"};

// The entry ending in " Variant" contains a blank and stands directly before the same name without
// it, at indices 20 and 21. They are two separate entries, and a later test relies on those two
// positions.
const Names kEffects = {
    "effect_ailier_atk_pre",        "effect_ailier_skill_pre",       "effect_ailisi_skill_pre",
    "effect_ailuola_atk_pre",       "effect_ailuola_skill_pre",      "effect_alading_atk_pre",
    "effect_alading_skill1_3_pre",  "effect_alading_skill_1_pre",    "effect_alading_skill_2_1_pre",
    "effect_alading_skill_2_3_pre", "effect_alading_skill_3_pre",    "effect_alibaba_attack1_pre",
    "effect_alibaba_attack2_pre",   "effect_alibaba_skill_pre",      "effect_alibaba_skill_xuli_pre",
    "effect_anyouling_attack_pre",  "effect_beiergongzhu_skill_pre", "effect_change_attack_pre",
    "effect_duwaipo_skill_pre",     "effect_geerda_attack_pre",      "effect_geerda_skill_pre Variant",
    "effect_geerda_skill_pre",      "effect_xianjing_yanwu_pre"};

// Not in plain character order: an underscore ranks below lower-case letters, so sorting would put
// card_tbcard ahead of cardbaseattr_tbcardbaseattr. Sorting this list would make the
// index-by-index comparison fail.
const Names kGenJson = {"accountlevelup_tbaccountlevelup",
                        "attribute_tbattribute",
                        "cardbaseattr_tbcardbaseattr",
                        "cardlevelup_tbcardlevelup",
                        "card_tbcard",
                        "chapterinfo_tbchapterinfo",
                        "config_tbconfig",
                        "equip_tbequip",
                        "item_tbitem",
                        "langue_tblanguage",
                        "layreward_tblayreward",
                        "mainstage_tbmainstage",
                        "monsterwave_tbmonsterwave",
                        "reward_tbreward",
                        "reward_tbrewardbox",
                        "reward_tbrewardoptional",
                        "reward_tbrewardrandbox",
                        "skilleffect_tbskilleffect",
                        "skill_tbskill",
                        "summonrate_tbsummonrate",
                        "summon_tbsummon"};

// Reads left to right, then down, so BattlePanel is index 1 and BattleWinPanel index 2. The last
// name, TowerSelectPanel, has index 20.
const Names kPanels = {"BattleLosePanel",   "BattlePanel",
                       "BattleWinPanel",    "CombatReadinessPanel",
                       "DollMachinePanel",  "GuidanceForBeginners",
                       "HeroInfoPanel",     "MainCityPanel",
                       "PopupEnsureTip",    "PopupEquipInfo",
                       "PopupEquipSelect",  "PopupItemInfo",
                       "PopupItemSelect_1", "PopupItemSelect_2",
                       "PopupLayReward",    "PopupQualityGrowth",
                       "PopupRewardInfo",   "PopupRune",
                       "PopupTip",          "SummonPanel",
                       "TowerSelectPanel"};

// Returns owning strings rather than views because the joined text exists nowhere else: "Ailier"
// with "_DollUi" becomes a new string "Ailier_DollUi". With the default empty suffix the names
// come back unchanged, in the same order.
std::vector<std::string> Strings(const Names& names, std::string_view suffix = {}) {
    std::vector<std::string> out;
    for (std::string_view n : names) {
        out.push_back(std::string(n) + std::string(suffix));
    }
    return out;
}

// Drops the array length from the type, so tables of 20, 21, 23 and 30 names fit the same
// TableCase field. Only the views are copied; the characters stay where the array's views point
// and must outlive the result.
template <std::size_t N> Names AsNames(const std::array<std::string_view, N>& arr) {
    return Names(arr.begin(), arr.end());
}

// One table under test. The length is typed in separately from both lists, so a name lost from the
// array and from the hand-written list alike still shows up as a wrong count.
struct TableCase {
    const char* table;
    Names actual;
    std::vector<std::string> expected;
    std::size_t length;
};

// Pairs each array with its expected names and length. The three hero tables share kHeroes and
// differ only in suffix, so a new hero means one new name there but three lengths to raise. The
// list is built afresh on each call, so the tests share no changeable state.
std::vector<TableCase> AllTables() {
    using namespace Ovra::Data;
    using Zarn::Data::GenJsonPathArr;
    using Zarn::Data::PanelPathArr;
    return {
        {"CharPrefabArr", AsNames(CharPrefabPathArr::CharPrefabArr), Strings(kHeroes), 20},
        {"DollUIArr", AsNames(DollUIPathArr::DollUIArr), Strings(kHeroes, "_DollUi"), 20},
        {"LiHuiArr", AsNames(LiHuiPathArr::LiHuiArr), Strings(kHeroes, "_LiHui"), 20},
        {"DynamicSpawnArr", AsNames(DynamicSpawnPathArr::DynamicSpawnArr), Strings(kDynamicSpawn), 30},
        {"effect_prefabArr", AsNames(effect_prefabPathArr::effect_prefabArr), Strings(kEffects), 23},
        {"GenJsonArr", AsNames(GenJsonPathArr::GenJsonArr), Strings(kGenJson), 21},
        {"PanelArr", AsNames(PanelPathArr::PanelArr), Strings(kPanels), 21},
    };
}

// Both sizes are asserted before the loop because it indexes the two vectors up to c.length. A
// failed ASSERT leaves the test at once, so later tables are not compared in that run, while a
// wrong name only records a failure and the loop goes on.
TEST(AssetNames, EveryTableHoldsTheListedNamesInOrder) {
    for (const TableCase& c : AllTables()) {
        // Adds the table's name to failure messages raised in this pass of the loop; the index
        // alone would not tell which table is meant.
        SCOPED_TRACE(c.table);
        ASSERT_EQ(c.expected.size(), c.length) << "the hand-written list itself is off";
        ASSERT_EQ(c.actual.size(), c.length);
        for (std::size_t i = 0; i < c.length; ++i) {
            EXPECT_EQ(c.actual[i], c.expected[i]) << "index " << i;
        }
    }
}

TEST(AssetNames, NamesAreUniqueWithinATable) {
    // The object pool keys templates by name: a repeated name would hide an asset.
    for (const TableCase& c : AllTables()) {
        // string_view compares by content, not by address, so two equal names collapse into one
        // element and the set ends up smaller than the table.
        std::set<std::string_view> seen(c.actual.begin(), c.actual.end());
        EXPECT_EQ(seen.size(), c.actual.size()) << c.table;
    }
}

// For each member of an enumeration: its value and its spelled name, taken from the same
// list that declares the member. Element `value` of the array must be that name.
template <typename Enum, std::size_t N>
void ExpectMembersMatchArray(const std::vector<std::pair<Enum, std::string_view>>& members,
                             const std::array<std::string_view, N>& arr) {
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling
    // test still goes on to its next enumeration.
    ASSERT_EQ(members.size(), N) << "enumeration and array differ in length";
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto [member, name] = members[i];
        // Enumerators must run 0, 1, 2 and so on without gaps, since their values serve directly
        // as array indices. Giving one an explicit value or reordering the array alone breaks this
        // link.
        EXPECT_EQ(static_cast<std::size_t>(member), i) << name;
        EXPECT_EQ(arr[static_cast<std::size_t>(member)], name);
        EXPECT_EQ(ToString(member), name);
    }
    // N is the first value without a name: for the 20 heroes the last valid value is 19, and 20
    // must give an empty text instead of a read past the array.
    EXPECT_EQ(ToString(static_cast<Enum>(N)), ""sv) << "one past the end names nothing";
    // Covers the other side of the range. With a signed underlying type, a check for "less than N"
    // alone would let -1 through.
    EXPECT_EQ(ToString(static_cast<Enum>(-1)), ""sv);
}

TEST(AssetNames, MemberIIsNamedAsElementI) {
    using namespace Ovra::Data;
    using namespace Zarn::Data;
// Expands to one braced pair with a trailing comma, so a whole name list becomes the contents of
// an initializer. CHAR_MEMBER(Change) yields {CharPrefabEnum::Change, "Change"}, with the text
// taken from the same token as the enumerator.
#define MEMBER(E, name) {E::name, #name},
#define CHAR_MEMBER(name) MEMBER(CharPrefabEnum, name)
// The suffix is pasted onto the enumerator and joined to the text as an adjacent literal: Bidepan
// gives DollUIEnum::Bidepan_DollUi and "Bidepan_DollUi".
#define DOLL_MEMBER(name) {DollUIEnum::name##_DollUi, #name "_DollUi"},
#define LIHUI_MEMBER(name) {LiHuiEnum::name##_LiHui, #name "_LiHui"},
#define SPAWN_MEMBER(name) MEMBER(DynamicSpawnEnum, name)
#define JSON_MEMBER(name) MEMBER(GenJsonEnum, name)
#define PANEL_MEMBER(name) MEMBER(PanelEnum, name)
    // The same hero list is expanded three times with different macros, which holds the three hero
    // enumerations to one order. The effects table has no call here; its name with a blank could
    // not be written as an identifier.
    ExpectMembersMatchArray<CharPrefabEnum>({ZARN_HERO_NAMES(CHAR_MEMBER)}, CharPrefabPathArr::CharPrefabArr);
    ExpectMembersMatchArray<DollUIEnum>({ZARN_HERO_NAMES(DOLL_MEMBER)}, DollUIPathArr::DollUIArr);
    ExpectMembersMatchArray<LiHuiEnum>({ZARN_HERO_NAMES(LIHUI_MEMBER)}, LiHuiPathArr::LiHuiArr);
    ExpectMembersMatchArray<DynamicSpawnEnum>({ZARN_DYNAMIC_SPAWN_NAMES(SPAWN_MEMBER)},
                                              DynamicSpawnPathArr::DynamicSpawnArr);
    ExpectMembersMatchArray<GenJsonEnum>({ZARN_GEN_JSON_NAMES(JSON_MEMBER)}, GenJsonPathArr::GenJsonArr);
    ExpectMembersMatchArray<PanelEnum>({ZARN_PANEL_NAMES(PANEL_MEMBER)}, PanelPathArr::PanelArr);
#undef PANEL_MEMBER
#undef JSON_MEMBER
#undef SPAWN_MEMBER
#undef LIHUI_MEMBER
#undef DOLL_MEMBER
#undef CHAR_MEMBER
#undef MEMBER
}

// Fixes a few values as plain literals, independent of the macro lists. The last enumerators are
// useful here: Geerda must be 19 in a list of 20, so an insertion or removal anywhere before it
// shifts the value and fails.
TEST(AssetNames, SpotChecksByMember) {
    using namespace Ovra::Data;
    using namespace Zarn::Data;
    // The class-scoped spelling names the same enumeration.
    static_assert(std::is_same_v<CharPrefabPathArr::CharPrefabEnum, CharPrefabEnum>);
    EXPECT_EQ(CharPrefabPathArr::CharPrefabArr[static_cast<int>(CharPrefabEnum::Change)], "Change"sv);
    EXPECT_EQ(static_cast<int>(CharPrefabEnum::Geerda), 19);
    EXPECT_EQ(ToString(DollUIEnum::Bidepan_DollUi), "Bidepan_DollUi"sv);
    EXPECT_EQ(ToString(LiHuiEnum::Ailier_LiHui), "Ailier_LiHui"sv);
    EXPECT_EQ(static_cast<int>(DynamicSpawnEnum::Tip_Bg), 29);
    EXPECT_EQ(ToString(DynamicSpawnEnum::Slider_StatusBar_enemy), "Slider_StatusBar_enemy"sv);
    EXPECT_EQ(static_cast<int>(GenJsonEnum::summon_tbsummon), 20);
    EXPECT_EQ(static_cast<int>(PanelEnum::TowerSelectPanel), 20);
    EXPECT_EQ(ToString(PanelEnum::PopupItemSelect_2), "PopupItemSelect_2"sv);
}

TEST(AssetNames, GenJsonOrderIsTheLoadingOrderNotTheTableOrder) {
    const auto& arr = Zarn::Data::GenJsonPathArr::GenJsonArr;
    // Gives the position of a name, or arr.size(), here 21, when the name is absent, because find
    // then returns end().
    auto indexOf = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(arr.begin(), arr.end(), name) - arr.begin());
    };
    ASSERT_EQ(arr.size(), 21u);
    // The longer name comes first in both pairs: skilleffect at 17 before skill at 18, and
    // summonrate at 19 before summon at 20.
    EXPECT_LT(indexOf("skilleffect_tbskilleffect"), indexOf("skill_tbskill"));
    EXPECT_LT(indexOf("summonrate_tbsummonrate"), indexOf("summon_tbsummon"));
    EXPECT_EQ(arr.front(), "accountlevelup_tbaccountlevelup"sv);
    EXPECT_EQ(arr.back(), "summon_tbsummon"sv);
    // The language table is found by its own constant.
    EXPECT_LT(indexOf(Zarn::Data::Consts::LANGUAGE_CFG), arr.size());
}

// The shorter name is a prefix of the longer one, so cutting the text at the blank would leave two
// equal entries. Both positions are checked to show that they stay distinct.
TEST(AssetNames, EffectNameWithBlankIsKeptWhole) {
    const auto& arr = Ovra::Data::effect_prefabPathArr::effect_prefabArr;
    EXPECT_EQ(arr[20], "effect_geerda_skill_pre Variant"sv);
    EXPECT_EQ(arr[21], "effect_geerda_skill_pre"sv);
}

TEST(AssetNames, HeroAssetNamesUseTheConstSuffixes) {
    using namespace Ovra::Data;
    using Zarn::Data::Consts;
    // Index i must mean the same hero in all three arrays. The expected text is built from the
    // Consts suffixes, not from literals, so changing a suffix there without changing the tables
    // fails here.
    for (std::size_t i = 0; i < CharPrefabPathArr::Count; ++i) {
        const std::string hero(CharPrefabPathArr::CharPrefabArr[i]);
        EXPECT_EQ(DollUIPathArr::DollUIArr[i], hero + std::string(Consts::CharaUiSuffix));
        EXPECT_EQ(LiHuiPathArr::LiHuiArr[i], hero + std::string(Consts::CharLiHuiSuffix));
    }
}

// Checks one direction only: each constant listed must occur in the table, but a table entry
// without a constant does not fail. A new pooled constant is covered only once it is added to this
// list.
TEST(AssetNames, PooledPieceConstantsAreDynamicSpawnEntries) {
    using Zarn::Data::Consts;
    const auto& arr = Ovra::Data::DynamicSpawnPathArr::DynamicSpawnArr;
    const std::string_view pieces[] = {Consts::SLOT_CARD,
                                       Consts::SLOT_CARD_HEAD,
                                       Consts::SLOT_CARD_REWARD,
                                       Consts::SLOT_CARD_GROWTH,
                                       Consts::SLOT_CHARACTER,
                                       Consts::SLOT_ITEM,
                                       Consts::SLOT_ITEM_SHOW,
                                       Consts::SLOT_ITEM_REWARD,
                                       Consts::SLOT_ITEM_SELECT,
                                       Consts::SLOT_ITEM_GROWTH,
                                       Consts::SLOT_EQUIP,
                                       Consts::EQUIP_BAR,
                                       Consts::TIP_BG,
                                       Consts::IconStageNor,
                                       Consts::IconStageBoss,
                                       Consts::IconStageNorUnclear,
                                       Consts::IconStageBossUnclear,
                                       Consts::IconStageNorClear,
                                       Consts::IconStageBossClear,
                                       Consts::IconCurLvMkNor,
                                       Consts::IconCurLvMkBoss,
                                       Consts::BattleRoom,
                                       Consts::BattleRoad,
                                       Consts::ShowDamage,
                                       Consts::S_StatusBar,
                                       Consts::S_StatusBar_Enemy};
    for (std::string_view piece : pieces) {
        EXPECT_NE(std::find(arr.begin(), arr.end(), piece), arr.end()) << piece;
    }
    // The constant holds just the prefix, and the number is appended to it: 1 must produce the
    // table's Effect_ShowCard_1. The table ends this series at 3, hence the bound.
    for (int i = 1; i <= 3; ++i) {
        const std::string effect = std::string(Consts::EffShowCardPref) + std::to_string(i);
        EXPECT_NE(std::find(arr.begin(), arr.end(), effect), arr.end()) << effect;
    }
}

} // namespace
