// Asset-name tables: each pairs an enumeration with an array of asset names, element i being the
// name of member i. Both come from one X-macro list so they cannot drift apart; ToString(e) is
// the asset name of e. The arrays are iterated in index order at start-up to preload assets.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// clang-format off
// The 20 heroes; their actor, doll and portrait assets are named after them.
#define ZARN_HERO_NAMES(X) \
    X(Ailier) X(Ailisi) X(Ailuola) X(Airentuoen) X(Airenyadeng) X(Alading) X(Alibaba) X(Anyouling) \
    X(Baixuegongzhu) X(Beiergongzhu) X(Bidepan) X(Bingxuejushou) X(Bingxuenvhuang) \
    X(Bulaimeiyuedui) X(Change) X(Doumanlaoren) X(Duyanjuren) X(Feicuixianzi) X(Fengwaipo) X(Geerda)

// Pooled scene and UI pieces.
#define ZARN_DYNAMIC_SPAWN_NAMES(X) \
    X(BattleRoad) X(BattleRoom) X(Effect_Breathe) X(Effect_ShowCard_1) X(Effect_ShowCard_2) \
    X(Effect_ShowCard_3) X(Equip_Select_Bar) X(Icon_CurLvMarker_Boss) X(Icon_CurLvMarker_Nor) \
    X(Icon_Stage_Boss) X(Icon_Stage_Boss_Clear) X(Icon_Stage_Boss_Unclear) X(Icon_Stage_Nor) \
    X(Icon_Stage_Nor_Clear) X(Icon_Stage_Nor_Unclear) X(ShowDamage) X(Slider_StatusBar) \
    X(Slider_StatusBar_enemy) X(Slot_Card) X(Slot_CardHead) X(Slot_CardReward) X(Slot_Card_Growth) \
    X(Slot_Character) X(Slot_Equip) X(Slot_Item) X(Slot_Item_Growth) X(Slot_Item_Reward) \
    X(Slot_Item_Select) X(Slot_Item_Show) X(Tip_Bg)

// Configuration-table assets, in loading order.
#define ZARN_GEN_JSON_NAMES(X) \
    X(accountlevelup_tbaccountlevelup) X(attribute_tbattribute) X(cardbaseattr_tbcardbaseattr) \
    X(cardlevelup_tbcardlevelup) X(card_tbcard) X(chapterinfo_tbchapterinfo) X(config_tbconfig) \
    X(equip_tbequip) X(item_tbitem) X(langue_tblanguage) X(layreward_tblayreward) \
    X(mainstage_tbmainstage) X(monsterwave_tbmonsterwave) X(reward_tbreward) X(reward_tbrewardbox) \
    X(reward_tbrewardoptional) X(reward_tbrewardrandbox) X(skilleffect_tbskilleffect) \
    X(skill_tbskill) X(summonrate_tbsummonrate) X(summon_tbsummon)

// Panel assets.
#define ZARN_PANEL_NAMES(X) \
    X(BattleLosePanel) X(BattlePanel) X(BattleWinPanel) X(CombatReadinessPanel) X(DollMachinePanel) \
    X(GuidanceForBeginners) X(HeroInfoPanel) X(MainCityPanel) X(PopupEnsureTip) X(PopupEquipInfo) \
    X(PopupEquipSelect) X(PopupItemInfo) X(PopupItemSelect_1) X(PopupItemSelect_2) X(PopupLayReward) \
    X(PopupQualityGrowth) X(PopupRewardInfo) X(PopupRune) X(PopupTip) X(SummonPanel) X(TowerSelectPanel)
// clang-format on

#define ZARN_ASSET_MEMBER_(name) name,
#define ZARN_ASSET_STRING_(name) std::string_view{#name},
#define ZARN_ASSET_COUNT_(name) +1
#define ZARN_DOLL_MEMBER_(name) name##_DollUi,
#define ZARN_DOLL_STRING_(name) std::string_view{#name "_DollUi"},
#define ZARN_LIHUI_MEMBER_(name) name##_LiHui,
#define ZARN_LIHUI_STRING_(name) std::string_view{#name "_LiHui"},

