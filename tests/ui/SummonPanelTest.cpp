// The summon screen on the real scene: a ten-draw's heroes, dolls and result slots come on real
// time while the game is paused, and a reveal cut short by confirm stays gone; a draw that cannot
// be paid shows nothing.
#include "GameSceneFixture.h"

#include "api/IInventoryData.h"
#include "api/IUIEventSystem.h"
#include "engine/Time.h"
#include "ui/SummonPanel.h"
#include "util/UtiGeneral.h"

using namespace UiTest;

namespace {

class SummonRevealTest : public GameSceneTest {
protected:
    Zarn::UI::SummonPanel* Open() {
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
        PressStart();
        Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::SummonPanel);
        Steps(2);
        return Panel<Zarn::UI::SummonPanel>("SummonPanel");
    }
    bool Active(std::string_view path) {
        Engine::GameObject* go = World().Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    static constexpr std::string_view kConfirm = "UIRoot/Canvas/Common/SummonPanel/btnConfirm";
    static constexpr std::string_view kResult = "UIRoot/Canvas/Common/SummonPanel/ResultArea";
};

} // namespace

TEST_F(SummonRevealTest, ATenDrawRevealsOnRealTimeWhileTheGameIsPaused) {
    Zarn::UI::SummonPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    const size_t cards = inventory.CardPackage().size();
    Engine::Time::SetTimeScale(0.f);
    panel->OnClickTen();
    EXPECT_EQ(inventory.CardPackage().size(), cards + 10) << "the cards join the package at once";
    EXPECT_TRUE(Active(kResult));
    EXPECT_FLOAT_EQ(panel->WaitTimeSum(), 18.f);
    EXPECT_NEAR(panel->ConfirmTime(), 20.1f, 1e-4f);
    Steps(60 * 3); // 3 s of real time: the zoom and the first hero
    EXPECT_FALSE(Active(kConfirm));
    EXPECT_EQ(panel->ReusableObjects().size(), 2u) << "the first hero's effect and doll";
    panel->OnClickConfirm();
    EXPECT_FALSE(Active(kResult));
    EXPECT_TRUE(panel->ReusableObjects().empty());
    Steps(60 * 3);
    EXPECT_TRUE(panel->ReusableObjects().empty()) << "the reveal cut short does not come back";

    // Skipped: the heroes at once, the confirm button half a second later.
    panel->SetSkip(true);
    panel->OnClickTen();
    EXPECT_EQ(panel->ReusableObjects().size(), 20u) << "ten effects and ten slots at once";
    Steps(20);
    EXPECT_EQ(panel->ReusableObjects().size(), 30u);
    EXPECT_FALSE(Active(kConfirm));
    Steps(12);
    EXPECT_TRUE(Active(kConfirm));
    Engine::Time::SetTimeScale(1.f);
}

TEST_F(SummonRevealTest, ADrawThatCannotBePaidShowsNothing) {
    Zarn::UI::SummonPanel* panel = Open();
    auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    inventory.ItemInPkg().clear();
    const size_t cards = inventory.CardPackage().size();
    panel->OnClickTen();
    panel->OnClickOne();
    Steps(60);
    EXPECT_EQ(inventory.CardPackage().size(), cards);
    EXPECT_FALSE(Active(kResult));
    EXPECT_TRUE(panel->ReusableObjects().empty());
}
