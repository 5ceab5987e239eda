// Pointer and keyboard input to interface controls, through the event system and the real
// renderer's ray casts.
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records what reaches it.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    // Names in arrival order. Tests compare the whole list, so an extra or misplaced call fails
    // them just like a missing one.
    std::vector<std::string> log;
};

class EventTest : public ::testing::Test {
protected:
    // Input is static state shared by the whole test program, so it is reset before and after each
    // test; a button left down or a queued key would otherwise reach the next one.
    EventTest() : scene(540, 960), events(scene.world, *scene.renderer) { Input::Reset(); }
    ~EventTest() override { Input::Reset(); }

    // A canvas point (reference units from the middle) as a screen point.
    Vec2 Screen(Vec2 canvasPoint) {
        scene.renderer->Prepare();
        const IRect vp = scene.renderer->Viewport();
        const float sf = scene.canvas->scaleFactor();
        // With a 540 by 960 viewport and a scale factor of 0.5, the canvas point (200, 300)
        // becomes (270 + 100, 480 + 150) = (370, 630). Y grows upwards in both systems, so there
        // is no flip.
        return {static_cast<float>(vp.w) * 0.5f + canvasPoint.x * sf,
                static_cast<float>(vp.h) * 0.5f + canvasPoint.y * sf};
    }
    void Tap(Vec2 canvasPoint) {
        // Press and release fall into separate frames. By the time Tap returns the release has
        // been processed, so a test can read its click counters at once.
        const Vec2 p = Screen(canvasPoint);
        Input::PointerDown(p);
        scene.world.Step();
        Input::PointerUp(p);
        scene.world.Step();
    }
    // Press at `from`, move in steps to `to`, release.
    void Drag(Vec2 from, Vec2 to, int steps = 8) {
        Input::PointerDown(Screen(from));
        scene.world.Step();
        for (int i = 1; i <= steps; ++i) {
            // i starts at 1, so t runs from 1/steps to exactly 1 and the last move lands on the
            // end point while the pointer is still down. With the default 8 steps, a 300 unit drag
            // moves 37.5 units a frame; fewer steps make a faster drag.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Input::PointerMove(Screen(from + (to - from) * t));
            scene.world.Step();
        }
        Input::PointerUp(Screen(to));
        scene.world.Step();
    }
    Button* AddButton(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        Image* img = scene.AddImage(name, pos, size, Color::White(), parent);
        return img->gameObject()->AddComponent<Button>();
    }

    // Declared before the event system, which is built from its world and renderer; members are
    // destroyed in reverse, so the event system goes first.
    TestSupport::RenderScene scene;
    EventSystem events;
};

} // namespace

TEST_F(EventTest, TheTopButtonOfTwoOverlappingGetsTheClick) {
    Button* below = AddButton("Below", {0.f, 0.f}, {300.f, 300.f});
    // Below covers x from -150 to 150 and Above from -100 to 200, so the tap at 20 meets both and
    // the one at -140 meets Below alone.
    Button* above = AddButton("Above", {50.f, 0.f}, {300.f, 300.f});
    int belowClicks = 0, aboveClicks = 0;
    below->onClick().AddListener([&] { ++belowClicks; });
    above->onClick().AddListener([&] { ++aboveClicks; });
    Tap({20.f, 0.f}); // on both
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    Tap({-140.f, 0.f}); // only the lower one is there
    EXPECT_EQ(belowClicks, 1);
    // Moving the lower one last in its parent draws it on top, and it takes the click.
    below->transform().SetAsLastSibling();
    Tap({20.f, 0.f});
    EXPECT_EQ(belowClicks, 2);
    // A label without ray casts does not take clicks from the button under it; one with them
    // passes its click to the button it belongs to.
    GameObject* label = scene.world.CreateUIObject("Label", &below->transform());
    // The label sits on the button's middle and covers 50 units each way, so the tap at 20 falls
    // inside it. The listener is on the parent's Button, which makes the count prove that the
    // click got past the label.
    label->rectTransform()->SetSizeDelta({100.f, 100.f});
    label->AddComponent<Text>()->SetText("label");
    Tap({20.f, 0.f});
    EXPECT_EQ(belowClicks, 3);
}

