// The screens drawn off-screen on the real scene: a popup with tips stands above the main city
// whatever was shown last; the summon screen's pool tabs pick the pool; confirming three fixed
// boxes previews and grants their contents three times over.
#include "GameSceneFixture.h"

#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IRewardSystem.h"
#include "api/ISummonSystem.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "engine/render/Bitmap.h"
#include "ui/BagScreens.h"
#include "ui/HeroScreens.h"
#include "ui/PopupEnsureTip.h"

#include <cstdlib>
#include <string>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

class ScreensTest : public GameSceneTest {
protected:
    // Draws the next frame and reads it back.
    const Engine::Bitmap& Draw() {
        Steps(1);
        run->renderer->ReadFrame(frame);
        return frame;
    }
    // The pixel at a point of the canvas (reference units from its middle; the 540 x 960 output
    // shows the canvas at half size).
    Engine::Color32 At(float cx, float cy) const {
        const int x = static_cast<int>(270.f + cx * 0.5f);
        const int y = 959 - static_cast<int>(480.f + cy * 0.5f);
        return frame.At(x, y);
    }
    static int Luma(Engine::Color32 c) { return c.r * 3 + c.g * 6 + c.b; }
    Engine::Bitmap frame;
};

bool Same(Engine::Color32 a, Engine::Color32 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

} // namespace

