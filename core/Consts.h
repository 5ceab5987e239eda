// The fixed vocabulary of the game: numbers, item and attribute ids, save keys, language keys,
// asset and object names, animation names, sprite prefixes and colours.
// Every text is a std::string_view of a string literal, so .data() is also null-terminated.
// Everything is a compile-time constant; nothing here needs start-up order.
//
// Sections: numbers | item ids | attribute ids | save keys | language keys | asset names |
// name suffixes | scene objects and tags | animations | pooled UI pieces | sprites |
// rich-text colours | vectors and colours | tables
#pragma once

#include "engine/Math.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace Zarn::Data {

// A read-only set of ints fixed at compile time: sorted, no duplicates, ascending iteration.
template <std::size_t N> class ConstIntSet {
public:
    consteval explicit ConstIntSet(std::array<int, N> values) : values_(values) {
        std::sort(values_.begin(), values_.end());
        if (std::adjacent_find(values_.begin(), values_.end()) != values_.end()) {
            throw "ConstIntSet: duplicate value"; // consteval: stops the build
        }
    }

    constexpr bool contains(int v) const { return std::binary_search(values_.begin(), values_.end(), v); }
    constexpr std::size_t count(int v) const { return contains(v) ? 1 : 0; }
    constexpr std::size_t size() const { return N; }
    constexpr bool empty() const { return N == 0; }
    constexpr auto begin() const { return values_.begin(); }
    constexpr auto end() const { return values_.end(); }

private:
    std::array<int, N> values_;
};

struct Consts {
    // --- Numbers --------------------------------------------------------------------------------
    static constexpr int CompanionInterval = 10; // initial skill counter of a companion
    static constexpr int EnemyInterval = 8;      // initial skill counter of an enemy
    static constexpr int SpawnDollInterval = 30; // seconds of the doll-spawning timer
    static constexpr int MAXLayer = 20;          // top sorting order of combatants
    static constexpr int ReduceHpTime = 3;       // seconds between two hero-point ticks
    static constexpr int MAXBattleTime = 180;    // seconds of the stage-battle countdown
    static constexpr int MAXCatchEnergy = 500;
    static constexpr int CatchCost = 100; // catch energy per effective catch
    static constexpr int Zero = 0;
    static constexpr int One = 1;
    // Scale of values stored in ten-thousandths; also the range of a rate roll.
    static constexpr int FloatToINT = 10000;
    static constexpr float INTToFloat = 0.0001f;
    static constexpr float Inaccurate = 0.01f;
    static constexpr float DotOne = 0.1f;
    static constexpr float DotTwo = 0.2f;
    static constexpr float DotThree = 0.3f;
    static constexpr float DotFour = 0.4f;
    static constexpr float DotFive = 0.5f;
    static constexpr float DotSix = 0.6f;
    static constexpr float DotEight = 0.8f; // there is no DotSeven
    static constexpr float OneDotOne = 1.1f;
    static constexpr float OneDotTwo = 1.2f;
    static constexpr float OneDotThree = 1.3f;
    static constexpr float OneDotFive = 1.5f;
    static constexpr float MAXDragRange = 1.0f;
    static constexpr float RewardAniTime = 0.16f; // seconds between two reward or card slots appearing
    static constexpr int GreenMAXLv = 100;        // level cap of a card whose initial quality is 1
    static constexpr int CardMAXLv = 500;         // level cap of every other card
    static constexpr int DefaultLayer = 0;

    // --- Item ids -------------------------------------------------------------------------------
    static constexpr int ITEM_COIN_ID = 1000001;
    static constexpr int ITEM_DIA_ID = 1000002;
    static constexpr int ITEM_EXP_ID = 1000003;
    static constexpr int ITEM_KJY_ID = 1000004; // card experience
    static constexpr int ITEM_HG_ID = 1000005;  // likability points
    // Summon tickets: normal, race, limited, special.
    static constexpr int ITEM_CKJ1_ID = 2020001;
    static constexpr int ITEM_CKJ2_ID = 2020002;
    static constexpr int ITEM_CKJ3_ID = 2020003;
    static constexpr int ITEM_CKJ4_ID = 2020004;
    // The summon pools the summon screen offers (summon rows), in the order of its pool buttons:
    // normal, race and friendship. Other rows are never offered.
    static constexpr std::array<int, 3> SUMMON_POOL_IDS = {1, 2, 3};
    // Growth materials; the six purple ones belong to factions 1 to 6.
    static constexpr int MAT_BLUE_ID = 2010001;
    static constexpr int MAT_PURPLE_ID = 2010002;
    static constexpr int MAT_PURPLE1_ID = 2010003;
    static constexpr int MAT_PURPLE2_ID = 2010004;
    static constexpr int MAT_PURPLE3_ID = 2010005;
    static constexpr int MAT_PURPLE4_ID = 2010006;
    static constexpr int MAT_PURPLE5_ID = 2010007;
    static constexpr int MAT_PURPLE6_ID = 2010008;
    // Rows of config_tbconfig holding how many debris of quality 2 / 3 one use consumes.
    static constexpr int CFG_BLUE_ID = 100007;
    static constexpr int CFG_PURPLE_ID = 100008;

