#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// NaN compares false with every number, so a clamp built on plain comparisons can let it through.
// The setters need a rule of their own for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ClampCase {
    float in;
    float out;
};

// Every test gets a fresh world whose frames last 0.1 s, so ten frames make one second.
class UiTest : public ::testing::Test {
protected:
    World world{std::make_unique<FixedStepClock>(0.1f)};
};

} // namespace

TEST_F(UiTest, UnitValuesAreClamped) {
    const ClampCase cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {7.f, 1.f}, {kNaN, 0.f}};
    GameObject* go = world.CreateUIObject("e");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    // Fill amount and alpha share one rule: values are held within 0 to 1, and NaN becomes 0.
    for (const ClampCase& c : cases) {
        image->SetFillAmount(c.in);
        group->SetAlpha(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << c.in;
        EXPECT_FLOAT_EQ(group->alpha(), c.out) << c.in;
    }
}

TEST_F(UiTest, TextKeepsSizeAndAlignmentValid) {
    auto* text = world.CreateUIObject("t")->AddComponent<Text>();
    // Sizes below 1 are raised to 1.
    text->SetFontSize(0);
    EXPECT_EQ(text->fontSize(), 1);
    text->SetAlignment(TextAnchor::LowerRight);
    EXPECT_EQ(text->alignment(), TextAnchor::LowerRight);
    // The value 12 falls back to UpperLeft. LowerRight was set before, so the result cannot be a
    // leftover of the earlier state.
    text->SetAlignment(static_cast<TextAnchor>(12));
    EXPECT_EQ(text->alignment(), TextAnchor::UpperLeft);
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractable) {
    GameObject* root = world.CreateUIObject("Panel");
    GameObject* go = world.CreateUIObject("Btn", &root->transform());
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    // The id is kept because it is the only handle for removing a lambda later.
    const int id = button->onClick().AddListener([&] { ++clicks; });

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    button->SetInteractable(true);

    go->SetActive(false);
    EXPECT_FALSE(button->Click()) << "an inactive button does not click";
    go->SetActive(true);

    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);

    auto* group = root->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(button->Click()) << "a canvas group above switches it off";
    auto* own = go->AddComponent<CanvasGroup>();
    // The search for groups goes upwards from the button. This one sits on the button itself and
    // ends the search before it reaches the panel's group.
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->Click()) << "unless a group on the way ignores its parents";
    // Takes the shield away again, so that the next click succeeds only because the panel's group
    // is disabled.
    own->SetIgnoreParentGroups(false);
    group->SetEnabled(false);
    EXPECT_TRUE(button->Click()) << "a disabled group does not count";
    // Three clicks got through: the first, the shielded one and the one with the group disabled.
    // The refused ones ran no listener.
    EXPECT_EQ(clicks, 3);

    EXPECT_TRUE(button->onClick().RemoveListener(id));
    // An id works once; removing it again reports false.
    EXPECT_FALSE(button->onClick().RemoveListener(id));
    button->Click();
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiTest, ListenersChangingTheListWhileInvoked) {
    UiEvent<int> ev;
    std::vector<std::string> log;
    int second = 0;
    int self = 0;
    // The lambda captures self by reference, because the id is known only after AddListener has
    // returned.
    self = ev.AddListener([&](int v) {
        log.push_back("self" + std::to_string(v));
        // The listener removes itself while its body is still running and then goes on using its
        // captures, so the event has to keep the callable alive until it returns.
        ev.RemoveListener(self);
        ev.AddListener([&](int w) { log.push_back("late" + std::to_string(w)); });
    });
    ev.AddListener([&](int v) {
        log.push_back("a" + std::to_string(v));
        // Removes a listener that comes later in the same round, which must then be skipped.
        ev.RemoveListener(second);
    });
    second = ev.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "a1"})) << "removed is skipped, added waits";
    log.clear();
    // In the second round self is gone, a runs first and the listener added during the first round
    // follows it.
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "late2"}));
    // What remains is a and one late listener, since self ran only once and so added only one.
    EXPECT_EQ(ev.ListenerCount(), 2);
    ev.RemoveAllListeners();
    EXPECT_EQ(ev.ListenerCount(), 0);
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    auto* s = world.CreateUIObject("s")->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    s->SetMaxValue(10.f);

    struct Step {
        float set;
        float value;
    };
    // The range is 0 to 10 here. NaN differs from the other bad inputs: it leaves the value at 10
    // instead of moving it to a bound.
    const Step steps[] = {{4.f, 4.f},   {4.f, 4.f},   {-3.f, 0.f}, {-5.f, 0.f},
                          {12.f, 10.f}, {kNaN, 10.f}, {2.5f, 2.5f}};
    for (const Step& st : steps) {
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value) << st.set;
    }
    // Seven sets make four notifications: the second 4, the -5 and the NaN leave the value as it
    // was. Listeners get the clamped value, not the requested one.
    EXPECT_EQ(seen, (std::vector<float>{4.f, 0.f, 10.f, 2.5f})) << "a set that changes nothing is silent";

    seen.clear();
    // Rounds 2.5 up to 3, where rounding halves to the even number would give 2. The change is
    // also notified, as the first entry checked below shows.
    s->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 3.f) << "switching whole numbers on rounds at once";
    // 7.6 rounds to the 8 that 7.5 already gave, so the last step is silent.
    const Step whole[] = {{2.4f, 2.f}, {2.6f, 3.f}, {7.5f, 8.f}, {7.6f, 8.f}};
    for (const Step& st : whole) {
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value) << st.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{3.f, 2.f, 3.f, 8.f}));

    seen.clear();
    // The value drops from 8 to 5 and listeners hear of it, although nobody called SetValue.
    s->SetMaxValue(5.f);
    EXPECT_FLOAT_EQ(s->value(), 5.f) << "a smaller range pulls the value in";
    s->SetValueWithoutNotify(1.f);
    EXPECT_FLOAT_EQ(s->value(), 1.f);
    EXPECT_EQ(seen, (std::vector<float>{5.f}));
    // The position within the range 0 to 5 is 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.2f);
    // 0.5 of the range is 2.5, which whole numbers turn into 3.
    s->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s->value(), 3.f) << "2.5 rounded";

    // With both bounds at 5 the range has no width, and a plain division by it would not give a
    // usable number; 0 is reported instead.
    s->SetMinValue(5.f);
    s->SetMaxValue(5.f);
    EXPECT_FLOAT_EQ(s->value(), 5.f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.f) << "an empty range";
}

