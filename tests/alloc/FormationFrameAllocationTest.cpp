// Steady frames of the formation screen allocate nothing: three heroes in their slots (their
// dolls moving on real time while the game is paused), the coming wave's monsters, the hero list,
// drawn off-screen with the event system listening; and a doll held over another slot (lit, its
// doll moved to preview the swap) while the pointer rests.
#include "tests/ui/GameSceneFixture.h"

#include "api/CardData.h"
#include "api/IUIEventSystem.h"
#include "engine/ui/CanvasLayout.h"
#include "tests/support/AllocationCounter.h"
#include "ui/CombatReadinessPanel.h"
#include "ui/DraggableFormation.h"
#include "ui/Slots.h"

using namespace UiTest;

namespace {

class FormationFrameAllocation : public GameSceneTest {
protected:
    Engine::Vec2 ScreenOf(Engine::GameObject* go) {
        run->renderer->Prepare();
        const Engine::RectTransform* rt = go->rectTransform();
        const Engine::RectF r = rt->rect();
        const Engine::Vec3 world = rt->TransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f});
        return Engine::RectTransformUtility::WorldToScreenPoint(
            Engine::CanvasLayout::EventCamera(*Engine::CanvasLayout::RootCanvasOf(*go)), world);
    }
};

} // namespace

TEST_F(FormationFrameAllocation, TheOpenScreenAndAHeldDragAllocateNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::CombatReadinessPanel);
    Steps(2);
    auto* panel = Panel<Zarn::UI::CombatReadinessPanel>("CombatReadinessPanel");
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) {
        panel->CharSlots()[static_cast<size_t>(i)]->button->Click();
    }
    ASSERT_EQ(panel->PlacedCount(), 3);
    Steps(60); // every glyph and doll pose met once

    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 120; ++i) {
            World().Step();
        }
        EXPECT_EQ(scope.Allocations(), 0) << "the open screen";
    }

    // Slot 0's doll dragged over slot 2 and held there.
    const std::string base = "UIRoot/Canvas/Common/CombatReadinessPanel/Formations/Formation_";
    Engine::Vec2 at = ScreenOf(Find(base + "0/DragItem"));
    Engine::Input::PointerMove(at);
    Engine::Input::PointerDown(at);
    Steps(1);
    for (int i = 0; i < 10; ++i) {
        at.x += 20.f; // 400 canvas units on the 540-pixel-wide output
        Engine::Input::PointerMove(at);
        Steps(1);
    }
    ASSERT_TRUE(Find(base + "2")->GetComponent<Zarn::UI::DraggableFormation>()->SpotLightOn());
    Steps(20);
    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 120; ++i) {
            World().Step();
        }
        EXPECT_EQ(scope.Allocations(), 0) << "a held drag";
    }
    Engine::Input::PointerUp(at);
    Steps(1);
    EXPECT_EQ(Find(base + "0")->GetComponent<Zarn::UI::DraggableFormation>()->GetCharaName(),
              panel->CharSlots()[2]->GetCardData()->GetCharName());
}