    // --- Attribute ids --------------------------------------------------------------------------
    static constexpr int ATK_ID = 101;
    static constexpr int DEF_ID = 102;
    static constexpr int HP_ID = 103;
    static constexpr int HIT_ID = 104;
    static constexpr int DODGE_ID = 105;
    static constexpr int CRITICAL_ID = 106;
    static constexpr int CRI_DMG_ID = 108;
    static constexpr int ATK_SPD_ID = 115;
    static constexpr int ATK_ADD_ID = 120; // percentage bonuses to attack, defence, hit points
    static constexpr int DEF_ADD_ID = 121;
    static constexpr int HP_ADD_ID = 122;

    // --- Save keys ------------------------------------------------------------------------------
    static constexpr std::string_view PlayerKey = "PlayerData";  // unused
    static constexpr std::string_view KTestEquip = "KTestEquip"; // unused
    static constexpr std::string_view KFirstRun = "FirstRun";
    static constexpr std::string_view KLevel = "Level";
    static constexpr std::string_view KExp = "Exp";
    static constexpr std::string_view KStageId = "StageId";
    static constexpr std::string_view KLastReceiveTime = "LastReceiveTime";
    // The same instant in UTC: idle spans are taken on UTC, which no zone or clock change skews.
    static constexpr std::string_view KLastReceiveUtc = "LastReceiveUtc";
    static constexpr std::string_view KLayRewardNum = "LayRewardNum";
    static constexpr std::string_view KLayRewardData = "LayRewardData";
    static constexpr std::string_view KNeedGuide = "NeedGuide";
    static constexpr std::string_view KItem = "Item";
    static constexpr std::string_view KCardPackage = "CardPackage";
    static constexpr std::string_view KCardGroupIdxLst = "CardGroup";
    static constexpr std::string_view KEquip = "Equip";
    static constexpr std::string_view KEquipHasHolder = "EquipHasHolder";
    static constexpr std::string_view KEquipHolderLst = "EquipHolderLst";

    // --- Language keys --------------------------------------------------------------------------
    static constexpr std::string_view KTipCoin = "k_item_coin";
    static constexpr std::string_view KTipExp = "k_item_exp";
    static constexpr std::string_view KTipNotEnough = "k_tip_NotEnouth"; // the table spells it so
    static constexpr std::string_view KTipDevelop = "k_tip_developing";
    static constexpr std::string_view KTipUnableUse = "k_tip_UnableUse";
    static constexpr std::string_view KTipInsufficientMat = "k_tip_InsufficientMat";
    // Shown in place of the text of a key the language table lacks.
    static constexpr std::string_view UnSetKey = "- Miss key -";

    // --- Asset and package names ----------------------------------------------------------------
    static constexpr std::string_view PackageName = "DefaultPackage";
    static constexpr std::string_view SkillData = "_SkillData";
    static constexpr std::string_view AssetSuffix = ".asset";
    static constexpr std::string_view ALL_SKILL_DATA_JS = "allSkillData";
    static constexpr std::string_view LANGUAGE_CFG = "langue_tblanguage";
    static constexpr std::string_view CHARA_CFG = "character_tbcharacter";                 // no table
    static constexpr std::string_view CHARA_SKILL_CFG = "characterskill_tbcharacterskill"; // no table
    static constexpr std::string_view PrefabPlayer = "Prefabs/PlayerAni";

    // --- Name suffixes of a hero's assets -------------------------------------------------------
    static constexpr std::string_view CharaUiSuffix = "_DollUi";
    static constexpr std::string_view LhSuffix = "_LiHui";
    static constexpr std::string_view CharLiHuiSuffix = "_LiHui";
    // Carried by the name of an instantiated copy.
    static constexpr std::string_view CloneSuffix = "(Clone)";