// The fill stretches from the start of the track to the value and the handle stands at it, in
// each direction; a fill or handle freed under a slider is let go, a new one is taken up.
TEST_F(UiTest, SliderFillAndHandleFollowTheValueInEveryDirection) {
    struct Case {
        SliderDirection direction;
        Vec2 fillMin, fillMax, handleMin, handleMax; // at value 0.25
        Vec2 startMin, startMax;                     // the handle and the fill at value 0
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight,
         {0.f, 0.f},
         {0.25f, 1.f},
         {0.25f, 0.f},
         {0.25f, 1.f},
         {0.f, 0.f},
         {0.f, 1.f}},
        {SliderDirection::RightToLeft,
         {0.75f, 0.f},
         {1.f, 1.f},
         {0.75f, 0.f},
         {0.75f, 1.f},
         {1.f, 0.f},
         {1.f, 1.f}},
        {SliderDirection::BottomToTop,
         {0.f, 0.f},
         {1.f, 0.25f},
         {0.f, 0.25f},
         {1.f, 0.25f},
         {0.f, 0.f},
         {1.f, 0.f}},
        {SliderDirection::TopToBottom,
         {0.f, 0.75f},
         {1.f, 1.f},
         {0.f, 0.75f},
         {1.f, 0.75f},
         {0.f, 1.f},
         {1.f, 1.f}},
    };
    for (const Case& c : cases) {
        const int where = static_cast<int>(c.direction);
        GameObject* track = world.CreateUIObject("Track");
        GameObject* fill = world.CreateUIObject("Fill", &track->transform());
        GameObject* handle = world.CreateUIObject("Handle", &track->transform());
        auto* s = track->AddComponent<Slider>();
        s->SetDirection(c.direction);
        s->SetFillRect(fill);
        s->SetHandleRect(handle);
        s->SetValue(0.25f);
        world.Step();
        EXPECT_EQ(fill->rectTransform()->anchorMin(), c.fillMin) << where;
        EXPECT_EQ(fill->rectTransform()->anchorMax(), c.fillMax) << where;
        EXPECT_EQ(handle->rectTransform()->anchorMin(), c.handleMin) << where;
        EXPECT_EQ(handle->rectTransform()->anchorMax(), c.handleMax) << where;

        world.Destroy(fill);
        world.Step();
        EXPECT_EQ(s->fillRect(), nullptr) << where;
        s->SetValue(0.f);
        world.Step(); // restyled without the freed fill
        EXPECT_EQ(handle->rectTransform()->anchorMin(), c.startMin) << where;
        EXPECT_EQ(handle->rectTransform()->anchorMax(), c.startMax) << where;
        GameObject* again = world.CreateUIObject("Fill", &track->transform());
        s->SetFillRect(again);
        world.Step();
        EXPECT_EQ(again->rectTransform()->anchorMin(), c.startMin) << where;
        EXPECT_EQ(again->rectTransform()->anchorMax(), c.startMax) << where;
        world.Destroy(track);
        world.Step();
    }
}