TEST_F(ScreensTest, APopupAndItsTipsDrawAboveTheCommonLayerWhateverWasShownLast) {
    Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    // Inside the rune popup's window, below where tips rise; and on its dim mask, beside it.
    const Engine::Vec2 inWindow{0.f, -200.f};
    const Engine::Vec2 onMask{0.f, -700.f};
    Draw();
    const Engine::Color32 cityWindow = At(inWindow.x, inWindow.y);
    const Engine::Color32 cityMask = At(onMask.x, onMask.y);

    UIRoot::ShowPanel(PanelEnum::PopupRune, PanelType::PopUI);
    Zarn::UI::PopupTip::ShowTip("Coming soon");
    Zarn::UI::PopupTip::ShowTip("功能开发中", false);
    Steps(70);
    // A screen shown after the popup is the last panel of its layer; the pop-up layer still draws
    // over it. (The summon screen: its frame has no show step that would clear the tips.)
    UIRoot::ShowPanel(PanelEnum::SummonPanel);
    Draw();
    const Engine::Color32 withCity = At(inWindow.x, inWindow.y);
    EXPECT_LT(Luma(At(onMask.x, onMask.y)), Luma(cityMask)) << "the popup's mask dims the screen below";
    EXPECT_FALSE(Same(withCity, cityWindow)) << "the popup's window hides the screen below";
    std::string error;
    run->renderer->RequestCapture();
    run->renderer->DrawFrame();
    ASSERT_NE(run->renderer->Captured(), nullptr);
    EXPECT_TRUE(run->renderer->Captured()->SavePng(temp.path() / "popup_over_city.png", &error)) << error;
    // Two tips are on screen, above the popup.
    int tips = 0;
    for (Engine::Transform* t : Zarn::UI::PopupTip::TipParent()->transform().Children()) {
        tips += t->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(tips, 2);
    Engine::Transform& pop = Find("UIRoot/WorldCanvas/PopUI")->transform();
    EXPECT_EQ(pop.GetChild(pop.childCount() - 1)->gameObject()->name(), "PopupTip") << "tips stay in front";

    // Without the screens under it the popup's window looks the same: it is drawn over them.
    UIRoot::HidePanel(PanelEnum::SummonPanel);
    UIRoot::HidePanel(PanelEnum::MainCityPanel);
    Draw();
    EXPECT_TRUE(Same(At(inWindow.x, inWindow.y), withCity));
}

TEST_F(ScreensTest, ThePoolTabsOfTheSummonScreenPickThePool) {
    UIRoot::ShowPanel(PanelEnum::SummonPanel);
    Steps(2);
    auto& summon = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::ISummonSystem>();
    Engine::GameObject* tab =
        Find("UIRoot/Canvas/Common/SummonPanel/SummonControls/PoolTabs/Content/btnPool_2");
    ASSERT_TRUE(tab->GetComponent<Engine::Button>()->Click());
    EXPECT_EQ(summon.PageIndex().Value(), 2);
    EXPECT_EQ(tab->transform().GetSiblingIndex(), 1) << "the chosen tab becomes the second child";
    Steps(20);
    EXPECT_NEAR(tab->transform().localScale().x, 1.3f, 1e-3f);
}

TEST_F(ScreensTest, ConfirmingThreeFixedBoxesPreviewsAndGrantsTheirContentsThreeTimes) {
    auto& reg = Zarn::ZarnBase::Interface();
    auto& inventory = reg.GetModel<Zarn::Data::IInventoryData>();
    // A fixed box (item type 3) from the item table, three units of it in the bag.
    int boxId = 0;
    for (const auto& row : inventory.ItemCfg()) {
        if (row.Type() == 3) {
            boxId = row.Id();
            break;
        }
    }
    ASSERT_NE(boxId, 0);
    Zarn::Data::ItemDataPtr box = inventory.GetItemData(boxId, 3);
    inventory.ItemInPkg().push_back(box);
    const std::optional<Zarn::Data::ItemList> contents =
        reg.GetSystem<Zarn::Manager::IRewardSystem>().GetBagItem(*box);
    ASSERT_TRUE(contents && !contents->empty());
    std::vector<std::pair<int, int>> before;
    for (const auto& stack : *contents) {
        before.emplace_back(stack->ItemId, inventory.GetItemCount(stack->ItemId));
    }
    auto selected = std::make_shared<Zarn::Data::SelectedItem>(nullptr, box);
    reg.GetModel<Zarn::Data::IGlobalCfg>().SetSelectedItem(selected);

    // The amount popup starts at 1 of 3; + twice chooses all three.
    UIRoot::ShowPanel(PanelEnum::PopupItemSelect_1, PanelType::PopUI);
    auto* amount = Panel<Zarn::UI::PopupItemInfo>("PopupItemSelect_1");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(selected->AmountUsed, 1);
    amount->OnClickAdd();
    amount->OnClickAdd();
    amount->OnClickAdd(); // no fourth
    EXPECT_EQ(amount->Amount(), 3);
    EXPECT_EQ(selected->AmountUsed, 3);
    UIRoot::ShowPanel(PanelEnum::PopupEnsureTip, PanelType::PopUI);
    auto* ensure = Panel<Zarn::UI::PopupEnsureTip>("PopupEnsureTip");
    ASSERT_NE(ensure, nullptr);
    ASSERT_EQ(ensure->SlotObjLst().size(), contents->size()) << "one preview slot per stack";
    for (Engine::GameObject* slot : ensure->SlotObjLst()) {
        EXPECT_EQ(slot->name().rfind("Slot_Item_Show", 0), 0u) << slot->name();
        EXPECT_EQ(ParentName(slot), "rewardParent");
    }

    ASSERT_TRUE(ensure->btnConfirm->Click());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(inventory.GetItemCount(before[i].first), before[i].second + 3 * (*contents)[i]->Number)
            << before[i].first;
    }
    EXPECT_EQ(inventory.GetItemCount(boxId), 0) << "the three boxes are used";
    EXPECT_FALSE(ensure->GetWndState());
    EXPECT_FALSE(Panel<Zarn::UI::PanelBase>("PopupItemSelect_1")->GetWndState()) << "the item popup goes too";
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("PopupRewardInfo")->GetWndState());
    EXPECT_EQ(reg.GetModel<Zarn::Data::IGlobalCfg>().GetSelectedItem(), nullptr);

    // Cancelling closes only the confirmation.
    reg.GetModel<Zarn::Data::IGlobalCfg>().SetSelectedItem(selected);
    UIRoot::ShowPanel(PanelEnum::PopupItemSelect_1, PanelType::PopUI);
    UIRoot::ShowPanel(PanelEnum::PopupEnsureTip, PanelType::PopUI);
    ASSERT_TRUE(ensure->btnCancel->Click());
    EXPECT_FALSE(ensure->GetWndState());
    EXPECT_TRUE(Panel<Zarn::UI::PanelBase>("PopupItemSelect_1")->GetWndState());
}