    // --- Scene objects, tags, sorting layers ----------------------------------------------------
    static constexpr std::string_view GameRoot = "GameRoot";
    static constexpr std::string_view UICamera = "UICamera";
    static constexpr std::string_view MainCanvas = "Canvas";
    static constexpr std::string_view WorldCanvas = "WorldCanvas";
    static constexpr std::string_view PoolRoot = "PoolRoot";
    static constexpr std::string_view UIRoot = "UIRoot";
    static constexpr std::string_view BattleRoom = "BattleRoom";
    static constexpr std::string_view BattleRoad = "BattleRoad";
    static constexpr std::string_view ShowDamage = "ShowDamage";
    static constexpr std::string_view DragItemPath = "DragItem";
    static constexpr std::string_view SelectedObj = "Selected";
    static constexpr std::string_view GrappleTag = "Grapple";
    static constexpr std::string_view DollTag = "Doll";
    static constexpr std::string_view SortLayer1 = "Layer1";
    static constexpr std::string_view SortLayer2 = "Layer2";
    static constexpr std::string_view S_StatusBar = "Slider_StatusBar";
    static constexpr std::string_view S_StatusBar_Enemy = "Slider_StatusBar_enemy";

    // --- Skeletal animations --------------------------------------------------------------------
    static constexpr std::string_view EnterAni = "start";
    static constexpr std::string_view IdleAni = "idle";
    static constexpr std::string_view RunAin = "run";
    static constexpr std::string_view AttackAni = "attack1";
    static constexpr std::string_view Skill1_XuLi = "skill1_xuli";
    static constexpr std::string_view Skill1Ani = "skill1";
    static constexpr std::string_view Skill1_2Ani = "skill1_2";
    static constexpr std::string_view Skill2_XuLi = "skill2_xuli";
    static constexpr std::string_view Skill2Ani = "skill2";
    static constexpr std::string_view Skill2_2Ani = "skill2_2";
    static constexpr std::string_view HitAni = "hit1";
    static constexpr std::string_view Hit2Ani = "hit2";
    static constexpr std::string_view DieAni = "die";
    static constexpr std::string_view Resurrect = "resurrected";
    // Triggers and states of UI animators.
    static constexpr std::string_view PlayLhTri = "PlayLh";
    static constexpr std::string_view CatchTri = "Catch";
    static constexpr std::string_view CatchIdleAni = "CatchIdleAni";
    static constexpr std::string_view ShowFadeAni = "Show";
    static constexpr std::string_view ShowFlickerAni = "Flicker";
    static constexpr std::string_view TRIGGER_ANI = "Trigger";

    // --- Pooled UI pieces (each is also a dynamic-spawn asset) ----------------------------------
    static constexpr std::string_view SLOT_CARD = "Slot_Card";
    static constexpr std::string_view SLOT_CARD_HEAD = "Slot_CardHead";
    static constexpr std::string_view SLOT_CARD_REWARD = "Slot_CardReward";
    static constexpr std::string_view SLOT_CARD_GROWTH = "Slot_Card_Growth";
    static constexpr std::string_view SLOT_CHARACTER = "Slot_Character";
    static constexpr std::string_view SLOT_ITEM = "Slot_Item";
    static constexpr std::string_view SLOT_ITEM_SHOW = "Slot_Item_Show";
    static constexpr std::string_view SLOT_ITEM_REWARD = "Slot_Item_Reward";
    static constexpr std::string_view SLOT_ITEM_SELECT = "Slot_Item_Select";
    static constexpr std::string_view SLOT_ITEM_GROWTH = "Slot_Item_Growth";
    static constexpr std::string_view SLOT_EQUIP = "Slot_Equip";
    static constexpr std::string_view EQUIP_BAR = "Equip_Select_Bar";
    static constexpr std::string_view TIP_BG = "Tip_Bg";
    static constexpr std::string_view IconStageNor = "Icon_Stage_Nor";
    static constexpr std::string_view IconStageBoss = "Icon_Stage_Boss";
    static constexpr std::string_view IconStageNorUnclear = "Icon_Stage_Nor_Unclear";
    static constexpr std::string_view IconStageBossUnclear = "Icon_Stage_Boss_Unclear";
    static constexpr std::string_view IconStageNorClear = "Icon_Stage_Nor_Clear";
    static constexpr std::string_view IconStageBossClear = "Icon_Stage_Boss_Clear";
    static constexpr std::string_view IconCurLvMkNor = "Icon_CurLvMarker_Nor";
    static constexpr std::string_view IconCurLvMkBoss = "Icon_CurLvMarker_Boss";
    // Followed by 1..3: the summon reveal effects.
    static constexpr std::string_view EffShowCardPref = "Effect_ShowCard_";

