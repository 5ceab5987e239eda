// Steady frames of the summon screen allocate nothing: idle with its buttons, toggle and pool tabs
// under fading groups, and showing a ten-draw's result (ten effects playing, ten dolls, ten slots)
// once its steps have run and it has been shown once.
#include "tests/ui/GameSceneFixture.h"

#include "api/IUIEventSystem.h"
#include "tests/support/AllocationCounter.h"
#include "ui/SummonPanel.h"

using namespace UiTest;

namespace {

class SummonScreenAllocation : public GameSceneTest {
protected:
    long long Count(int frames) {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < frames; ++i) {
            World().Step();
        }
        return static_cast<long long>(scope.Allocations());
    }
};

} // namespace

TEST_F(SummonScreenAllocation, IdleAndShowingAResultAllocateNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::SummonPanel);
    Zarn::UI::UIRoot::HidePanel(Zarn::Data::PanelEnum::MainCityPanel);
    Steps(60);
    auto* panel = Panel<Zarn::UI::SummonPanel>("SummonPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Count(120), 0) << "idle";

    panel->SetSkip(true);
    for (int round = 0; round < 2; ++round) { // the second time the pool has every piece
        if (round > 0) {
            panel->OnClickConfirm();
            Steps(60);
        }
        panel->OnClickTen();
        Steps(180); // the steps have run, the fades ended, the effects looped
    }
    ASSERT_EQ(panel->ReusableObjects().size(), 30u);
    EXPECT_EQ(Count(120), 0) << "showing the result";
}
