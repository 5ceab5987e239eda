#include "ui/UIComponents.h"

#include "ui/ComponentFields.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/BagScreens.h"
#include "ui/BattleScreens.h"
#include "ui/ButtonLongPress.h"
#include "ui/CombatReadinessPanel.h"
#include "ui/DraggableFormation.h"
#include "ui/EquipPopups.h"
#include "ui/GuidanceForBeginners.h"
#include "ui/HeroScreens.h"
#include "ui/ImageDrag.h"
#include "ui/InfiniteScrollView.h"
#include "ui/LayoutFixers.h"
#include "ui/LevelSelectUI.h"
#include "ui/MainCityPages.h"
#include "ui/MainCityPanel.h"
#include "ui/MultipleLinkButton.h"
#include "ui/Paging.h"
#include "ui/PopupEnsureTip.h"
#include "ui/PopupQualityGrowth.h"
#include "ui/PopupTip.h"
#include "ui/ShowDamage.h"
#include "ui/Slots.h"
#include "ui/StartPanel.h"
#include "ui/StatusBar.h"
#include "ui/SummonPanel.h"
#include "ui/UIRoot.h"
#include "ui/WorldCanvasHandler.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Zarn::UI {

namespace {

using Engine::ComponentRegistry;
using Engine::ComponentTypeBuilder;
using Engine::GameObject;
using Engine::ObjectRef;

using Fields::PanelBuilder;
using Fields::Ref;
using Fields::RefList;

// The battle screens and the pieces they spawn (bars and damage numbers).
void RegisterBattleScreens() {
    {
        auto b = PanelBuilder<BattlePanel>("BattlePanel");
        Ref(b, "txtCountDown", &BattlePanel::txtCountDown, "Text");
        Ref(b, "heroPointTrans", &BattlePanel::heroPointTrans);
        Ref(b, "enemyPointTrans", &BattlePanel::enemyPointTrans);
        Ref(b, "btnQuitBattle", &BattlePanel::btnQuitBattle, "Button");
        Ref(b, "sliderParent", &BattlePanel::sliderParent);
        Ref(b, "dmgTextParent", &BattlePanel::dmgTextParent);
        Ref(b, "liHui", &BattlePanel::liHui);
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<DollMachinePanel>("DollMachinePanel");
        Ref(b, "btnCatch", &DollMachinePanel::btnCatch, "Button");
        Ref(b, "imgEnergy", &DollMachinePanel::imgEnergy);
        Ref(b, "txtNoEnergy", &DollMachinePanel::txtNoEnergy);
        b.Float(
            "noticeSeconds", [](DollMachinePanel& c, float v) { c.noticeSeconds = v > 0.f ? v : 0.f; },
            [](const DollMachinePanel& c) { return c.noticeSeconds; });
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<BattleWinPanel>("BattleWinPanel");
        Ref(b, "btnClosePanel", &BattleWinPanel::btnClosePanel, "Button");
        Ref(b, "txtStageNum", &BattleWinPanel::txtStageNum, "Text");
        Ref(b, "sliderExp", &BattleWinPanel::sliderExp, "Slider");
        Ref(b, "txtExp", &BattleWinPanel::txtExp, "Text");
        Ref(b, "awardContent", &BattleWinPanel::awardContent);
        Ref(b, "txtDailyTask", &BattleWinPanel::txtDailyTask);
        Ref(b, "txtMainTask", &BattleWinPanel::txtMainTask);
        Ref(b, "btnStartNextStage", &BattleWinPanel::btnStartNextStage, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<BattleLosePanel>("BattleLosePanel");
        Ref(b, "btnClosePanel", &BattleLosePanel::btnClosePanel, "Button");
        Ref(b, "btnTryAgain", &BattleLosePanel::btnTryAgain, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<StatusBar> b("StatusBar");
        Ref(b, "hpSlider", &StatusBar::hpSlider, "Slider");
        Ref(b, "energySlider", &StatusBar::energySlider, "Slider");
        Ref(b, "showAni", &StatusBar::_showAni, "Animator");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<ShowDamage> b("ShowDamage");
        Ref(b, "dmgText", &ShowDamage::dmgText, "Text");
        ComponentRegistry::Register(b.Build());
    }
}

void RegisterPanels() {
    ComponentRegistry::Register(PanelBuilder<PanelBase>("PanelBase").Build());
    {
        auto b = PanelBuilder<GuidanceForBeginners>("GuidanceForBeginners");
        Ref(b, "btnGuideSummon", &GuidanceForBeginners::btnGuideSummon, "Button");
        Ref(b, "btnGuideCard", &GuidanceForBeginners::btnGuideCard, "Button");
        Ref(b, "btnGuideBattle", &GuidanceForBeginners::btnGuideBattle, "Button");
        ComponentRegistry::Register(b.Build());
    }
    ComponentRegistry::Register(PanelBuilder<PopupTip>("PopupTip").Build());
    {
        auto b = PanelBuilder<PopupEnsureTip>("PopupEnsureTip");
        Ref(b, "rewardParent", &PopupEnsureTip::rewardParent);
        Ref(b, "btnCancel", &PopupEnsureTip::btnCancel, "Button");
        Ref(b, "btnConfirm", &PopupEnsureTip::btnConfirm, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<MainCityPanel>("MainCityPanel");
        Ref(b, "accountHead", &MainCityPanel::accountHead);
        Ref(b, "txtLevel", &MainCityPanel::txtLevel, "Text");
        Ref(b, "txtPower", &MainCityPanel::txtPower, "Text");
        Ref(b, "txtCoin", &MainCityPanel::txtCoin, "Text");
        Ref(b, "txtDiamond", &MainCityPanel::txtDiamond, "Text");
        Ref(b, "txtDust", &MainCityPanel::txtDust, "Text");
        Ref(b, "txtExp", &MainCityPanel::txtExp, "Text");
        Ref(b, "buttonGroup1", &MainCityPanel::buttonGroup1);
        RefList(b, "centerUI", &MainCityPanel::centerUI);
        Ref(b, "bottomObj", &MainCityPanel::bottomObj);
        RefList(b, "bottomBtn", &MainCityPanel::bottomBtn, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<CityUI>("CityUI");
        Ref(b, "btnWeapon", &CityUI::btnWeapon, "Button");
        Ref(b, "btnSport", &CityUI::btnSport, "Button");
        Ref(b, "btnEquip", &CityUI::btnEquip, "Button");
        Ref(b, "btnSummon", &CityUI::btnSummon, "Button");
        Ref(b, "btnShop", &CityUI::btnShop, "Button");
        Ref(b, "scrollView", &CityUI::scrollView, "ScrollRect");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<FieldUI>("FieldUI");
        RefList(b, "buttons", &FieldUI::buttons, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<SummonPanel>("SummonPanel");
        Ref(b, "topBar", &SummonPanel::topBar, "CanvasGroup");
        Ref(b, "txtPkgLimit", &SummonPanel::txtPkgLimit, "Text");
        Ref(b, "imgTicket", &SummonPanel::imgTicket, "Image");
        Ref(b, "txtTicket", &SummonPanel::txtTicket, "Text");
        Ref(b, "txtDiamond", &SummonPanel::txtDiamond, "Text");
        Ref(b, "imgPoint", &SummonPanel::imgPoint, "Image");
        Ref(b, "txtPoint", &SummonPanel::txtPoint, "Text");
        Ref(b, "mainAni", &SummonPanel::mainAni, "CanvasGroup");
        Ref(b, "reveal", &SummonPanel::reveal);
        RefList(b, "posLst", &SummonPanel::posLst);
        Ref(b, "resultArea", &SummonPanel::resultArea);
        Ref(b, "resultParent", &SummonPanel::resultParent);
        Ref(b, "btnConfirm", &SummonPanel::btnConfirm, "Button");
        Ref(b, "summonControls", &SummonPanel::summonControls, "CanvasGroup");
        Ref(b, "tglSkipAni", &SummonPanel::tglSkipAni, "Toggle");
        Ref(b, "imgSelectedPool", &SummonPanel::imgSelectedPool, "Image");
        Ref(b, "btnOne", &SummonPanel::btnOne, "Button");
        Ref(b, "imgOnePrice", &SummonPanel::imgOnePrice, "Image");
        Ref(b, "txtOnePrice", &SummonPanel::txtOnePrice, "Text");
        Ref(b, "btnTen", &SummonPanel::btnTen, "Button");
        Ref(b, "imgTenPrice", &SummonPanel::imgTenPrice, "Image");
        Ref(b, "txtTenPrice", &SummonPanel::txtTenPrice, "Text");
        Ref(b, "selectPaging", &SummonPanel::selectPaging, "SelectPaging");
        Ref(b, "btnBack", &SummonPanel::btnBack, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<EquipSelectBar> b("EquipSelectBar");
        Ref(b, "slotEquip", &EquipSelectBar::slotEquip, "SlotEquip");
        Ref(b, "txtName", &EquipSelectBar::txtName, "Text");
        Ref(b, "cardHead", &EquipSelectBar::cardHead, "SlotCardHead");
        Ref(b, "wornMark", &EquipSelectBar::wornMark);
        Ref(b, "btnEquip", &EquipSelectBar::btnEquip, "Button");
        Ref(b, "btnReplace", &EquipSelectBar::btnReplace, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<PopupEquipSelect>("PopupEquipSelect");
        Ref(b, "content", &PopupEquipSelect::content);
        Ref(b, "btnClose", &PopupEquipSelect::btnClose, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<PopupEquipInfo>("PopupEquipInfo");
        Ref(b, "txtName", &PopupEquipInfo::txtName, "Text");
        Ref(b, "slotEquip", &PopupEquipInfo::slotEquip, "SlotEquip");
        Ref(b, "txtPower", &PopupEquipInfo::txtPower, "Text");
        Ref(b, "txtPosition", &PopupEquipInfo::txtPosition, "Text");
        Ref(b, "txtCareer", &PopupEquipInfo::txtCareer, "Text");
        Ref(b, "txtDesc", &PopupEquipInfo::txtDesc, "Text");
        RefList(b, "txtAttrLst", &PopupEquipInfo::txtAttrLst, "Text");
        Ref(b, "txtSpecial", &PopupEquipInfo::txtSpecial, "Text");
        Ref(b, "btnImprove", &PopupEquipInfo::btnImprove, "Button");
        Ref(b, "btnReset", &PopupEquipInfo::btnReset, "Button");
        Ref(b, "buttonGroup", &PopupEquipInfo::buttonGroup);
        Ref(b, "btnRemove", &PopupEquipInfo::btnRemove, "Button");
        Ref(b, "btnStrengthen", &PopupEquipInfo::btnStrengthen, "Button");
        Ref(b, "btnReplace", &PopupEquipInfo::btnReplace, "Button");
        Ref(b, "btnEquip", &PopupEquipInfo::btnEquip, "Button");
        Ref(b, "btnClose", &PopupEquipInfo::btnClose, "Button");
        Ref(b, "bgClose", &PopupEquipInfo::bgClose, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<PopupQualityGrowth>("PopupQualityGrowth");
        RefList(b, "titleLst", &PopupQualityGrowth::titleLst);
        RefList(b, "tipLst", &PopupQualityGrowth::tipLst);
        Ref(b, "skillUpgrade", &PopupQualityGrowth::skillUpgrade);
        Ref(b, "attrChange", &PopupQualityGrowth::attrChange);
        Ref(b, "cardHeadNow", &PopupQualityGrowth::cardHeadNow, "SlotCardHead");
        Ref(b, "cardHeadNext", &PopupQualityGrowth::cardHeadNext, "SlotCardHead");
        RefList(b, "txtNowLst", &PopupQualityGrowth::txtNowLst, "Text");
        RefList(b, "txtNextLst", &PopupQualityGrowth::txtNextLst, "Text");
        Ref(b, "btnSelectMat", &PopupQualityGrowth::btnSelectMat, "Button");
        Ref(b, "txtChosenCount", &PopupQualityGrowth::txtChosenCount, "Text");
        Ref(b, "txtHint", &PopupQualityGrowth::txtHint);
        Ref(b, "imgChosen", &PopupQualityGrowth::imgChosen, "Image");
        Ref(b, "materialPanel", &PopupQualityGrowth::materialPanel, "CanvasGroup");
        Ref(b, "matContent", &PopupQualityGrowth::matContent);
        Ref(b, "btnMatConfirm", &PopupQualityGrowth::btnMatConfirm, "Button");
        Ref(b, "btnMatCancel", &PopupQualityGrowth::btnMatCancel, "Button");
        Ref(b, "btnConfirm", &PopupQualityGrowth::btnConfirm, "Button");
        Ref(b, "btnCancel", &PopupQualityGrowth::btnCancel, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<Panel::StartPanel>("StartPanel");
        Ref(b, "bgButton", &Panel::StartPanel::bgButton);
        Ref(b, "btnStart", &Panel::StartPanel::btnStart, "Button");
        Ref(b, "sliderProgress", &Panel::StartPanel::sliderProgress, "Slider");
        Ref(b, "txtLoaded", &Panel::StartPanel::txtLoaded, "Text");
        ComponentRegistry::Register(b.Build());
    }
    RegisterBattleScreens();
    {
        auto b = PanelBuilder<CombatReadinessPanel>("CombatReadinessPanel");
        RefList(b, "formationLst", &CombatReadinessPanel::formationLst, "DraggableFormation");
        RefList(b, "enemyPosLst", &CombatReadinessPanel::enemyPosLst);
        Ref(b, "heroContent", &CombatReadinessPanel::heroContent);
        Ref(b, "btnAll", &CombatReadinessPanel::btnAll, "Button");
        Ref(b, "btnAll2", &CombatReadinessPanel::btnAll2, "Button");
        RefList(b, "btnTypeArr", &CombatReadinessPanel::btnTypeArr, "Button");
        RefList(b, "btnCareerArr", &CombatReadinessPanel::btnCareerArr, "Button");
        Ref(b, "btnBack", &CombatReadinessPanel::btnBack, "Button");
        Ref(b, "btnFight", &CombatReadinessPanel::btnFight, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<UIRoot> b("UIRoot");
        Ref(b, "design", &UIRoot::design);
        ComponentRegistry::Register(b.Build());
    }
}

void RegisterWidgets() {
    {
        ComponentTypeBuilder<InfiniteScrollView> b("InfiniteScrollView");
        Ref(b, "scrollRect", &InfiniteScrollView::scrollRect, "ScrollRect");
        b.Enum(
             "scrollType", [](InfiniteScrollView& c, int v) { c.scrollType = static_cast<ScrollType>(v); },
             [](const InfiniteScrollView& c) { return static_cast<int>(c.scrollType); }, 2)
            .Int(
                "fixedCount", [](InfiniteScrollView& c, int v) { c.fixedCount = v < 0 ? 0 : v; },
                [](const InfiniteScrollView& c) { return c.fixedCount; })
            .String(
                "itemPrefab", [](InfiniteScrollView& c, const std::string& v) { c.itemPrefab = v; },
                [](const InfiniteScrollView& c) { return c.itemPrefab; });
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<ClassifyPaging> b("ClassifyPaging");
        RefList(b, "btnClassifyArr", &ClassifyPaging::btnClassifyArr, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<SelectPaging> b("SelectPaging");
        Ref(b, "scrollRect", &SelectPaging::scrollRect, "ScrollRect");
        RefList(b, "btnPoolLst", &SelectPaging::btnPoolLst, "Button");
        b.StringList(
            "spLst", [](SelectPaging& c, const std::vector<std::string>& v) { c.spLst = v; },
            [](const SelectPaging& c) { return c.spLst; });
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<ClassifyCardButtons> b("ClassifyCardButtons");
        Ref(b, "btnExpand", &ClassifyCardButtons::btnExpand, "Button");
        ComponentRegistry::Register(b.Build());
    }
    ComponentRegistry::Register(ComponentTypeBuilder<ButtonLongPress>("ButtonLongPress")
                                    .Float(
                                        "holdTime", [](ButtonLongPress& c, float v) { c.holdTime = v; },
                                        [](const ButtonLongPress& c) { return c.holdTime; })
                                    .Build());
    ComponentRegistry::Register(ComponentTypeBuilder<MultipleLinkButton>("MultipleLinkButton").Build());
    {
        ComponentTypeBuilder<ImageDrag> b("ImageDrag");
        b.Bool(
             "canClick", [](ImageDrag& c, bool v) { c.canClick = v; },
             [](const ImageDrag& c) { return c.canClick; })
            .Bool(
                "canDrag", [](ImageDrag& c, bool v) { c.canDrag = v; },
                [](const ImageDrag& c) { return c.canDrag; })
            .Bool(
                "autoReset", [](ImageDrag& c, bool v) { c.autoReset = v; },
                [](const ImageDrag& c) { return c.autoReset; });
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<DraggableFormation> b("DraggableFormation");
        Ref(b, "spotLight", &DraggableFormation::spotLight);
        Ref(b, "cameOutEff", &DraggableFormation::cameOutEff);
        Ref(b, "indexText", &DraggableFormation::indexText);
        Ref(b, "imgDrag", &DraggableFormation::imgDrag, "ImageDrag");
        ComponentRegistry::Register(b.Build());
    }

    {
        ComponentTypeBuilder<AdaptiveByTopDown> b("AdaptiveByTopDown");
        Ref(b, "top", &AdaptiveByTopDown::top);
        Ref(b, "bottom", &AdaptiveByTopDown::bottom);
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<AdaptiveByTrans> b("AdaptiveByTrans");
        Ref(b, "targetTrans", &AdaptiveByTrans::targetTrans);
        ComponentRegistry::Register(b.Build());
    }
    ComponentRegistry::Register(ComponentTypeBuilder<AdaptiveUIScale>("AdaptiveUIScale").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<AdaptiveUiSize>("AdaptiveUiSize").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<Uti::AdaptiveSceneSize>("AdaptiveSceneSize").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<RebuildTrans>("RebuildTrans").Build());
}

// The hero list, the hero detail, the bag and the item popups.
void RegisterCollectionScreens() {
    {
        auto b = PanelBuilder<HeroUI>("HeroUI");
        Ref(b, "txtPkgCount", &HeroUI::txtPkgCount, "Text");
        Ref(b, "btnMode", &HeroUI::btnMode, "Button");
        Ref(b, "btnAll", &HeroUI::btnAll, "Button");
        Ref(b, "btnAll2", &HeroUI::btnAll2, "Button");
        Ref(b, "btnAddCapacity", &HeroUI::btnAddCapacity, "Button");
        RefList(b, "btnFaction", &HeroUI::btnFaction, "Button");
        RefList(b, "btnCareer", &HeroUI::btnCareer, "Button");
        Ref(b, "scrollView", &HeroUI::scrollView, "ScrollRect");
        Ref(b, "grid", &HeroUI::grid, "GridLayoutGroup");
        b.Bool(
            "isHeadMode", [](HeroUI& c, bool v) { c.isHeadMode = v; },
            [](const HeroUI& c) { return c.isHeadMode; });
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<HeroInfoPanel>("HeroInfoPanel");
        Ref(b, "txtName", &HeroInfoPanel::txtName, "Text");
        Ref(b, "txtLevel", &HeroInfoPanel::txtLevel, "Text");
        Ref(b, "txtAtk", &HeroInfoPanel::txtAtk, "Text");
        Ref(b, "txtDef", &HeroInfoPanel::txtDef, "Text");
        Ref(b, "txtHp", &HeroInfoPanel::txtHp, "Text");
        Ref(b, "imgRace", &HeroInfoPanel::imgRace, "Image");
        Ref(b, "imgCareer", &HeroInfoPanel::imgCareer, "Image");
        Ref(b, "txtCoinPrice", &HeroInfoPanel::txtCoinPrice, "Text");
        Ref(b, "txtExpPrice", &HeroInfoPanel::txtExpPrice, "Text");
        Ref(b, "txtCoinHeld", &HeroInfoPanel::txtCoinHeld, "Text");
        Ref(b, "txtExpHeld", &HeroInfoPanel::txtExpHeld, "Text");
        Ref(b, "liHuiParent", &HeroInfoPanel::liHuiParent);
        Ref(b, "dollParent", &HeroInfoPanel::dollParent);
        RefList(b, "equipSlots", &HeroInfoPanel::equipSlots, "SlotEquip");
        Ref(b, "btnUpgrade", &HeroInfoPanel::btnUpgrade, "ButtonLongPress");
        Ref(b, "imgMaxLevel", &HeroInfoPanel::imgMaxLevel);
        Ref(b, "btnBack", &HeroInfoPanel::btnBack, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<KnapsackUI>("KnapsackUI");
        RefList(b, "tabs", &KnapsackUI::tabs, "Button");
        Ref(b, "scrollView", &KnapsackUI::scrollView, "ScrollRect");
        Ref(b, "grid", &KnapsackUI::grid, "GridLayoutGroup");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = PanelBuilder<PopupItemInfo>("PopupItemInfo");
        Ref(b, "txtName", &PopupItemInfo::txtName, "Text");
        Ref(b, "txtDesc", &PopupItemInfo::txtDesc, "Text");
        Ref(b, "txtAmount", &PopupItemInfo::txtAmount, "Text");
        Ref(b, "slotItem", &PopupItemInfo::slotItem, "SlotItem");
        Ref(b, "sliderAmount", &PopupItemInfo::sliderAmount, "Slider");
        Ref(b, "btnAdd", &PopupItemInfo::btnAdd, "ButtonLongPress");
        Ref(b, "btnMinus", &PopupItemInfo::btnMinus, "ButtonLongPress");
        Ref(b, "btnUse", &PopupItemInfo::btnUse, "Button");
        Ref(b, "btnClose", &PopupItemInfo::btnClose, "Button");
        Ref(b, "bgClose", &PopupItemInfo::bgClose, "Button");
        Ref(b, "lowerList", &PopupItemInfo::lowerList, "GridLayoutGroup");
        ComponentRegistry::Register(b.Build());
    }
}

// The stage page, its tower floors and the world canvas of the main screen.
void RegisterStageScreens() {
    {
        auto b = PanelBuilder<LevelSelectUI>("LevelSelectUI");
        Ref(b, "scrollView", &LevelSelectUI::scrollView, "ScrollRect");
        Ref(b, "viewImage", &LevelSelectUI::viewImage, "Image");
        Ref(b, "bgImage", &LevelSelectUI::bgImage, "Image");
        Ref(b, "roadPicture", &LevelSelectUI::roadPicture);
        Ref(b, "txtChapterNum", &LevelSelectUI::txtChapterNum, "Text");
        Ref(b, "txtChapterName", &LevelSelectUI::txtChapterName, "Text");
        Ref(b, "txtProgress", &LevelSelectUI::txtProgress, "Text");
        Ref(b, "sliderCampaign", &LevelSelectUI::sliderCampaign, "Slider");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<TowerStage> b("TowerStage");
        Ref(b, "txtFloor", &TowerStage::txtFloor, "Text");
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<WorldCanvasHandler> b("WorldCanvasHandler");
        Ref(b, "levelSelectUi", &WorldCanvasHandler::levelSelectUi);
        Ref(b, "btnStartBattle", &WorldCanvasHandler::btnStartBattle, "Button");
        Ref(b, "btnGetAward", &WorldCanvasHandler::btnGetAward, "Button");
        Ref(b, "btnLanguageLocal", &WorldCanvasHandler::btnLanguageLocal, "Button");
        ComponentRegistry::Register(b.Build());
    }
}

} // namespace

void RegisterUIComponents() {
    Engine::RegisterEngineComponents();
    RegisterPanels();
    RegisterWidgets();
    RegisterSlotComponents();
    RegisterStageScreens();
    RegisterCollectionScreens();
}

} // namespace Zarn::UI
