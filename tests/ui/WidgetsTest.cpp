// The small widgets: hold-to-repeat timing on real time, the underlined link's lines at two font
// sizes, the tab bar's glide target (a single tab included), the fold-out and the layout fixers.
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ButtonLongPress.h"
#include "ui/LayoutFixers.h"
#include "ui/MultipleLinkButton.h"
#include "ui/Paging.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Zarn::UI;

namespace {

// Drives small interface widgets in a bare world, without the game's scene or registry. Each test
// builds its objects by hand, adds the component under test, advances the world by frames or
// seconds and reads the resulting state. Components do part of their work when they wake or on
// their first step, so fields are filled in before that point. Timers and the screen size are
// shared by the whole process, so whatever a test changes there is put back before the next one.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetQuiet(true); }
    // The timer manager keeps static state that outlives the world of one test, so it is reset
    // here and no timer carries over into the next.
    void TearDown() override {
        ThirdPart::Utility::TimerManager::ResetStatics();
        Engine::Log::SetQuiet(false);
    }
    // Every frame lasts exactly 1/60 s whatever the speed of the machine, so the timing checks can
    // use tolerances of a few frames: 2.5 / 60 is about 0.042 s.
    Engine::World world{std::make_unique<Engine::FixedStepClock>(1.f / 60.f)};
};

// ---- ButtonLongPress ----

struct Press {
    ButtonLongPress* button;
    std::vector<double> longPresses; // real time of each repeat
    int clicks = 0;
    Engine::PointerEventData e;
};

// The listeners keep the raw address of the Press, so it lives on the heap: returning the
// unique_ptr moves the pointer but not the object. The caller must keep the result for as long as
// the button can still fire.
std::unique_ptr<Press> MakePress(Engine::World& world) {
    auto p = std::make_unique<Press>();
    p->button = world.CreateUIObject("Upgrade")->AddComponent<ButtonLongPress>();
    Press* raw = p.get();
    p->button->onLongPress.AddListener([raw, &world] { raw->longPresses.push_back(world.realtime()); });
    p->button->onClick.AddListener([raw] { ++raw->clicks; });
    world.Step(); // started
    return p;
}

} // namespace

TEST_F(WidgetsTest, HoldingRepeatsAtTheHoldTimeThenEveryHalfSecondAndATapClicksOnce) {
    world.SetTimeScale(0.f); // a paused game: the button still counts real time
    auto p = MakePress(world);
    const double t0 = world.realtime();
    p->button->OnPointerDown(p->e);
    // Repeats fall at 1.0, 1.5 and 2.0 s and the next would come at 2.5 s, so letting go at 2.2 s
    // leaves exactly three, with room for a few frames of delay.
    world.RunFor(2.2f);
    p->button->OnPointerUp(p->e);
    ASSERT_EQ(p->longPresses.size(), 3u);
    const double expected[] = {1.0, 1.5, 2.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(p->longPresses[i] - t0, expected[i], 2.5 / 60.0) << i;
    }
    EXPECT_EQ(p->clicks, 0) << "a hold is no tap";
    // Long enough to cover the repeats that would have come at 2.5 and 3.0 s had the release not
    // ended them.
    world.RunFor(1.f);
    EXPECT_EQ(p->longPresses.size(), 3u) << "releasing stops the repeats";

    p->button->OnPointerDown(p->e);
    world.RunFor(0.3f);
    p->button->OnPointerUp(p->e);
    EXPECT_EQ(p->clicks, 1);
    EXPECT_EQ(p->longPresses.size(), 3u);
}

// A repeat may end the press (the hero detail's upgrade opens the growth popup): no more repeats
// while the pointer stays down, its release is no tap, and the next press works as before.
TEST_F(WidgetsTest, ARepeatThatCancelsThePressEndsTheHoldWithoutATap) {
    auto p = MakePress(world);
    p->button->onLongPress.AddListener([&p] {
        if (p->longPresses.size() == 2) {
            p->button->CancelPress();
        }
    });
    p->button->OnPointerDown(p->e);
    world.RunFor(3.2f);
    EXPECT_EQ(p->longPresses.size(), 2u) << "the second repeat ended the hold";
    p->button->OnPointerUp(p->e);
    EXPECT_EQ(p->clicks, 0) << "its release is no tap";
    p->button->OnPointerDown(p->e);
    world.RunFor(0.3f);
    p->button->OnPointerUp(p->e);
    EXPECT_EQ(p->clicks, 1);
}