TEST_F(EventTest, ANonInteractableGroupBlocksItsChildren) {
    GameObject* panel = scene.world.CreateUIObject("Panel", &scene.canvasObject->transform());
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* b = AddButton("Button", {0.f, 0.f}, {200.f, 200.f}, panel);
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    group->SetInteractable(false);
    Tap({0.f, 0.f});
    EXPECT_EQ(clicks, 0);
    // Nothing was set on the button itself: its answer takes in the group above it.
    EXPECT_FALSE(b->IsInteractable());
    group->SetInteractable(true);
    // Interaction is switched back on first, so the missing click can come only from the ray casts
    // passing through.
    group->SetBlocksRaycasts(false);
    Tap({0.f, 0.f});
    EXPECT_EQ(clicks, 0) << "a group that blocks no ray casts lets them through to what is below";
    group->SetBlocksRaycasts(true);
    Tap({0.f, 0.f});
    EXPECT_EQ(clicks, 1);
    panel->SetActive(false);
    Tap({0.f, 0.f});
    EXPECT_EQ(clicks, 1) << "an inactive panel takes no clicks";
}

TEST_F(EventTest, AHoldSendsDownWithoutUpUntilRelease) {
    Image* img = scene.AddImage("Hold", {0.f, 0.f}, {200.f, 200.f}, Color::White());
    auto* rec = img->gameObject()->AddComponent<Recorder>();
    Input::PointerDown(Screen({0.f, 0.f}));
    // Thirty frames without new input must add nothing: neither the press nor the entry is
    // repeated while the pointer rests.
    scene.world.StepFrames(30);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down"}));
    Input::PointerUp(Screen({0.f, 0.f}));
    scene.world.Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    // Pressed, moved off and released outside: exit, up, no click.
    rec->log.clear();
    // The pointer has stayed over the image since the first release, so this press brings no
    // second enter.
    Input::PointerDown(Screen({0.f, 0.f}));
    scene.world.Step();
    // The image ends 100 units from the middle, so 400 is well outside. The up still goes to the
    // object that took the press, while a click also needs the release to be over it.
    Input::PointerMove(Screen({400.f, 0.f}));
    scene.world.Step();
    Input::PointerUp(Screen({400.f, 0.f}));
    scene.world.Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "exit", "up"}));
}

TEST_F(EventTest, ADragInAScrollViewScrollsAndDoesNotClick) {
    GameObject* view = scene.world.CreateUIObject("View", &scene.canvasObject->transform());
    view->rectTransform()->SetSizeDelta({600.f, 600.f});
    view->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1.f});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = scene.world.CreateUIObject("Content", &view->transform());
    // Anchored along the view's top edge with the pivot at its own top, the content has
    // anchoredPosition y 0 when the list is at its start, and y grows as it scrolls. A width delta
    // of 0 keeps it as wide as the view; its height of 1800 leaves 1800 - 600 = 1200 to travel.
    content->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->rectTransform()->SetPivot({0.5f, 1.f});
    content->rectTransform()->SetSizeDelta({0.f, 1800.f});
    scroll->SetContent(content);
    Button* item = AddButton("Item", {0.f, -300.f}, {500.f, 200.f}, content);
    // The view's top is 300 above the canvas middle, so 300 below the content's top puts the
    // button's middle at (0, 0). It reaches 100 units up and down from there, which is why both
    // the tap at 0 and the drag from -50 start on it.
    item->gameObject()->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f}); // 300 below the top
    int clicks = 0;
    item->onClick().AddListener([&] { ++clicks; });
    scene.world.Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "the list starts at its top";

    Tap({0.f, 0.f});
    EXPECT_EQ(clicks, 1) << "a tap on an item clicks it";
    Drag({0.f, -50.f}, {0.f, 250.f}); // upwards, starting on the item
    EXPECT_EQ(clicks, 1) << "a drag does not click";
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 300.f, 30.f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);
    // Once the list has come to rest, a short movement (under the threshold) still clicks.
    scene.world.StepFrames(120);
    scroll->SetVerticalNormalizedPosition(1.f);
    scene.world.Step();
    const Vec2 at = item->transform().position().XY(); // a Screen canvas's world is the screen
    Input::PointerDown(at);
    scene.world.Step();
    Input::PointerMove(at + Vec2{3.f, 4.f});
    scene.world.Step();
    Input::PointerUp(at + Vec2{3.f, 4.f});
    scene.world.Step();
    EXPECT_EQ(clicks, 2);

    // Pulled past the top, the content springs back once released.
    scroll->SetVerticalNormalizedPosition(1.f);
    scene.world.Step();
    // Pulling down from the top drives y below 0, where there is no more list to show. The 300
    // units of pointer travel must turn into something between 10 and 300 of give.
    Drag({0.f, 0.f}, {0.f, -300.f});
    EXPECT_LT(content->rectTransform()->anchoredPosition().y, -10.f) << "the elastic edge gives way";
    EXPECT_GT(content->rectTransform()->anchoredPosition().y, -300.f) << "but less than the pointer moved";
    scene.world.StepFrames(60);
    EXPECT_NEAR(content->rectTransform()->anchoredPosition().y, 0.f, 1.f);

    // A fast flick keeps the content gliding after release (inertia), slowing down.
    Drag({0.f, -200.f}, {0.f, 100.f}, 3);
    // Drag has already stepped the frame of the release, so from here on there is no pointer input
    // and any further movement comes from the velocity alone. The 3 steps made the drag 100 units
    // a frame.
    const float afterRelease = content->rectTransform()->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.f);
    scene.world.StepFrames(10);
    EXPECT_GT(content->rectTransform()->anchoredPosition().y, afterRelease + 5.f);

    // The wheel scrolls too; positions clamp.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(-3.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-3f);
    // The list is at its bottom after the clamp, with y near 1200, so scrolling towards the top
    // has room to lower it.
    const float before = content->rectTransform()->anchoredPosition().y;
    Input::Scroll(Screen({0.f, 0.f}), {0.f, 1.f});
    scene.world.Step();
    EXPECT_LT(content->rectTransform()->anchoredPosition().y, before) << "the wheel away shows what is above";
}

