// Steady frames of a scene drawn by the real renderer (off-screen) allocate nothing: images,
// labels in three languages, a scroll view whose content moves every frame, a figure of shapes, a
// skeleton figure playing an animation,
// the event system listening.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/WorldDrawable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Engine;

// Moves the list up and down a little every frame.
class Swing final : public Component {
public:
    // Must be assigned before the first Update, which uses it directly; the test does so right
    // after adding the component.
    ScrollRect* scroll = nullptr;
    void Update() override {
        // The position stays between 0.1 and 0.9, so the list never reaches an end. A full swing
        // takes about 126 frames, and the 300 measured frames hold more than two of them.
        phase_ += 0.05f;
        scroll->SetVerticalNormalizedPosition(0.5f + 0.4f * std::sin(phase_));
    }

private:
    float phase_ = 0.f;
};

TEST(FrameAllocation, DrawnFramesDoNotAllocate) {
    // Input state is shared by the whole process, so it is reset here and again at the end.
    Input::Reset();
    std::string error;
    auto backend = SdlRenderBackend::CreateOffscreen(540, 960, &error);
    ASSERT_NE(backend, nullptr) << error;
    World world(std::make_unique<FixedStepClock>(1.f / 60.f));
    // The renderer and the event system are declared after the world and backend they are built
    // on. Locals are destroyed in reverse order, so they go first and never outlive what they use.
    Renderer renderer(world, *backend);
    EventSystem events(world, renderer);
    world.CreateObject("UICamera")->AddComponent<Camera>();
    GameObject* canvasObj = world.CreateUIObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<CanvasScaler>();

    // Sets only position and size; elements that need other anchors or another pivot change them
    // after the call.
    auto element = [&](const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        GameObject* go = world.CreateUIObject(name, parent);
        go->rectTransform()->SetAnchoredPosition(pos);
        go->rectTransform()->SetSizeDelta(size);
        return go;
    };
    // Icons and labels.
    const char* texts[] = {"开始游戏", "Start the game", "เริ่มเกม", "<color=#FFA500>Gold</color> 1234"};
    for (int i = 0; i < 40; ++i) {
        // Ten icons to a row, four rows: icon 23 lands in column 3 of row 2, at x -150 and y 600.
        GameObject* icon =
            element("Icon" + std::to_string(i), &canvasObj->transform(),
                    {-450.f + 100.f * static_cast<float>(i % 10), 800.f - 100.f * static_cast<float>(i / 10)},
                    {90.f, 90.f});
        auto* img = icon->AddComponent<Image>();
        // Eight sprite names go round the forty icons, so five icons ask for each sprite.
        img->SetSprite("public_item_bg_" + std::to_string(i % 8));
        if (i % 5 == 0) {
            img->SetType(ImageType::Sliced);
        }
        // Runs after the sliced case and overrides it: icons 0 and 35 are multiples of both 5 and
        // 7 and end up filled.
        if (i % 7 == 0) {
            img->SetType(ImageType::Filled);
            img->SetFillAmount(0.6f);
        }
        icon->AddComponent<Button>();
    }
    for (int i = 0; i < 12; ++i) {
        GameObject* label = element("Label" + std::to_string(i), &canvasObj->transform(),
                                    {0.f, 350.f - 60.f * static_cast<float>(i)}, {900.f, 56.f});
        auto* t = label->AddComponent<Text>();
        // Twelve labels go round four texts, so each text, the colour-tagged one included, appears
        // three times.
        t->SetText(texts[i % 4]);
        t->SetFontSize(40);
    }
    // A scroll view with a list of labelled items.
    GameObject* view = element("View", &canvasObj->transform(), {0.f, -600.f}, {800.f, 500.f});
    view->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.3f, 1.f});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = element("Content", &view->transform(), {0.f, 0.f}, {0.f, 2000.f});
    content->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->rectTransform()->SetPivot({0.5f, 1.f});
    scroll->SetContent(content);
    for (int i = 0; i < 20; ++i) {
        // Items are 100 units apart, from -50 for the first to -1950 for the last, which fills the
        // content's height of 2000. The view is only 500 high, so most of the list is outside it
        // at any moment.
        GameObject* item = element("Item" + std::to_string(i), &content->transform(),
                                   {0.f, -50.f - 100.f * static_cast<float>(i)}, {700.f, 90.f});
        item->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        item->AddComponent<Image>()->SetSprite("panel_bg");
        item->GetComponent<Image>()->SetType(ImageType::Sliced);
        GameObject* label = element("Text", &item->transform(), {0.f, 0.f}, {680.f, 80.f});
        // Each label mixes Latin, Chinese and Thai, so a single line needs glyphs from several
        // scripts.
        label->AddComponent<Text>()->SetText("Item " + std::to_string(i) + " 物品 สิ่งของ");
    }
    view->AddComponent<Swing>()->scroll = scroll;
    // A figure of shapes on layer 0.
    auto* fig = world.CreateObject("Figure")->AddComponent<ShapeFigure>();
    ShapeDesc body;
    body.size = {0.5f, 0.3f};
    ShapeDesc cape;
    cape.kind = ShapeKind::Polygon;
    // The last point lies inside the triangle formed by the other three, so the outline is concave
    // and drawing it takes more than one triangle.
    cape.points = {{-0.3f, 0.f}, {0.f, -0.6f}, {0.3f, 0.f}, {0.f, -0.2f}};
    fig->shapes() = {body, cape};
    // A skeleton figure playing an animation.
    auto data = SkeletonData::Parse("Walker.json", R"({
      "bones": [{"name": "root"},
        {"name": "body", "parent": "root", "shape": {"type": "ellipse", "width": 0.6, "height": 0.9}},
        {"name": "arm", "parent": "body", "x": 0.3,
         "shape": {"type": "polygon", "points": [[0, 0], [0.4, 0.1], [0.4, -0.1]], "color": "#C0C0C0"}}],
      "animations": [{"name": "swing", "duration": 1,
        "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 40}, {"time": 1, "angle": 0}]}}}]
    })");
    ASSERT_NE(data, nullptr);
    GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition({2.f, -3.f, 0.f});
    auto* skeleton = walker->AddComponent<SkeletonAnimation>();
    skeleton->SetStartingAnimation("swing");
    // The animation lasts one second, or 60 frames; looping keeps the arm moving through the 120
    // warm-up and 300 measured frames.
    skeleton->SetStartingLoop(true);
    skeleton->SetSkeletonData(data);

    // Warm up: glyphs rasterised, sprites generated, every list at its steady size.
    world.StepFrames(120);
    // Taken after the warm-up, so the later comparison covers layouts made during the measured
    // frames alone.
    const int64_t layoutsBefore = renderer.text().Stats().layouts;
    TestSupport::AllocationScope scope;
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) {
        world.Step();
    }
    // Stored before the checks run, so that the allocation count belongs to the drawn frames
    // alone.
    const long news = scope.Allocations();
    EXPECT_EQ(news, 0) << "heap allocations in " << kFrames << " drawn frames";
    EXPECT_EQ(scope.Frees(), 0);
    EXPECT_EQ(renderer.text().Stats().layouts, layoutsBefore) << "moving labels are not laid out again";
    // The canvas holds 93 images and texts: 40 icons, 12 labels, the view's background and 20
    // items with a label each. A scene that failed to draw would also allocate nothing, and this
    // bound rules that out.
    EXPECT_GT(renderer.LastFrame().graphics, 80) << "the scene really is drawn";
    // The two are the figure of shapes and the skeleton walker.
    EXPECT_EQ(renderer.LastFrame().worldDrawables, 2);
    Input::Reset();
}

} // namespace