TEST_F(WidgetsTest, LeavingTheButtonClearsTheHoldAndItsTimeCountsAgainFromThere) {
    auto p = MakePress(world);
    // Dragged off before the hold time and released within holdTime of leaving: a tap.
    p->button->OnPointerDown(p->e);
    // 0.6 s before leaving and 0.7 s after add up to more than the 1 s hold time, yet neither part
    // reaches it alone. A count that ran on across the exit would fire here.
    world.RunFor(0.6f);
    p->button->OnPointerExit(p->e);
    world.RunFor(0.7f);
    p->button->OnPointerUp(p->e);
    EXPECT_EQ(p->clicks, 1);
    EXPECT_TRUE(p->longPresses.empty()) << "1.3 s down, but only 0.7 s since leaving";

    // Held and then left: the repeats stop at once, and while the pointer stays down the hold time
    // counts again from the moment of leaving.
    p->button->OnPointerDown(p->e);
    world.RunFor(0.4f);
    p->button->OnPointerExit(p->e);
    const double leave = world.realtime();
    // 1.3 s since the press but 0.9 s since leaving, so nothing may fire yet. The 0.2 s that
    // follow bring it to 1.1 s, past the first repeat and well short of a second at 1.5 s.
    world.RunFor(0.9f);
    EXPECT_TRUE(p->longPresses.empty());
    world.RunFor(0.2f);
    ASSERT_EQ(p->longPresses.size(), 1u);
    EXPECT_NEAR(p->longPresses[0] - leave, 1.0, 2.5 / 60.0);
    p->button->OnPointerExit(p->e);
    // The pending repeat was due about 0.4 s into this run. Leaving also restarts the hold count,
    // so a noticeably longer run would bring a new repeat and break the check.
    world.RunFor(1.f);
    EXPECT_EQ(p->longPresses.size(), 1u) << "a repeat stops when the pointer leaves";
    p->button->OnPointerUp(p->e);
    // The count includes the tap from the first half of the test.
    EXPECT_EQ(p->clicks, 2) << "released after the hold was cleared: a tap";
}

// ---- MultipleLinkButton ----