// Class Holder with enum class Enum and the array Field; Enum is also named at namespace scope,
// so both Ns::Enum and Ns::Holder::Enum work. ToString(e) is Field[e].
#define ZARN_ASSET_TABLE_(Holder, Field, Enum, LIST, MEMBER, STRING)                                         \
    struct Holder {                                                                                          \
        enum class Enum : int { LIST(MEMBER) };                                                              \
        static constexpr std::size_t Count = 0 LIST(ZARN_ASSET_COUNT_);                                      \
        static constexpr std::array<std::string_view, Count> Field{LIST(STRING)};                            \
    };                                                                                                       \
    using Enum = Holder::Enum;                                                                               \
    constexpr std::string_view ToString(Enum e) {                                                            \
        const auto i = static_cast<std::size_t>(e);                                                          \
        return i < Holder::Count ? Holder::Field[i] : std::string_view{};                                    \
    }

namespace Ovra::Data {

ZARN_ASSET_TABLE_(CharPrefabPathArr, CharPrefabArr, CharPrefabEnum, ZARN_HERO_NAMES, ZARN_ASSET_MEMBER_,
                  ZARN_ASSET_STRING_)
ZARN_ASSET_TABLE_(DollUIPathArr, DollUIArr, DollUIEnum, ZARN_HERO_NAMES, ZARN_DOLL_MEMBER_, ZARN_DOLL_STRING_)
ZARN_ASSET_TABLE_(LiHuiPathArr, LiHuiArr, LiHuiEnum, ZARN_HERO_NAMES, ZARN_LIHUI_MEMBER_, ZARN_LIHUI_STRING_)
ZARN_ASSET_TABLE_(DynamicSpawnPathArr, DynamicSpawnArr, DynamicSpawnEnum, ZARN_DYNAMIC_SPAWN_NAMES,
                  ZARN_ASSET_MEMBER_, ZARN_ASSET_STRING_)

// Skill and attack effect templates. One name holds a blank, so this table has no enumeration.
struct effect_prefabPathArr {
    static constexpr std::array<std::string_view, 23> effect_prefabArr{
        "effect_ailier_atk_pre",        "effect_ailier_skill_pre",       "effect_ailisi_skill_pre",
        "effect_ailuola_atk_pre",       "effect_ailuola_skill_pre",      "effect_alading_atk_pre",
        "effect_alading_skill1_3_pre",  "effect_alading_skill_1_pre",    "effect_alading_skill_2_1_pre",
        "effect_alading_skill_2_3_pre", "effect_alading_skill_3_pre",    "effect_alibaba_attack1_pre",
        "effect_alibaba_attack2_pre",   "effect_alibaba_skill_pre",      "effect_alibaba_skill_xuli_pre",
        "effect_anyouling_attack_pre",  "effect_beiergongzhu_skill_pre", "effect_change_attack_pre",
        "effect_duwaipo_skill_pre",     "effect_geerda_attack_pre",      "effect_geerda_skill_pre Variant",
        "effect_geerda_skill_pre",      "effect_xianjing_yanwu_pre",
    };
};

} // namespace Ovra::Data

namespace Zarn::Data {

ZARN_ASSET_TABLE_(GenJsonPathArr, GenJsonArr, GenJsonEnum, ZARN_GEN_JSON_NAMES, ZARN_ASSET_MEMBER_,
                  ZARN_ASSET_STRING_)
ZARN_ASSET_TABLE_(PanelPathArr, PanelArr, PanelEnum, ZARN_PANEL_NAMES, ZARN_ASSET_MEMBER_, ZARN_ASSET_STRING_)

} // namespace Zarn::Data

#undef ZARN_ASSET_TABLE_
#undef ZARN_LIHUI_STRING_
#undef ZARN_LIHUI_MEMBER_
#undef ZARN_DOLL_STRING_
#undef ZARN_DOLL_MEMBER_
#undef ZARN_ASSET_COUNT_
#undef ZARN_ASSET_STRING_
#undef ZARN_ASSET_MEMBER_