    // --- Sprite names and prefixes --------------------------------------------------------------
    static constexpr std::string_view ICON_CHARA_PREF = "icon_item_";
    static constexpr std::string_view ICON_RACE_PREF = "zhongzu_";
    static constexpr std::string_view ICON_CAREER_PREF = "common_career_";
    static constexpr std::string_view ICON_CARD_BG_PREF = "herobook1_bg_di_";
    static constexpr std::string_view ICON_CARD_FRAME_PREF = "hero_frame1_";
    static constexpr std::string_view ICON_CARD_HERO_PREF = "icon_herobook1_";
    static constexpr std::string_view ICON_SELECTED_MAT = "icon_hero_0001";
    // Item backgrounds by quality 1..7; 0 for anything else.
    static constexpr std::string_view GRAY_ITEM_BG = "public_item_bg_0";
    static constexpr std::string_view GREEN_ITEM_BG = "public_item_bg_1";
    static constexpr std::string_view BLUE_ITEM_BG = "public_item_bg_2";
    static constexpr std::string_view PURPLE_ITEM_BG = "public_item_bg_3";
    static constexpr std::string_view ORANGE_ITEM_BG = "public_item_bg_4";
    static constexpr std::string_view GOLD_ITEM_BG = "public_item_bg_5";
    static constexpr std::string_view RED_ITEM_BG = "public_item_bg_6";
    static constexpr std::string_view PLATINUM_ITEM_BG = "public_item_bg_7";
    static constexpr std::string_view EQUIP_NULL_BG = "public_item_bg_add"; // empty equipment slot
    static constexpr std::string_view LEVEL_PREF = "Lv.";

    // --- Rich-text colours ----------------------------------------------------------------------
    static constexpr std::string_view GRAY_STR = "#E3E3E3";
    static constexpr std::string_view WHITE_STR = "#FFFFFF";
    static constexpr std::string_view GREEN_STR = "#00AD43";
    static constexpr std::string_view BLUE_STR = "#06AEFF";
    static constexpr std::string_view PURPLE_STR = "#CC46EB";
    static constexpr std::string_view ORANGE_STR = "#FFA500";
    static constexpr std::string_view GOLD_STR = "#D4AF37";
    static constexpr std::string_view RED_STR = "#CE0000";
    static constexpr std::string_view PLATINUM_STR = "#E5E4E2";
    static constexpr std::string_view GREEN_LIGHT_STR = "#75EC5F"; // positive attribute changes

    // --- Vectors and colours --------------------------------------------------------------------
    static constexpr Engine::Vec2 GridCardSize{200.f, 312.f};
    static constexpr Engine::Vec2 GridHeadSize{155.f, 170.f};
    // Local rotation (degrees) of every enemy actor and of a flipped information plate.
    static constexpr Engine::Vec3 EnemyEula{0.f, 180.f, 0.f};
    static constexpr Engine::Vec3 OriDollPos{-659.f, -740.f, 0.f};
    static constexpr Engine::Vec3 TextScaleCn{1.f, 1.2f, 1.f};
    static constexpr Engine::Vec3 TextScaleEn{0.8f, 0.9f, 1.f};
    static constexpr Engine::Vec3 DragItemPos{0.f, 65.f, 0.f};
    static constexpr Engine::Vec3 DragDollPos{0.f, -65.f, 0.f};
    static constexpr Engine::Vec3 PagingScaleAni{1.05f, 1.25f, 1.f};
    static constexpr Engine::Color ColorWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr Engine::Color ColorGreen{150.f / 255.f, 1.f, 69.f / 255.f, 1.f};
    static constexpr Engine::Color ColorBlue{50.f / 255.f, 1.f, 1.f, 1.f};
    static constexpr Engine::Color ColorPurple{1.f, 121.f / 255.f, 250.f / 255.f, 1.f};
    static constexpr Engine::Color ColorOrange{1.f, 240.f / 255.f, 0.f, 1.f};

    // --- Tables ---------------------------------------------------------------------------------
    // Item ids that count as growth materials.
    static constexpr ConstIntSet<8> GrowIdLst{
        std::array<int, 8>{MAT_BLUE_ID, MAT_PURPLE_ID, MAT_PURPLE1_ID, MAT_PURPLE2_ID, MAT_PURPLE3_ID,
                           MAT_PURPLE4_ID, MAT_PURPLE5_ID, MAT_PURPLE6_ID}};
    // Indexed by an equipment row's position 1..5 (0 is empty). "Hand " does end in a blank.
    static constexpr std::array<std::string_view, 6> EquStr{"", "Helmet", "Armor", "Hand ", "Belt", "Weapon"};
    // Indexed by an equipment row's career 1..5 (0 is empty).
    static constexpr std::array<std::string_view, 6> CareerStr{"",       "Tank",    "Mage",
                                                               "Archer", "Warrior", "Pastor"};
};

} // namespace Zarn::Data