TEST_F(EventTest, ControlsAnswerThePointer) {
    // Toggles of a group.
    GameObject* groupObj = scene.world.CreateUIObject("Tabs", &scene.canvasObject->transform());
    auto* group = groupObj->AddComponent<ToggleGroup>();
    Image* a = scene.AddImage("A", {-200.f, 600.f}, {150.f, 100.f}, Color::White(), groupObj);
    Image* b = scene.AddImage("B", {0.f, 600.f}, {150.f, 100.f}, Color::White(), groupObj);
    auto* ta = a->gameObject()->AddComponent<Toggle>();
    auto* tb = b->gameObject()->AddComponent<Toggle>();
    Image* mark = scene.AddImage("Mark", {0.f, 0.f}, {40.f, 40.f}, Color::Black(), b->gameObject());
    // The mark lies on the middle of B, just where the tap lands; left as a ray cast target it
    // would be the thing hit.
    mark->SetRaycastTarget(false);
    tb->SetGraphic(mark);
    ta->SetGroup(group);
    tb->SetGroup(group);
    ta->SetIsOn(true);
    Tap({0.f, 600.f});
    EXPECT_TRUE(tb->isOn());
    EXPECT_FALSE(ta->isOn());
    EXPECT_FLOAT_EQ(mark->tint().a, 1.f) << "the mark shows";
    Tap({0.f, 600.f});
    EXPECT_TRUE(tb->isOn()) << "the group keeps one on";

    // A slider: a press on the track jumps there, a drag follows.
    GameObject* track = scene.world.CreateUIObject("Slider", &scene.canvasObject->transform());
    track->rectTransform()->SetAnchoredPosition({0.f, 300.f});
    track->rectTransform()->SetSizeDelta({800.f, 60.f});
    track->AddComponent<Image>();
    auto* slider = track->AddComponent<Slider>();
    GameObject* fill = scene.world.CreateUIObject("Fill", &track->transform());
    fill->AddComponent<Image>()->SetColor({0.f, 1.f, 0.f, 1.f});
    // Without a size of its own the fill is as large as its anchors make it, so anchorMax.x is its
    // right edge as a fraction of the track.
    fill->rectTransform()->SetSizeDelta({0.f, 0.f});
    slider->SetFillRect(fill);
    Tap({200.f, 300.f}); // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_NEAR(fill->rectTransform()->anchorMax().x, 0.75f, 0.01f) << "the fill follows";
    Drag({200.f, 300.f}, {-400.f, 300.f});
    EXPECT_NEAR(slider->value(), 0.f, 0.01f);
    // At -300, 100 units in from the left edge, a leftover fill would show green over the white
    // track.
    scene.Draw();
    EXPECT_TRUE(TestSupport::Near(scene.AtCanvas(-300.f, 300.f), TestSupport::kWhite)) << "no fill at 0";

    // Looks: pressed while held, disabled when not interactable.
    Button* button = AddButton("Look", {0.f, -300.f}, {300.f, 120.f});
    Input::PointerDown(Screen({0.f, -300.f}));
    scene.world.Step();
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    EXPECT_LT(button->targetGraphic()->tint().r, 0.9f);
    Input::PointerUp(Screen({0.f, -300.f}));
    scene.world.Step();
    // The pointer is still over the button after the release, so it falls back to Highlighted and
    // not to its resting look.
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    button->SetInteractable(false);
    scene.world.Step();
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    EXPECT_LT(button->targetGraphic()->tint().a, 1.f);
}

