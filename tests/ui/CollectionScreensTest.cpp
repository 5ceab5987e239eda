// The hero list, the hero detail, the bag and the item popup on the real scene, with the
// first-run profile: what each shows and what its buttons do to the inventory.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/BagScreens.h"
#include "ui/ButtonLongPress.h"
#include "ui/HeroScreens.h"
#include "ui/MainCityPanel.h"
#include "ui/Slots.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <set>
#include <string>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

const Engine::Color kGreen = Zarn::Uti::UtiGeneral::GetColor("#75EC5F");
const Engine::Color kRed = Zarn::Uti::UtiGeneral::GetColor("#CE0000");

class CollectionScreens : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Reg().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
        PressStart();
    }
    Zarn::ZarnBase& Reg() { return Zarn::ZarnBase::Interface(); }
    Zarn::Data::IInventoryData& Inventory() { return Reg().GetModel<Zarn::Data::IInventoryData>(); }
    void SetUnits(int itemId, int units) {
        Zarn::Data::ItemDataPtr stack = Inventory().GetItemDataInPkg(itemId);
        ASSERT_NE(stack, nullptr) << itemId;
        stack->Number = units;
    }
    Zarn::Data::CardDataPtr Card(int cardId) {
        for (const auto& c : Inventory().CardPackage()) {
            if (c->CardId == cardId) {
                return c;
            }
        }
        ADD_FAILURE() << "no card " << cardId;
        return nullptr;
    }
    void ShowPage(Zarn::Data::UIType type) {
        Panel<Zarn::UI::MainCityPanel>("MainCityPanel")->SetPanelByUIType(type);
        Steps(1);
    }
    // The names of the heroes whose slots show, in list order.
    std::vector<std::string> ShownHeroes(const Zarn::UI::HeroUI& page) {
        std::vector<std::string> out;
        for (Engine::GameObject* slot : page.Slots()) {
            if (slot->activeSelf()) {
                out.push_back(slot->name());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Opens the item popup of the stack's info type for the package's first stack of the item.
    Zarn::UI::PopupItemInfo* OpenItem(int itemId, PanelEnum panel) {
        auto selected =
            std::make_shared<Zarn::Data::SelectedItem>(nullptr, Inventory().GetItemDataInPkg(itemId));
        Reg().GetModel<Zarn::Data::IGlobalCfg>().SetSelectedItem(selected);
        UIRoot::ShowPanel(panel, PanelType::PopUI);
        return Panel<Zarn::UI::PopupItemInfo>(Zarn::Data::PanelPathArr::PanelArr[static_cast<size_t>(panel)]);
    }
};

bool Interactable(Zarn::UI::ButtonLongPress* b) {
    return b->gameObject()->GetComponent<Engine::Button>()->interactable();
}

} // namespace

TEST_F(CollectionScreens, ThePricesAreGreenWhenHeldExactlyAndRedOnceThePriceIsPaid) {
    // Alice at level 1: the first step costs 12 coins and 420 card experience; exactly that is held.
    SetUnits(Zarn::Data::Consts::ITEM_COIN_ID, 12);
    SetUnits(Zarn::Data::Consts::ITEM_KJY_ID, 420);
    Zarn::Data::CardDataPtr alice = Card(1002);
    Reg().GetModel<Zarn::Data::IGlobalCfg>().SetSelectedCard(alice);
    UIRoot::ShowPanel(PanelEnum::HeroInfoPanel, PanelType::PopUI);
    auto* info = Panel<Zarn::UI::HeroInfoPanel>("HeroInfoPanel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->txtCoinPrice->text(), "12");
    EXPECT_EQ(info->txtExpPrice->text(), "420");
    EXPECT_EQ(info->txtCoinPrice->color(), kGreen);
    EXPECT_EQ(info->txtExpPrice->color(), kGreen);
    EXPECT_EQ(info->txtLevel->text(), "1");

    info->OnClickUpgrade();
    EXPECT_EQ(alice->Level, 2);
    EXPECT_EQ(Inventory().GetCoinNum(), 0) << "exactly the price is paid";
    EXPECT_EQ(Inventory().GetCardExp(), 0);
    EXPECT_EQ(info->txtLevel->text(), "2");
    EXPECT_EQ(info->txtCoinPrice->text(), "16");
    EXPECT_EQ(info->txtCoinPrice->color(), kRed);
    EXPECT_EQ(info->txtExpPrice->color(), kRed);
    EXPECT_EQ(info->txtCoinHeld->text(), "0");

    // Nothing held: the next tap changes nothing.
    info->OnClickUpgrade();
    EXPECT_EQ(alice->Level, 2);
}

TEST_F(CollectionScreens, AtTheStoredLevelCapTheMarkerShowsInsteadOfTheUpgradeButton) {
    struct Case {
        int cardId;
        int level;
        bool atCap;
    };
    // 1002 starts at quality 1 (cap 100); 1001 at quality 2 (cap 500).
    for (const Case& c :
         {Case{1002, 100, true}, Case{1002, 99, false}, Case{1001, 100, false}, Case{1001, 500, true}}) {
        Zarn::Data::CardDataPtr card = Card(c.cardId);
        card->Level = c.level;
        Reg().GetModel<Zarn::Data::IGlobalCfg>().SetSelectedCard(card);
        UIRoot::ShowPanel(PanelEnum::HeroInfoPanel, PanelType::PopUI);
        auto* info = Panel<Zarn::UI::HeroInfoPanel>("HeroInfoPanel");
        EXPECT_EQ(info->imgMaxLevel->activeSelf(), c.atCap) << c.cardId << " at " << c.level;
        EXPECT_EQ(info->btnUpgrade->gameObject()->activeSelf(), !c.atCap) << c.cardId << " at " << c.level;
    }
}

TEST_F(CollectionScreens, TheHeroListFiltersByRaceAndCareerAndKeepsTheFilterThroughRefreshAndMode) {
    ShowPage(Zarn::Data::UIType::HeroUI);
    auto* page = Find("UIRoot/Canvas/Common/MainCityPanel/Center/HeroUI")->GetComponent<Zarn::UI::HeroUI>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Slots().size(), 5u);
    EXPECT_EQ(page->txtPkgCount->text(), "<color=#00AD43>5</color>/100");
    page->FilterFaction(2);
    EXPECT_EQ(ShownHeroes(*page), (std::vector<std::string>{"Hero_Ailisi", "Hero_Anyouling"}));
    page->FilterCareer(4);
    EXPECT_EQ(page->FilterIndex(), 11);
    EXPECT_EQ(ShownHeroes(*page), (std::vector<std::string>{"Hero_Ailier", "Hero_Alading"}));
    // The detail's back button refreshes the list: the filter holds.
    Reg().GetSystem<Zarn::Manager::IUIEventSystem>().RefreshHeroUI();
    EXPECT_EQ(ShownHeroes(*page), (std::vector<std::string>{"Hero_Ailier", "Hero_Alading"}));
    // Heads, in their own cell size, still filtered.
    page->OnClickMode();
    EXPECT_TRUE(page->isHeadMode);
    EXPECT_EQ(page->grid->cellSize(), Zarn::Data::Consts::GridHeadSize);
    for (Engine::GameObject* slot : page->Slots()) {
        EXPECT_NE(slot->GetComponent<Zarn::UI::SlotCardHead>(), nullptr);
    }
    EXPECT_EQ(ShownHeroes(*page), (std::vector<std::string>{"Hero_Ailier", "Hero_Alading"}));
    page->ShowAll();
    EXPECT_EQ(ShownHeroes(*page).size(), 5u);
    page->OnClickMode();
    EXPECT_EQ(page->grid->cellSize(), Zarn::Data::Consts::GridCardSize);
}

TEST_F(CollectionScreens, TheBagHidesCoinsDiamondsAndExperienceAndSortsStacksIntoTabs) {
    // Whatever their counts, coins, diamonds and account experience never show; card experience does.
    SetUnits(Zarn::Data::Consts::ITEM_COIN_ID, 1);
    ShowPage(Zarn::Data::UIType::KnapsackUI);
    auto* bag =
        Find("UIRoot/Canvas/Common/MainCityPanel/Center/KnapsackUI")->GetComponent<Zarn::UI::KnapsackUI>();
    ASSERT_NE(bag, nullptr);
    std::set<int> ids;
    for (const auto& ref : bag->ItemSlots()) {
        ids.insert(ref.Get()->GetItemData()->ItemId);
    }
    EXPECT_EQ(ids.count(Zarn::Data::Consts::ITEM_COIN_ID), 0u);
    EXPECT_EQ(ids.count(Zarn::Data::Consts::ITEM_DIA_ID), 0u);
    EXPECT_EQ(ids.count(Zarn::Data::Consts::ITEM_EXP_ID), 0u);
    EXPECT_EQ(ids.count(Zarn::Data::Consts::ITEM_KJY_ID), 1u);
    EXPECT_EQ(bag->ItemSlots().size(), 22u) << "25 stacks but the three ignored";
    EXPECT_EQ(bag->EquipSlots().size(), 9u);

    auto shown = [bag] {
        std::set<int> out;
        for (const auto& ref : bag->ItemSlots()) {
            if (ref.Get()->gameObject()->activeSelf()) {
                out.insert(ref.Get()->GetItemData()->ItemId);
            }
        }
        return out;
    };
    auto equipShown = [bag] {
        return std::count_if(bag->EquipSlots().begin(), bag->EquipSlots().end(),
                             [](const auto& ref) { return ref.Get()->gameObject()->activeSelf(); });
    };
    // The box tab: the fixed, optional and random boxes.
    bag->OnClickTab(2);
    EXPECT_EQ(shown(), (std::set<int>{2000003, 2000005, 4000003, 4000005, 5000003, 5000005}));
    EXPECT_EQ(equipShown(), 0);
    bag->OnClickTab(3);
    EXPECT_EQ(shown(), (std::set<int>{3000003, 3000005, 3000006}));
    bag->OnClickTab(4);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(equipShown(), 9);
    bag->OnClickTab(0);
    EXPECT_EQ(shown().size(), 22u);
    EXPECT_EQ(equipShown(), 9);

    // Pages to tabs: 1 and 2 under tab 1, 3 under 2, 4 under 3, 10 only under tab 0.
    struct PageCase {
        int page;
        int tab;
        bool shows;
    };
    for (const PageCase& c :
         {PageCase{1, 1, true}, PageCase{2, 1, true}, PageCase{3, 2, true}, PageCase{4, 3, true},
          PageCase{3, 1, false}, PageCase{10, 1, false}, PageCase{10, 2, false}, PageCase{10, 3, false},
          PageCase{10, 0, true}, PageCase{1, 4, false}}) {
        EXPECT_EQ(Zarn::UI::KnapsackUI::ShowsOnTab(c.page, c.tab), c.shows) << c.page << " on " << c.tab;
    }
}

TEST_F(CollectionScreens, TheAmountOfAStackOfOneCannotGrow) {
    // One supply box: 1 of 1, + and - inactive from the start.
    auto* popup = OpenItem(2000003, PanelEnum::PopupItemSelect_1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtAmount->text(), "1/1");
    EXPECT_FALSE(Interactable(popup->btnAdd.Get()));
    EXPECT_FALSE(Interactable(popup->btnMinus.Get()));
    EXPECT_TRUE(popup->CanUse());
    EXPECT_EQ(popup->txtName->text(), "补给箱");
    EXPECT_FALSE(popup->lowerList->transform().Children().empty()) << "the box's contents are listed";
}

TEST_F(CollectionScreens, DebrisIsCountedInWholeExchangesAndRefusedBelowOne) {
    // One purple debris of the 50 an exchange takes: nothing can be afforded.
    auto* popup = OpenItem(3000005, PanelEnum::PopupItemSelect_1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->CanAfford());
    EXPECT_FALSE(popup->CanUse());
    EXPECT_EQ(popup->txtAmount->text(), "0/0  (0)");
    EXPECT_EQ(popup->txtAmount->color(), kRed);
    EXPECT_FALSE(Interactable(popup->btnAdd.Get()));
    EXPECT_FALSE(Interactable(popup->btnMinus.Get()));
    EXPECT_FALSE(popup->sliderAmount->interactable());
    popup->OnClickUse();
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("PopupEnsureTip")->GetWndState()) << "no confirmation";
    EXPECT_FALSE(Zarn::UI::PopupTip::TipStrQueue().empty()) << "the cannot-use tip instead";
    UIRoot::HidePanel(PanelEnum::PopupItemSelect_1);

    // 75 blue debris, 30 an exchange: two whole exchanges, the rest stays.
    SetUnits(3000003, 75);
    popup = OpenItem(3000003, PanelEnum::PopupItemSelect_1);
    EXPECT_EQ(popup->MaxAmount(), 2);
    EXPECT_EQ(popup->txtAmount->text(), "1/2  (30)");
    popup->OnClickAdd();
    popup->OnClickAdd();
    EXPECT_EQ(popup->txtAmount->text(), "2/2  (60)");
    popup->OnSlider(0.f);
    EXPECT_EQ(popup->Amount(), 1) << "the slider's lowest is one exchange";
    popup->OnSlider(1.f);
    EXPECT_EQ(popup->Amount(), 2);
    auto selected = Reg().GetModel<Zarn::Data::IGlobalCfg>().GetSelectedItem();
    EXPECT_EQ(selected->AmountUsed, 60);
    popup->OnClickUse();
    auto* ensure = Find("UIRoot/WorldCanvas/PopUI/PopupEnsureTip");
    ASSERT_TRUE(ensure->activeSelf());
    ASSERT_TRUE(Find("UIRoot/WorldCanvas/PopUI/PopupEnsureTip/Window/btnConfirm")
                    ->GetComponent<Engine::Button>()
                    ->Click());
    EXPECT_EQ(Inventory().CardPackage().size(), 7u);
    EXPECT_EQ(Inventory().GetItemCount(3000003), 15);
    auto result = Reg().GetModel<Zarn::Data::IGlobalCfg>().ItemUseRes();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetRewardCard().size(), 2u);
}

