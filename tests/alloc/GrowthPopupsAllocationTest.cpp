// Steady frames of the growth popup, the equipment popups and the summon reveal allocate nothing
// once they have been shown: the growth popup with its material panel open and a material chosen,
// and closed again; the selection popup with its bars and the information popup of a worn piece;
// a ten-draw's reveal on its own timings between its steps, once every doll and effect has shown.
#include "tests/ui/GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "tests/support/AllocationCounter.h"
#include "ui/EquipPopups.h"
#include "ui/PopupQualityGrowth.h"
#include "ui/Slots.h"
#include "ui/SummonPanel.h"
#include "util/ObjectPool.h"

#include <string>
#include <vector>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

class GrowthPopupsAllocation : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(TestSupport::AllocationCountingWorks());
        Reg().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
        PressStart();
    }
    static Zarn::ZarnBase& Reg() { return Zarn::ZarnBase::Interface(); }
    long long Count(int frames) {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < frames; ++i) {
            World().Step();
        }
        return static_cast<long long>(scope.Allocations());
    }
    // A first-run hero of the given card row.
    Zarn::Data::CardDataPtr Hero(int cardId) {
        for (const auto& card : Reg().GetModel<Zarn::Data::IInventoryData>().CardPackage()) {
            if (card && card->CardId == cardId) {
                return card;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(GrowthPopupsAllocation, TheGrowthPopupOpenAndClosedAllocatesNothing) {
    auto& inventory = Reg().GetModel<Zarn::Data::IInventoryData>();
    auto& settings = Reg().GetModel<Zarn::Data::IGlobalCfg>();
    const Zarn::Data::CardDataPtr card = Hero(1005); // quality 2: the blue stone and quality-2 heroes
    ASSERT_NE(card, nullptr);
    card->Level = 10; // a star-up step
    for (int i = 0; i < 3; ++i) {
        inventory.CardPackage().push_back(
            Reg().GetSystem<Zarn::Manager::IInventorySys>().GetCardDataById(1003));
    }
    settings.SetSelectedCard(card);
    settings.SetIsEvolution(false);
    UIRoot::ShowPanel(PanelEnum::PopupQualityGrowth, PanelType::PopUI);
    Steps(10);
    auto* popup = Panel<Zarn::UI::PopupQualityGrowth>("PopupQualityGrowth");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Count(60), 0) << "the popup with its two columns";

    ASSERT_TRUE(popup->btnSelectMat.Get()->Click());
    Steps(40); // the panel has grown open and faded in
    ASSERT_TRUE(popup->MaterialPanelOpen());
    Engine::GameObject* hero =
        Find("UIRoot/WorldCanvas/PopUI/PopupQualityGrowth/Window/MaterialPanel/Content/"
             "Content/Hero_Ailuola");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->GetComponent<Engine::Button>()->Click());
    Steps(10);
    ASSERT_TRUE(hero->GetComponent<Zarn::UI::SlotCardGrowth>()->IsChosen());
    EXPECT_EQ(Count(60), 0) << "the material panel open with a material chosen";

    ASSERT_TRUE(popup->btnMatCancel.Get()->Click());
    Steps(40);
    ASSERT_FALSE(popup->MaterialPanelOpen());
    EXPECT_EQ(Count(60), 0) << "the material panel closed again";
}

TEST_F(GrowthPopupsAllocation, TheEquipmentPopupsAllocateNothing) {
    auto& settings = Reg().GetModel<Zarn::Data::IGlobalCfg>();
    auto& events = Reg().GetSystem<Zarn::Manager::IUIEventSystem>();
    const Zarn::Data::CardDataPtr ailier = Hero(1001); // a warrior: the stack of two weapons fits
    ASSERT_NE(ailier, nullptr);
    settings.SetSelectedCard(ailier);
    UIRoot::ShowPanel(PanelEnum::HeroInfoPanel, PanelType::PopUI);
    Steps(10);
    events.ShowEquipSelect(5, ailier.get(), nullptr);
    Steps(10);
    auto* select = Panel<Zarn::UI::PopupEquipSelect>("PopupEquipSelect");
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->Bars().size(), 1u);
    EXPECT_EQ(Count(60), 0) << "the selection popup";

    auto* bar = select->Bars().front()->GetComponent<Zarn::UI::EquipSelectBar>();
    ASSERT_TRUE(bar->btnEquip.Get()->Click());
    Steps(10);
    Zarn::Data::EquipData* piece = nullptr;
    for (const auto& p : Reg().GetModel<Zarn::Data::IInventoryData>().EquipHasHolder()) {
        piece = p && p->Holder == ailier ? p.get() : piece;
    }
    ASSERT_NE(piece, nullptr) << "she wears the weapon";
    events.ShowEquipInfo(piece, true);
    Steps(10);
    auto* info = Panel<Zarn::UI::PopupEquipInfo>("PopupEquipInfo");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->buttonGroup.Get()->activeSelf());
    EXPECT_EQ(Count(60), 0) << "the information popup of a worn piece";
}