TEST_F(UiTest, ToggleNotifiesOnChangeAndGroupKeepsOneOn) {
    GameObject* bar = world.CreateUIObject("Bar");
    auto* group = bar->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto* t = world.CreateUIObject("Tab" + std::to_string(i), &bar->transform())->AddComponent<Toggle>();
        // Takes i by value, because the listeners run after the loop variable is gone.
        t->onValueChanged().AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t->SetGroup(group);
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    tabs[0]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"0+"}));
    EXPECT_TRUE(tabs[1]->Click());
    // The group switches the old tab off before the new one reports itself on, so a listener never
    // hears of two tabs on at once.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[1]}));

    log.clear();
    // The click is accepted and returns true although the state stays, and no listener is told.
    EXPECT_TRUE(tabs[1]->Click());
    EXPECT_TRUE(tabs[1]->isOn()) << "the last one on stays on";
    EXPECT_TRUE(log.empty());
    // Lifts the rule that one tab stays on, so the same click now switches the last tab off.
    group->SetAllowSwitchOff(true);
    tabs[1]->Click();
    EXPECT_FALSE(group->AnyTogglesOn());

    tabs[2]->SetInteractable(false);
    EXPECT_FALSE(tabs[2]->Click());
    EXPECT_FALSE(tabs[2]->isOn());

    // A freed member leaves the group.
    tabs[2]->SetIsOn(true);
    // The object is gone after the step, so the pointer in tabs[2] must not be used from there on.
    world.Destroy(tabs[2]->gameObject());
    world.Step();
    EXPECT_FALSE(group->AnyTogglesOn());
    // Only the listeners are skipped; the group still counts the tab as on.
    tabs[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[0]}));

    // Without a group nothing holds a toggle on, so each click flips it.
    auto* alone = world.CreateUIObject("Alone")->AddComponent<Toggle>();
    EXPECT_TRUE(alone->Click());
    EXPECT_TRUE(alone->isOn());
    EXPECT_TRUE(alone->Click());
    EXPECT_FALSE(alone->isOn());
}