TEST_F(EventTest, ADropdownOpensPicksAndCloses) {
    Image* box = scene.AddImage("Language", {0.f, 0.f}, {400.f, 80.f}, Color::White());
    auto* dd = box->gameObject()->AddComponent<Dropdown>();
    GameObject* caption = scene.world.CreateUIObject("Label", &box->transform());
    auto* captionText = caption->AddComponent<Text>();
    captionText->SetRaycastTarget(false);
    dd->SetCaptionText(captionText);
    dd->SetOptions({"中文", "English", "ไทย"});
    int changes = 0;
    dd->onValueChanged().AddListener([&](int) { ++changes; });
    Tap({0.f, 0.f});
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(dd->list()->transform().childCount(), 3);
    // The box ends 40 below the middle and each row is as high as the box, 80: two rows down and
    // half of the third gives -40 - 160 - 40 = -240.
    Tap({0.f, -40.f - 80.f * 2.f - 40.f}); // the third item
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(captionText->text(), "ไทย");
    EXPECT_EQ(changes, 1);
    // A click beside the open list closes it and changes nothing.
    Tap({0.f, 0.f});
    ASSERT_TRUE(dd->IsExpanded());
    Tap({0.f, 700.f});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    // Objects are removed at the end of a frame, so one more passes before the name is looked up.
    scene.world.Step();
    EXPECT_EQ(scene.world.Find("Canvas/Dropdown List"), nullptr) << "the list is gone";
}

TEST_F(EventTest, AnInputFieldTakesFocusTextDeletionAndComposition) {
    Image* bg = scene.AddImage("Name", {0.f, 0.f}, {600.f, 100.f}, Color::White());
    auto* field = bg->gameObject()->AddComponent<InputField>();
    GameObject* textObj = scene.world.CreateUIObject("Text", &bg->transform());
    textObj->rectTransform()->SetSizeDelta({560.f, 80.f});
    auto* shown = textObj->AddComponent<Text>();
    shown->SetFontSize(40);
    shown->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    std::vector<std::string> ended;
    field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });

    Input::TextTyped("ignored"); // nothing is focused
    scene.world.Step();
    EXPECT_EQ(field->text(), "");
    Tap({0.f, 0.f});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    Input::TextTyped("Héllo");
    Input::TextTyped(" 世界");
    scene.world.Step();
    EXPECT_EQ(field->text(), "Héllo 世界");
    EXPECT_EQ(shown->text(), "Héllo 世界");
    // The four keys are handled in one frame, in order: Backspace takes 界, the two Lefts move the
    // caret over 世 and the blank, and Delete removes the blank. The caret ends between o and 世. As
    // 世 takes three bytes in UTF-8, each step has to move by whole characters.
    Input::KeyDown(KeyCode::Backspace);
    Input::KeyDown(KeyCode::Left);
    Input::KeyDown(KeyCode::Left);
    Input::KeyDown(KeyCode::Delete);
    scene.world.Step();
    EXPECT_EQ(field->text(), "Héllo世") << "one character off the end, then the blank after the caret";
    // The input method's composition shows at the caret until it is committed.
    Input::Composition("ni", 2);
    scene.world.Step();
    EXPECT_EQ(field->text(), "Héllo世");
    EXPECT_EQ(shown->text(), "Hélloni世");
    // The composition is cleared before the finished character is typed, so the field must not end
    // up holding both "ni" and 你.
    Input::Composition("", 0);
    Input::TextTyped("你");
    scene.world.Step();
    EXPECT_EQ(field->text(), "Héllo你世");
    scene.Draw();
    GameObject* caret = scene.world.Find("Canvas/Name/Text/Caret");
    ASSERT_NE(caret, nullptr);
    // Return ends the editing once.
    Input::KeyDown(KeyCode::Return);
    scene.world.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Héllo你世"}));
    Tap({0.f, 600.f}); // elsewhere: no second end
    EXPECT_EQ(ended.size(), 1u);
    // Focus, then a tap elsewhere ends the editing too.
    Tap({0.f, 0.f});
    Tap({0.f, 600.f});
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_FALSE(Input::textInputWanted());
}