TEST_F(GrowthPopupsAllocation, TheFramesOfASecondRevealBetweenItsStepsAllocateNothing) {
    UIRoot::ShowPanel(PanelEnum::SummonPanel);
    UIRoot::HidePanel(PanelEnum::MainCityPanel);
    Steps(60);
    auto* panel = Panel<Zarn::UI::SummonPanel>("SummonPanel");
    ASSERT_NE(panel, nullptr);
    // A first ten-draw on its timings puts the effects, dolls and slots it shows into the pool. A
    // ten-draw may draw any hero up to ten times: while the first one is zoomed in, every doll and
    // effect shows as well, ten of each, and a result slot of every hero, so that the second
    // reveal meets nothing for the first time (no figure, picture or name).
    panel->OnClickTen();
    Steps(150); // zoomed in
    std::vector<Engine::GameObject*> shown;
    auto& rules = Reg().GetSystem<Zarn::Manager::IInventorySys>();
    Engine::Transform* place = &panel->posLst.back().Get()->transform();
    Engine::Transform* slots = &panel->resultParent.Get()->transform();
    for (int id = 1001; id <= 1020; ++id) {
        const Zarn::Data::CardDataPtr card = rules.GetCardDataById(id);
        ASSERT_NE(card, nullptr) << id;
        for (int i = 0; i < 10; ++i) {
            shown.push_back(ThirdPart::Utility::ObjectPool::Spawn(card->GetCharUiName(), place));
        }
        Engine::GameObject* slot = ThirdPart::Utility::ObjectPool::Spawn("Slot_CardReward", slots);
        ASSERT_NE(slot, nullptr);
        slot->GetComponent<Zarn::UI::SlotCardHead>()->SetCardHead(card);
        shown.push_back(slot);
    }
    for (int quality = 1; quality <= 3; ++quality) {
        for (int i = 0; i < 10; ++i) {
            shown.push_back(
                ThirdPart::Utility::ObjectPool::Spawn("Effect_ShowCard_" + std::to_string(quality), place));
        }
    }
    Steps(3);
    for (Engine::GameObject* go : shown) {
        ThirdPart::Utility::ObjectPool::Recycle(go);
    }
    Steps(21 * 60);
    panel->OnClickConfirm();
    Steps(60);

    // The frames of the reveal where no step runs, nor ran the frame before (a step spawns from
    // the pool, and its pieces are first drawn in the next frame; the first doll of a reveal also
    // brings the world's trigger areas back), while the heroes show one by one and the zoom ends:
    // until the result slots begin, whose pictures come from the package's loader a few frames
    // after each slot. The result itself is counted once everything has shown.
    panel->OnClickTen();
    constexpr int kSlotSteps = 10 + 1; // the slots and the confirm button
    long long allocations = 0;
    int frames = 0;
    bool stepped = true; // OnClickTen ran the steps due at once
    while (panel->PendingSteps() > kSlotSteps && frames < 40 * 60) {
        const int before = panel->PendingSteps();
        TestSupport::AllocationScope scope;
        World().Step();
        const bool steps = panel->PendingSteps() != before;
        if (!steps && !stepped) {
            if (allocations == 0) {
                scope.PrintFirstAllocation();
            }
            allocations += scope.Allocations();
            ++frames;
        }
        stepped = steps;
    }
    EXPECT_GT(frames, 14 * 60) << "the heroes took their time";
    EXPECT_EQ(allocations, 0) << "over " << frames << " frames between steps";
    Steps(5 * 60);
    ASSERT_EQ(panel->PendingSteps(), 0);
    EXPECT_EQ(Count(120), 0) << "the result after the reveal";
}