TEST_F(UiTest, ScrollPositionsClampAndNotifyOnChange) {
    auto* scroll = world.CreateUIObject("List")->AddComponent<ScrollRect>();
    std::vector<Vec2> seen;
    scroll->onValueChanged().AddListener([&](Vec2 p) { seen.push_back(p); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "a new list shows its top";
    scroll->SetHorizontalNormalizedPosition(0.75f);
    scroll->SetHorizontalNormalizedPosition(0.75f);
    scroll->SetVerticalNormalizedPosition(-2.f);
    scroll->SetHorizontalNormalizedPosition(3.f);
    // Adds no entry to the record, as the vertical position already stands at 0.
    scroll->SetVerticalNormalizedPosition(kNaN);
    // Each notification carries both axes, even when only one of them moved. The repeated 0.75 is
    // silent, -2 becomes 0 and 3 becomes 1.
    EXPECT_EQ(seen, (std::vector<Vec2>{{0.75f, 1.f}, {0.75f, 0.f}, {1.f, 0.f}}));
    EXPECT_EQ(scroll->contentRect(), nullptr);
    GameObject* content = world.CreateUIObject("Content", &scroll->transform());
    scroll->SetContent(content);
    EXPECT_EQ(scroll->contentRect(), content->rectTransform());
}

TEST_F(UiTest, DropdownClampsAndShowsTheChosenOption) {
    GameObject* go = world.CreateUIObject("Dd");
    auto* dd = go->AddComponent<Dropdown>();
    auto* caption = world.CreateUIObject("Label", &go->transform())->AddComponent<Text>();
    std::vector<int> seen;
    dd->onValueChanged().AddListener([&](int v) { seen.push_back(v); });
    dd->SetValue(3);
    EXPECT_EQ(dd->value(), 0) << "no options: index 0";
    dd->SetCaptionText(caption);
    EXPECT_EQ(caption->text(), "");
    // Filling the list refreshes the caption at once, without a change of the index.
    dd->AddOptions({"idle", "attack", "skill"});
    EXPECT_EQ(caption->text(), "idle");
    dd->SetValue(1);
    dd->SetValue(1);
    dd->SetValue(9);
    dd->SetValue(-4);
    // The second 1 is silent, 9 is pulled to the last index 2, and -4 to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // Listeners hear nothing, but the caption still follows.
    dd->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->text(), "skill");
    // Index 2 does not exist in the new list, so the value falls to 0 and listeners are told,
    // which adds the fourth entry.
    dd->SetOptions({"one"});
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text(), "one");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 0}));
    dd->ClearOptions();
    EXPECT_EQ(caption->text(), "");
}

TEST_F(UiTest, InputFieldLimitsCharactersAndNotifiesOnChange) {
    GameObject* go = world.CreateUIObject("Input");
    auto* field = go->AddComponent<InputField>();
    auto* shown = world.CreateUIObject("Text", &go->transform())->AddComponent<Text>();
    field->SetTextComponent(shown);
    std::vector<std::string> changed;
    std::vector<std::string> ended;
    field->onValueChanged().AddListener([&](const std::string& t) { changed.push_back(t); });
    field->onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });

    field->SetCharacterLimit(3);
    struct Case {
        const char* in;
        const char* out;
    };
    // The limit counts characters, not bytes. Each Chinese character here takes three bytes in
    // UTF-8, so a limit of three bytes would keep just one of them.
    const Case cases[] = {
        {"ab", "ab"}, {"ab", "ab"}, {"abcdef", "abc"}, {"勇者之剑", "勇者之"}, {"a勇b者", "a勇b"}};
    for (const Case& c : cases) {
        field->SetText(c.in);
        EXPECT_EQ(field->text(), c.out) << c.in;
    }
    // Listeners get the text after cutting, and the repeated "ab" is not reported.
    EXPECT_EQ(changed, (std::vector<std::string>{"ab", "abc", "勇者之", "a勇b"}));
    EXPECT_EQ(shown->text(), "a勇b");
    // A lower limit cuts the text that is already there, not only later input.
    field->SetCharacterLimit(1);
    EXPECT_EQ(field->text(), "a");
    // Negative limits are stored as 0, and 0 does not empty the field: the end-edit record below
    // still holds "a".
    field->SetCharacterLimit(-5);
    EXPECT_EQ(field->characterLimit(), 0);

    EXPECT_TRUE(field->EndEdit());
    field->SetInteractable(false);
    EXPECT_FALSE(field->EndEdit());
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
}