TEST_F(CollectionScreens, TheItemPopupDescribesTheItemInEachLanguage) {
    auto& cfg = Reg().GetModel<Zarn::Data::IGlobalCfg>();
    struct Case {
        Zarn::Data::LangType language;
        const char* desc;
    };
    for (const Case& c :
         {Case{Zarn::Data::LangType::Chinese, "补给箱"}, Case{Zarn::Data::LangType::English, "Supply chest"},
          Case{Zarn::Data::LangType::Thailand, "หีบเสบียง"}}) {
        cfg.SetCurLanguage(c.language);
        auto* popup = OpenItem(2000003, PanelEnum::PopupItemSelect_1);
        EXPECT_EQ(popup->txtDesc->text(), c.desc);
        UIRoot::HidePanel(PanelEnum::PopupItemSelect_1);
    }
    // The equipment's description likewise (the equipment popup shows it).
    cfg.SetCurLanguage(Zarn::Data::LangType::English);
    EXPECT_EQ(Inventory().EquipInPkg().front()->GetEquipDesc(), "Gear for a warrior");
    cfg.SetCurLanguage(Zarn::Data::LangType::Chinese);
    EXPECT_EQ(Inventory().EquipInPkg().front()->GetEquipDesc(), "适合战士的装备");
}

TEST_F(CollectionScreens, PlainStockShowsOnlyItselfAndARandomBoxIsNotOpened) {
    // A summon ticket (type 2): the item popup without amount, use or contents.
    auto* info = OpenItem(Zarn::Data::Consts::ITEM_CKJ1_ID, PanelEnum::PopupItemInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->txtName->text().empty());
    EXPECT_FALSE(info->btnUse->gameObject()->activeSelf());
    EXPECT_FALSE(info->sliderAmount->gameObject()->activeSelf());
    EXPECT_FALSE(info->txtAmount->gameObject()->activeSelf());
    info->OnClickClose();
    EXPECT_FALSE(info->GetWndState());

    // A random bag (type 6): its use is refused, nothing is taken or given.
    auto* popup = OpenItem(5000003, PanelEnum::PopupItemSelect_1);
    EXPECT_TRUE(popup->btnUse->gameObject()->activeSelf());
    EXPECT_FALSE(popup->CanUse());
    const size_t stacks = Inventory().ItemInPkg().size();
    popup->OnClickUse();
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("PopupEnsureTip")->GetWndState());
    EXPECT_EQ(Inventory().GetItemCount(5000003), 1);
    EXPECT_EQ(Inventory().ItemInPkg().size(), stacks);
}