TEST_F(WidgetsTest, UnderlinesFollowTheLaidOutLinesAtFontSizes36And8) {
    // Underlines are built from the text's laid-out lines, and layout happens when the text is
    // drawn. That is why this test needs a renderer, a camera and a canvas, which the other widget
    // tests do without.
    std::string error;
    auto backend = Engine::SdlRenderBackend::CreateOffscreen(540, 960, &error);
    ASSERT_NE(backend, nullptr) << error;
    Engine::Renderer renderer(world, *backend);
    world.CreateObject("UICamera")->AddComponent<Engine::Camera>();
    Engine::GameObject* canvas = world.CreateUIObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    for (int size : {36, 8}) {
        Engine::GameObject* go = world.CreateUIObject("Link" + std::to_string(size), &canvas->transform());
        go->rectTransform()->SetSizeDelta({800.f, 400.f});
        auto* text = go->AddComponent<Engine::Text>();
        text->SetText("Train your heroes\nnow");
        text->SetFontSize(size);
        text->SetColor({0.5f, 0.8f, 1.f, 1.f});
        auto* link = go->AddComponent<MultipleLinkButton>();
        int clicked = 0;
        // The lambda refers to a local of this loop pass, while the link stays in the world
        // afterwards. It must not be clicked once the pass is over.
        link->ClickEvent = [&clicked] { ++clicked; };
        world.StepFrames(3); // laid out when drawn, underlined on the next frame
        // These pointers are good only until the text changes, because the lines are then rebuilt.
        // Further down, Lines() is asked again instead.
        const std::vector<Engine::Image*> lines = link->Lines();
        ASSERT_EQ(lines.size(), 2u) << size;
        const Engine::TextLayout& layout = text->layout();
        ASSERT_EQ(layout.lines.size(), 2u);
        const std::vector<UnderlineProperty> props = MultipleLinkButton::UnderlineProperties(*text);
        ASSERT_EQ(props.size(), 2u);
        // Size 36 gives 3.6, cut to 3; size 8 gives 0.8, raised to 1. The two sizes thus cover
        // both the rounding and the minimum.
        const float thick = size == 36 ? 3.f : 1.f; // a tenth of the size, at least 1
        for (size_t l = 0; l < 2; ++l) {
            const UnderlineProperty& u = props[l];
            EXPECT_FLOAT_EQ(u.Height, thick) << size;
            EXPECT_EQ(u.Color, text->color());
            const Engine::TextCharInfo& first =
                layout.characters[static_cast<size_t>(layout.lines[l].startCharIdx)];
            EXPECT_FLOAT_EQ(u.Position.x, first.cursorPos.x);
            // The y axis points up, so taking off the line's height leads from its top to its
            // bottom edge: a line that starts at y 200 and is 40 high has its underline at 160.
            EXPECT_FLOAT_EQ(u.Position.y, first.cursorPos.y - layout.lines[l].height);
            EXPECT_NEAR(u.Width, layout.lines[l].width, 1.f) << "the line's laid-out width";
            EXPECT_EQ(u.Pivot, (Engine::Vec2{0.f, 1.f})) << "upper left";
            Engine::RectTransform* rt = lines[l]->gameObject()->rectTransform();
            EXPECT_EQ(lines[l]->gameObject()->name(), "underline" + std::to_string(l));
            // The property keeps the fractional width and the image gets whole units: 412.7
            // becomes 412.
            EXPECT_EQ(rt->sizeDelta(), (Engine::Vec2{std::floor(u.Width), thick}));
            EXPECT_FLOAT_EQ(rt->localPosition().x, u.Position.x);
        }
        EXPECT_GT(props[0].Width, props[1].Width) << "the first line is the longer one";
        // Pressing dims the lines, releasing restores them; a click calls the link.
        Engine::PointerEventData e;
        link->OnPointerDown(e);
        EXPECT_NEAR(lines[0]->color().a, 0.7f, 1e-5f);
        link->OnPointerUp(e);
        EXPECT_NEAR(lines[0]->color().a, 1.f, 1e-5f);
        // The test adds no Engine::Button itself; the one found here comes with the link
        // component.
        ASSERT_TRUE(go->GetComponent<Engine::Button>()->Click());
        EXPECT_EQ(clicked, 1);
        // A new text rebuilds the lines; centred, they sit on the middle.
        text->SetText("Centred");
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        // As above, the new text must be drawn before its line can be underlined, so one step
        // would not do.
        world.StepFrames(3);
        ASSERT_EQ(link->Lines().size(), 1u);
        EXPECT_FLOAT_EQ(link->Lines()[0]->gameObject()->rectTransform()->localPosition().x, 0.f);
        EXPECT_EQ(link->Lines()[0]->gameObject()->rectTransform()->pivot(), (Engine::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(go->transform().childCount(), 1) << "the old lines are gone";
    }
}

// ---- ClassifyPaging and ClassifyCardButtons ----

namespace {

// Builds a 400 wide view over a row with 200 units per tab. Five tabs make 1000, which leaves 600
// to scroll; one tab makes 200, narrower than the view. The button list is filled before the
// caller's first step, when the component starts on tab 0.
ClassifyPaging* MakeTabs(Engine::World& world, int tabs) {
    Engine::GameObject* view = world.CreateUIObject("Tabs");
    view->rectTransform()->SetSizeDelta({400.f, 100.f});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    Engine::GameObject* content = world.CreateUIObject("Content", &view->transform());
    content->rectTransform()->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->rectTransform()->SetPivot({0.f, 1.f});
    content->rectTransform()->SetSizeDelta({200.f * static_cast<float>(tabs), 0.f});
    scroll->SetContent(content);
    auto* paging = view->AddComponent<ClassifyPaging>();
    for (int i = 0; i < tabs; ++i) {
        Engine::GameObject* tab = world.CreateUIObject("Tab_" + std::to_string(i), &content->transform());
        auto* b = tab->AddComponent<Engine::Button>();
        world.CreateUIObject("Text", &tab->transform())->AddComponent<Engine::Text>();
        paging->btnClassifyArr.emplace_back(b);
    }
    return paging;
}

Engine::Text* TabText(ClassifyPaging* p, int i) {
    return p->btnClassifyArr[static_cast<size_t>(i)]->gameObject()->GetComponentInChildren<Engine::Text>();
}

} // namespace

TEST_F(WidgetsTest, TabsGlideToTheirShareOfTheRowAndASingleTabStaysAtTheStart) {
    ClassifyPaging* five = MakeTabs(world, 5);
    world.Step(); // starts on tab 0
    EXPECT_FALSE(five->btnClassifyArr[0]->interactable());
    EXPECT_FLOAT_EQ(five->TargetX(), 0.f);
    ASSERT_TRUE(five->btnClassifyArr[3]->Click());
    EXPECT_FLOAT_EQ(five->TargetX(), 0.75f);
    EXPECT_FALSE(five->btnClassifyArr[3]->interactable());
    EXPECT_TRUE(five->btnClassifyArr[0]->interactable());
    EXPECT_EQ(TabText(five, 3)->color(), (Engine::Color{1.f, 0.827f, 0.42f, 1.f})) << "the chosen tab's gold";
    EXPECT_EQ(TabText(five, 0)->color(), Engine::Color::White());
    EXPECT_EQ(five->btnClassifyArr[0]->transform().localScale(), (Engine::Vec3{1.f, 1.f, 1.f}));
    auto* scroll = five->gameObject()->GetComponent<Engine::ScrollRect>();
    world.StepFrames(6);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.4f) << "gliding towards 0.75";
    world.StepFrames(30);
    EXPECT_FALSE(five->ClickEff()) << "the glide lasts 0.2 s";
    EXPECT_NEAR(five->btnClassifyArr[3]->transform().localScale().y, 1.25f, 1e-4f);

    // One tab: nothing to divide by; the target is the start and the view does not move.
    ClassifyPaging* one = MakeTabs(world, 1);
    world.Step();
    one->OnClickClassify(0);
    EXPECT_FLOAT_EQ(one->TargetX(), 0.f);
    EXPECT_FALSE(std::isnan(one->TargetX()));
    world.StepFrames(5);
    EXPECT_FALSE(
        std::isnan(one->gameObject()->GetComponent<Engine::ScrollRect>()->horizontalNormalizedPosition()));
}

// Only the button is handed to the component, which reaches the other two objects by itself, so
// their names and nesting matter to this test.
TEST_F(WidgetsTest, TheFoldOutShowsAndHidesItsTwoObjects) {
    Engine::GameObject* root = world.CreateUIObject("Classify");
    Engine::GameObject* expand = world.CreateUIObject("Expand", &root->transform());
    expand->SetActive(false);
    Engine::GameObject* button = world.CreateUIObject("Button", &root->transform());
    Engine::GameObject* icon = world.CreateUIObject("Icon", &button->transform());
    icon->SetActive(false);
    auto* b = button->AddComponent<Engine::Button>();
    root->SetActive(false); // set up before it wakes, as a template does
    auto* fold = root->AddComponent<ClassifyCardButtons>();
    fold->btnExpand = b;
    root->SetActive(true);
    ASSERT_TRUE(b->Click()); // wired when the object woke
    EXPECT_TRUE(fold->IsExpand());
    EXPECT_TRUE(expand->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    b->Click();
    EXPECT_FALSE(expand->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
}

// ---- layout fixers ----

TEST_F(WidgetsTest, LayoutFixersAdaptOnceToTheScreen) {
    // The screen size is global, so it is saved here and restored on the last line. The checks
    // between are all EXPECT, because a failing ASSERT would return before the restore.
    const int w0 = Engine::Screen::Width(), h0 = Engine::Screen::Height();
    Engine::Screen::SetSize(1080, 2340); // taller than 16:9: the adaptive rate is 1.2188
    // 2.1667 / 1.7778 = 1.21875, the height-to-width ratio of this screen over that of 16:9.
    const float rate = (2340.f / 1080.f) / (16.f / 9.f);
    Engine::GameObject* top = world.CreateUIObject("Top");
    top->transform().SetLocalPosition({0.f, 700.f, 0.f});
    Engine::GameObject* bottom = world.CreateUIObject("Bottom");
    bottom->transform().SetLocalPosition({0.f, -300.f, 0.f});
    Engine::GameObject* band = world.CreateUIObject("Band");
    band->rectTransform()->SetSizeDelta({500.f, 10.f});
    auto* td = band->AddComponent<AdaptiveByTopDown>();
    td->top = top;
    td->bottom = bottom;
    Engine::GameObject* scaled = world.CreateUIObject("Scaled");
    scaled->AddComponent<AdaptiveUIScale>();
    Engine::GameObject* sized = world.CreateUIObject("Sized");
    sized->rectTransform()->SetSizeDelta({100.f, 40.f});
    sized->AddComponent<AdaptiveUiSize>();
    Engine::GameObject* scene = world.CreateObject("Scene");
    scene->AddComponent<Zarn::Uti::AdaptiveSceneSize>();
    Engine::GameObject* follower = world.CreateObject("Follower");
    follower->AddComponent<AdaptiveByTrans>()->targetTrans = top;
    world.Step();
    // The band spans its two markers: the middle of 700 and -300 is 200 and their distance is
    // 1000. Its width is left as it was.
    EXPECT_FLOAT_EQ(band->transform().localPosition().y, 200.f);
    EXPECT_FLOAT_EQ(band->rectTransform()->sizeDelta().y, 1000.f);
    EXPECT_FLOAT_EQ(band->rectTransform()->sizeDelta().x, 500.f);
    EXPECT_NEAR(scaled->transform().localScale().x, rate, 1e-5f);
    EXPECT_NEAR(sized->rectTransform()->sizeDelta().x, 100.f * rate, 1e-3f);
    EXPECT_NEAR(scene->transform().localScale().x, 1.f, 1e-6f) << "1080 wide: width / 1080 is 1";
    EXPECT_EQ(follower->transform().position(), top->transform().position());
    world.Step();
    // Applying the rate a second time would give about 1.485.
    EXPECT_NEAR(scaled->transform().localScale().x, rate, 1e-5f) << "once only";
    Engine::Screen::SetSize(w0, h0);
}

TEST_F(WidgetsTest, RebuildTransArrangesItsFirstChildAFewHundredthsAfterEachSwitchOn) {
    Engine::GameObject* holder = world.CreateUIObject("Holder");
    Engine::GameObject* list = world.CreateUIObject("List", &holder->transform());
    list->rectTransform()->SetSizeDelta({400.f, 400.f});
    auto* grid = list->AddComponent<Engine::GridLayoutGroup>();
    grid->SetCellSize({50.f, 50.f});
    Engine::GameObject* cell = world.CreateUIObject("Cell", &list->transform());
    // The holder is off while the component is added, so that switching it on afterwards is the
    // event that starts the delayed arranging.
    holder->SetActive(false);
    holder->AddComponent<RebuildTrans>();
    holder->SetActive(true);
    // Checked before any step: the cell must not have its grid size yet, or the later check would
    // prove nothing about the delay.
    EXPECT_NE(cell->rectTransform()->sizeDelta(), (Engine::Vec2{50.f, 50.f}));
    // A little over four frames of 1/60 s.
    world.RunFor(0.07f);
    EXPECT_EQ(cell->rectTransform()->sizeDelta(), (Engine::Vec2{50.f, 50.f}));
}