TEST_F(UiTest, CameraMaskAndDrawingOrder) {
    auto* ui = world.CreateObject("UICamera")->AddComponent<Camera>();
    auto* scene = world.CreateObject("SceneCamera")->AddComponent<Camera>();
    auto* off = world.CreateObject("Off")->AddComponent<Camera>();
    ui->SetDepth(10.f);
    scene->SetDepth(-1.f);
    off->gameObject()->SetActive(false);
    // Cameras come in rising order of depth, -1 before 10, and the one on an inactive object is
    // left out.
    EXPECT_EQ(Camera::DrawingCameras(world), (std::vector<Camera*>{scene, ui}));

    EXPECT_EQ(ui->cullingMask(), 0xFFFFFFFFu);
    // Clears bit 0, which takes layer 0 away and leaves the other layers.
    ui->SetCullingMask(ui->cullingMask() & ~1u);
    EXPECT_FALSE(ui->DrawsLayer(0));
    EXPECT_TRUE(ui->DrawsLayer(5));
    ui->SetCullingMask(1u << 1);
    // 33 modulo 32 is 1, the bit set above.
    EXPECT_TRUE(ui->DrawsLayer(33)) << "layer taken modulo 32";
    EXPECT_TRUE(ui->DrawsLayer(1));
    EXPECT_FALSE(ui->DrawsLayer(31));
    ui->SetCullingMask(1u << 31);
    EXPECT_TRUE(ui->DrawsLayer(31));

    Log::SetQuiet(true);
    // A mask of -1 in the data stands for all 32 bits, the same as the default mask.
    PrefabPtr p = PrefabTemplate::Parse("Cam", R"({"components": [{"type": "Camera", "fields": {
        "cullingMask": -1, "depth": 3, "orthographicSize": 9.6, "backgroundColor": [0, 0, 0]}}]})");
    // Restored before the assert, which leaves the test when it fails and would otherwise keep the
    // log quiet for later tests.
    Log::SetQuiet(false);
    ASSERT_NE(p, nullptr);
    auto* cam = p->Instantiate(world)->GetComponent<Camera>();
    EXPECT_EQ(cam->cullingMask(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 9.6f);
    EXPECT_EQ(cam->backgroundColor(), Color::Black());
    // The depth of 3 places the loaded camera between -1 and 10, although it was created last.
    EXPECT_EQ(Camera::DrawingCameras(world), (std::vector<Camera*>{scene, cam, ui}));
}

TEST_F(UiTest, FadeRunsOnGameOrUnscaledTime) {
    auto* onGame = world.CreateUIObject("a")->AddComponent<CanvasGroup>();
    auto* onReal = world.CreateUIObject("b")->AddComponent<CanvasGroup>();
    Tweens::DoFade(*onGame, 0.f, 1.f).SetEase(Ease::Linear);
    Tweens::DoFade(*onReal, 0.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    world.SetTimeScale(0.f);
    world.StepFrames(5);
    EXPECT_FLOAT_EQ(onGame->alpha(), 1.f) << "paused game time";
    EXPECT_NEAR(onReal->alpha(), 0.5f, 1e-4f);
    world.SetTimeScale(1.f);
    // The paused fade needs all ten frames for its full second. The other one had half a second
    // left and then rests at 0.
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(onGame->alpha(), 0.f);
    EXPECT_FLOAT_EQ(onReal->alpha(), 0.f);
}

TEST_F(UiTest, FadeDiesWithTheGroupsObject) {
    auto* group = world.CreateUIObject("Tip")->AddComponent<CanvasGroup>();
    bool done = false;
    Tween t = Tweens::DoFade(*group, 0.f, 1.f).OnComplete([&] { done = true; });
    world.StepFrames(2);
    EXPECT_TRUE(t.IsActive());
    world.Destroy(group->gameObject());
    // Two seconds are more than the 0.8 s the fade had left, so the silent callback shows that it
    // died and did not just lack time.
    world.StepFrames(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(done);
}
