// The draw walk on the real renderer, off-screen, checked by probing pixels.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetPackage.h"
#include "engine/render/Painter.h"
#include "engine/render/WorldDrawable.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/support/RenderFixture.h"
#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;
using TestSupport::kBlack;
using TestSupport::kBlue;
using TestSupport::kGreen;
using TestSupport::kRed;
using TestSupport::kWhite;
using TestSupport::Near;
using TestSupport::RenderScene;

namespace {

// Colours to paint with, as floats; the probes compare against the 8-bit kRed, kGreen and so on
// from TestSupport.
constexpr Color kRedF{1.f, 0.f, 0.f, 1.f};
constexpr Color kGreenF{0.f, 1.f, 0.f, 1.f};
constexpr Color kBlueF{0.f, 0.f, 1.f, 1.f};
constexpr Color kWhiteF{1.f, 1.f, 1.f, 1.f};

// One row of the window table: the output size goes in and the viewport must come out. The name is
// used to label failures.
struct WindowShape {
    const char* name;
    int width, height;
    IRect viewport; // expected game screen in output pixels
};

} // namespace

TEST(Render, ImageSitsAtItsRectangleOnEveryWindowShape) {
    // A window taller than 9:16 is used whole, a wider one is cut at the sides: 720 high gives 720
    // * 9 / 16 = 405 wide, and (1280 - 405) / 2 = 437.5 drops to 437.
    const WindowShape shapes[] = {
        {"9:16", 540, 960, {0, 0, 540, 960}},
        {"9:19.5", 540, 1170, {0, 0, 540, 1170}},
        {"landscape, letterboxed", 1280, 720, {437, 0, 405, 720}},
    };
    for (const WindowShape& s : shapes) {
        // Adds the shape's name to a failure below, which would otherwise not tell which pass of
        // the loop it came from.
        SCOPED_TRACE(s.name);
        RenderScene scene(s.width, s.height);
        // Dark blue rather than black, so a probe can tell the cleared game screen from the bars
        // beside it.
        scene.camera->SetBackgroundColor({0.f, 0.f, 0.5f, 1.f});
        // 200 x 100 reference units, its middle 100 right of and 200 above the screen's middle.
        scene.AddImage("Box", {100.f, 200.f}, {200.f, 100.f}, kRedF);
        scene.Draw();
        const IRect vp = scene.renderer->Viewport();
        EXPECT_EQ(vp, s.viewport);
        // 540 wide gives a scale of 0.5, and the letterboxed 405 gives 0.375. The taller window
        // keeps 0.5, since the height plays no part.
        const float sf = static_cast<float>(vp.w) / 1080.f; // the width is matched
        EXPECT_NEAR(scene.canvas->scaleFactor(), sf, 1e-4f);
        // AtScreen counts from the viewport's own corner with y upward, so vp.x is not added here.
        // For 540 x 960 the middle of the box is (270 + 50, 480 + 100) = (320, 580).
        const float cx = static_cast<float>(vp.w) * 0.5f + 100.f * sf,
                    cy = static_cast<float>(vp.h) * 0.5f + 200.f * sf;
        const float hw = 100.f * sf, hh = 50.f * sf;
        // Inside, near each edge, and just outside each edge.
        EXPECT_TRUE(Near(scene.AtScreen(cx, cy), kRed)) << scene.AtScreen(cx, cy);
        // The margins are 2 on one side and 3 on the other because a pixel covers p to p + 1. With
        // edges at 270 and 370, pixel 272 starts 2 past the left edge and pixel 367 ends 2 before
        // the right one.
        EXPECT_TRUE(Near(scene.AtScreen(cx - hw + 2.f, cy), kRed));
        EXPECT_TRUE(Near(scene.AtScreen(cx + hw - 3.f, cy), kRed));
        EXPECT_TRUE(Near(scene.AtScreen(cx, cy + hh - 3.f), kRed));
        EXPECT_TRUE(Near(scene.AtScreen(cx, cy - hh + 2.f), kRed));
        // Half of 255 is 127.5, stored here as 128; Near leaves room for either rounding.
        const Color32 background{0, 0, 128, 255};
        EXPECT_TRUE(Near(scene.AtScreen(cx - hw - 3.f, cy), background)) << scene.AtScreen(cx - hw - 3.f, cy);
        EXPECT_TRUE(Near(scene.AtScreen(cx + hw + 2.f, cy), background));
        EXPECT_TRUE(Near(scene.AtScreen(cx, cy + hh + 2.f), background));
        EXPECT_TRUE(Near(scene.AtScreen(cx, cy - hh - 3.f), background));
        // True for the landscape row alone. At takes pixels of the whole output, so vp.x / 2 = 218
        // lies in the left bar and vp.x + 2 = 439 just inside the game screen.
        if (vp.x > 0) {
            EXPECT_TRUE(Near(scene.At(vp.x / 2, s.height / 2), kBlack)) << "the bars stay black";
            EXPECT_TRUE(Near(scene.At(vp.x + 2, s.height / 2), background));
        }
    }
}

TEST(Render, StretchedAnchorsFollowTheCanvas) {
    RenderScene scene(540, 1170);
    // The width of 0 is an addition to the span between the anchors, so once they are set 0 to 1
    // apart in x the bar is 1080 + 0 units wide. In y the anchors coincide, and the 100 is the
    // height itself.
    Image* bar = scene.AddImage("TopBar", {0.f, 0.f}, {0.f, 100.f}, kGreenF);
    RectTransform* rt = bar->gameObject()->rectTransform();
    rt->SetAnchors({0.f, 1.f}, {1.f, 1.f}); // across the top
    // With the pivot on the upper edge, an anchored position of 0 puts that edge on the screen's
    // top. A middle pivot would push half the bar off the screen.
    rt->SetPivot({0.5f, 1.f});
    scene.Draw();
    // Full width, 100 units (50 pixels) from the top edge down.
    EXPECT_TRUE(Near(scene.At(1, 10), kGreen));
    // At counts rows from the top, so the bar fills rows 0 to 49: row 45 is inside and row 53 is
    // below it.
    EXPECT_TRUE(Near(scene.At(538, 45), kGreen));
    EXPECT_TRUE(Near(scene.At(270, 53), kBlack));
    // World positions on this canvas are screen pixels with y upward, which makes the top 1170 and
    // not the 2340 units the canvas is high at a scale of 0.5.
    const Vec3 top = rt->position();
    EXPECT_NEAR(top.y, 1170.f, 0.01f) << "the pivot sits on the screen's top edge";
}

TEST(Render, RadialFillOfAQuarterCoversOneQuadrant) {
    RenderScene scene(540, 960);
    // The square reaches 200 units from the middle on each side. AtCanvas uses the same units and
    // the same origin, with y upward.
    Image* img = scene.AddImage("Dial", {0.f, 0.f}, {400.f, 400.f}, kRedF);
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillOrigin(2); // top
    img->SetFillClockwise(true);
    img->SetFillAmount(0.25f);
    scene.Draw();
    // Clockwise from the top: the upper right quadrant only.
    EXPECT_TRUE(Near(scene.AtCanvas(100.f, 100.f), kRed));
    // This point and the next lie close to the two straight borders of the quadrant, about 87 and
    // 3 degrees clockwise from the top, so a wrong start angle or sweep would miss one of them.
    EXPECT_TRUE(Near(scene.AtCanvas(190.f, 10.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(10.f, 190.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(-100.f, 100.f), kBlack));
    EXPECT_TRUE(Near(scene.AtCanvas(-100.f, -100.f), kBlack));
    EXPECT_TRUE(Near(scene.AtCanvas(100.f, -100.f), kBlack));

    // The origin stays at the top; the direction and the amount change, so the sweep is now 180
    // degrees down the left side.
    img->SetFillClockwise(false);
    img->SetFillAmount(0.5f);
    scene.Draw();
    // Counter-clockwise from the top, half way: the left half.
    EXPECT_TRUE(Near(scene.AtCanvas(-100.f, 100.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(-100.f, -100.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(100.f, 100.f), kBlack));

    // For a horizontal fill, origin 0 is the left edge. A quarter of 400 is 100 units, so the
    // strip runs from -200 to -100: -150 is in it and -50 is not.
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.25f);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtCanvas(-150.f, 0.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(-50.f, 0.f), kBlack));

    img->SetFillAmount(-3.f); // a negative fill draws nothing, and does not crash
    scene.Draw();
    // The same point was red at a fill of 0.25, so black here means that the new frame left the
    // image out.
    EXPECT_TRUE(Near(scene.AtCanvas(-150.f, 0.f), kBlack));
}

TEST(Render, NineSliceBordersKeepTheirSizeWhenStretched) {
    RenderScene scene(1080, 1920); // one pixel per canvas unit
    // 30 x 30: a 10-pixel red border around a blue middle.
    Bitmap art(30, 30, kRed);
    // The square from 10 to 19 in both directions turns blue, leaving the red ring that the four
    // borders of 10 below describe.
    art.FillRect(10, 10, 10, 10, kBlue);
    scene.renderer->sprites().Add("framed", art, {10.f, 10.f, 10.f, 10.f});
    // A white tint leaves the sprite's own red and blue unchanged, so the probes can compare with
    // them directly.
    Image* img = scene.AddImage("Panel", {0.f, 0.f}, {600.f, 200.f}, Color::White());
    img->SetSprite("framed");
    img->SetType(ImageType::Sliced);
    scene.Draw();
    // Left edge at -300: border from -300 to -290, then the middle.
    EXPECT_TRUE(Near(scene.AtCanvas(-296.f, 0.f), kRed)) << scene.AtCanvas(-296.f, 0.f);
    EXPECT_TRUE(Near(scene.AtCanvas(-286.f, 0.f), kBlue)) << scene.AtCanvas(-286.f, 0.f);
    // The same check upward: the top edge is at 100, so the border covers 90 to 100 with 96 inside
    // it, and 86 is already in the middle part.
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, 96.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, 86.f), kBlue));
    EXPECT_TRUE(Near(scene.AtCanvas(294.f, -94.f), kRed));
    // Stretched as a simple image the border would be 200 units wide.
    img->SetType(ImageType::Simple);
    scene.Draw();
    // This point was blue while sliced. Stretched whole, each third of the art is 600 / 3 = 200
    // units wide, so red now runs from -300 to -100 and covers -286.
    EXPECT_TRUE(Near(scene.AtCanvas(-286.f, 0.f), kRed));
}

TEST(Render, CameraMaskDecidesWhetherLayerZeroIsDrawn) {
    RenderScene scene(540, 960);
    GameObject* fighter = scene.world.CreateObject("Fighter");
    fighter->SetLayer(0);
    auto* sprite = fighter->AddComponent<SpriteRenderer>();
    sprite->SetColor(kGreenF);
    // The camera's size is half the height of its view, so 960 pixels show 10 units at 96 pixels
    // each.
    sprite->SetSize({2.f, 2.f}); // camera of size 5: 2 units are 192 pixels
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kGreen));

    // The mask has one bit per layer, and layer 0 is bit 0. Clearing it with & ~1u leaves the
    // other layers as they were, and | 1u further down puts back just that bit.
    scene.camera->SetCullingMask(scene.camera->cullingMask() & ~1u);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kBlack)) << "bit 0 off: the road's layer is not drawn";

    scene.camera->SetCullingMask(scene.camera->cullingMask() | 1u);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kGreen));
}

TEST(Render, CamerasByDepthAndFiguresBySortingOrder) {
    RenderScene scene(540, 960);
    // A second camera drawn first (lower depth); the first camera must not clear over it.
    auto* back = scene.world.CreateObject("SceneCamera")->AddComponent<Camera>();
    back->SetDepth(-1.f);
    // Bit 8 alone: this camera draws layer 8 and nothing else.
    back->SetCullingMask(1u << 8);
    back->SetBackgroundColor({0.f, 0.f, 1.f, 1.f});
    // Clearing depth but not colour keeps what the lower camera has drawn. A colour clear here
    // would wipe out the blue background and the figure on layer 8.
    scene.camera->SetClearFlags(CameraClearFlags::Depth);
    // The complement of the other camera's mask. If this camera also drew layer 8, the last probe
    // would pass even with the back camera drawing no figures.
    scene.camera->SetCullingMask(~(1u << 8));

    // Builds a figure of 2 x 2 units, which at 96 pixels per unit reaches 96 pixels to each side
    // of its position.
    auto figure = [&](const char* name, Color c, int order, Vec3 pos, int layer) {
        GameObject* go = scene.world.CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(pos);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetColor(c);
        s->SetSize({2.f, 2.f});
        s->SetSortingOrder(order);
        return s;
    };
    // Created front to back: the sorting order, not creation, must decide.
    figure("Front", kRedF, 5, {0.f, 0.f, 0.f}, 0);
    figure("Behind", kGreenF, 1, {0.5f, 0.f, 0.f}, 0);
    figure("OnlyBack", kGreenF, 0, {-1.5f, 3.f, 0.f}, 8);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kRed)) << "higher sorting order on top";
    // Front ends at 270 + 96 = 366. Behind is centred on 318 and ends at 414, so x = 378 shows
    // Behind uncovered, while the middle probe above lies in both figures.
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 0.5f * 96.f + 60.f, 480.f), kGreen));
    // The low-depth camera's background and figure stay, under the UI camera's drawing.
    EXPECT_TRUE(Near(scene.AtScreen(10.f, 10.f), kBlue));
    // The position (-1.5, 3) in pixels from the middle, which is (126, 768) and clear of the two
    // figures on layer 0.
    EXPECT_TRUE(Near(scene.AtScreen(270.f - 1.5f * 96.f, 480.f + 3.f * 96.f), kGreen));
}

TEST(Render, CanvasGroupAlphaMultipliesIntoItsChildren) {
    RenderScene scene(540, 960);
    // Over black, a channel of a white image reads as 255 times its final alpha, so the groups'
    // product can be read straight from a pixel.
    scene.camera->SetBackgroundColor(Color::Black());
    GameObject* panel = scene.world.CreateUIObject("Panel", &scene.canvasObject->transform());
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* inner = scene.world.CreateUIObject("Inner", &panel->transform());
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    scene.AddImage("Box", {0.f, 0.f}, {400.f, 400.f}, Color::White(), inner);
    // The two groups multiply: 0.5 * 0.5 = 0.25, and 0.25 * 255 is about 64. The tolerance of 6
    // takes up rounding in the blend.
    group->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    scene.Draw();
    const Color32 c = scene.AtCanvas(0.f, 0.f);
    EXPECT_NEAR(c.r, 64, 6) << "white at a quarter over black";
    // The inner group now cuts off the panel's alpha and its own 0.5 remains, giving 128.
    innerGroup->SetIgnoreParentGroups(true);
    scene.Draw();
    EXPECT_NEAR(scene.AtCanvas(0.f, 0.f).r, 128, 6);
    group->SetAlpha(0.f);
    // Has to be switched back, or the panel's alpha of 0 would not reach the box and the probe
    // would still read 128.
    innerGroup->SetIgnoreParentGroups(false);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, 0.f), kBlack));
}

TEST(Render, ScrollViewportClipsItsContent) {
    RenderScene scene(540, 960);
    GameObject* viewport = scene.world.CreateUIObject("Viewport", &scene.canvasObject->transform());
    viewport->rectTransform()->SetSizeDelta({400.f, 400.f});
    // The mask clips what lies beneath its object in the hierarchy, which is why the content is
    // added with the viewport as its parent.
    viewport->AddComponent<RectMask2D>();
    // Content taller than the view, moved down so its lower part is outside.
    scene.AddImage("Content", {0.f, -300.f}, {300.f, 800.f}, kGreenF, viewport);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, 0.f), kGreen));
    // The content covers y from -700 to 100 and the viewport from -200 to 200. So -190 is in both,
    // while -215 and -500 are in the content but outside the view.
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, -190.f), kGreen));
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, -215.f), kBlack)) << "cut at the viewport's edge";
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, -500.f), kBlack));
}

// An image far into its atlas page, drawn large: the software rasteriser's texture coordinates
// would wrap in 32 bits and show other parts of the page (a neighbour's colour, empty padding).
TEST(Render, LargeImagesFarIntoTheirPageShowOnlyTheirOwnPixels) {
    RenderScene scene(1080, 1920); // one pixel per canvas unit
    // Three rows of red fillers take the top of the first page; the blue image comes below them.
    for (int i = 0; i < 9; ++i) {
        scene.renderer->sprites().Add("filler" + std::to_string(i), Bitmap(500, 500, kRed));
    }
    Bitmap art(40, 40, kGreen);
    art.FillRect(8, 8, 24, 24, kBlue);
    const Sprite* far = scene.renderer->sprites().Add("far", art, {8.f, 8.f, 8.f, 8.f});
    ASSERT_NE(far, nullptr);
    ASSERT_GE(far->region.y, 1500) << "the image should sit far into its page";
    struct Case {
        const char* name;
        ImageType type;
        Vec2 size;
        Color32 middle;
    };
    for (const Case& c : {Case{"sliced", ImageType::Sliced, {1000.f, 1800.f}, kBlue},
                          Case{"sliced, narrow", ImageType::Sliced, {940.f, 1400.f}, kBlue},
                          Case{"simple", ImageType::Simple, {1000.f, 1800.f}, kBlue}}) {
        Image* img = scene.AddImage(std::string("Panel ") + c.name, {0.f, 0.f}, c.size, Color::White());
        img->SetSprite("far");
        img->SetType(c.type);
        scene.Draw();
        // Every probe across the middle shows the image's own middle, none a filler or the padding.
        const float hw = c.size.x / 4.f, hh = c.size.y / 4.f;
        for (float fx = -1.f; fx <= 1.f; fx += 0.25f) {
            for (float fy = -1.f; fy <= 1.f; fy += 0.25f) {
                const Color32 got = scene.AtCanvas(fx * hw, fy * hh);
                EXPECT_TRUE(Near(got, c.middle))
                    << c.name << " at " << fx * hw << ", " << fy * hh << ": " << got;
            }
        }
        img->gameObject()->SetActive(false);
    }
}

TEST(Render, QuadsOfOnePageGoOutAsOneGeometryCall) {
    RenderScene scene(540, 960);
    // Ten columns and five rows, 100 units apart with icons of 80, so no two overlap.
    for (int i = 0; i < 50; ++i) {
        Image* img =
            scene.AddImage("Icon" + std::to_string(i),
                           {static_cast<float>(i % 10) * 100.f - 450.f, static_cast<float>(i / 10) * 100.f},
                           {80.f, 80.f}, Color::White());
        img->SetSprite("public_item_bg_" + std::to_string(i % 8)); // generated art, one atlas page
    }
    scene.Draw();
    // One count is for images and the other for geometry calls. Eight different sprites still
    // share a batch because they lie on the same page; the clears are not counted as batches.
    EXPECT_EQ(scene.renderer->LastFrame().graphics, 50);
    // A clear of the output, a clear by the camera, then the images in one batch.
    EXPECT_EQ(scene.renderer->LastFrame().batches, 1);
    EXPECT_EQ(scene.renderer->drawList().BatchCount(), 1);
}

TEST(Render, ShapesUnderATransform) {
    RenderScene scene(540, 960); // camera of size 5: 96 pixels per unit, origin at (270, 480)
    GameObject* go = scene.world.CreateObject("Figure");
    auto* fig = go->AddComponent<ShapeFigure>();
    ShapeDesc body;
    body.kind = ShapeKind::Ellipse;
    body.size = {1.f, 0.5f}; // radii
    body.color = kRedF;
    ShapeDesc box;
    box.kind = ShapeKind::RoundedBox;
    // The right-hand transform applies first: the box turns about its own middle and then moves up
    // 2 units. The other way round, the turn would swing it sideways about the figure's origin.
    box.transform = Affine2::Translate(0.f, 2.f) * Affine2::Rotate(45.f);
    box.size = {1.f, 1.f};
    box.cornerRadius = 0.1f;
    box.color = kGreenF;
    ShapeDesc arrow; // concave
    arrow.kind = ShapeKind::Polygon;
    arrow.transform = Affine2::Translate(0.f, -2.5f);
    arrow.points = {{-1.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {0.f, 0.4f}};
    arrow.color = kBlueF;
    fig->shapes() = {body, box, arrow};
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kRed));
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 90.f, 480.f), kRed)) << "x radius 1 unit";
    // 60 pixels is past the ellipse's 48 and still below the box, whose lowest corner is more than
    // 120 pixels up.
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f + 60.f), kBlack)) << "y radius half a unit";
    // The box turned by 45 degrees: its corner points up, its side's middle is empty.
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f + 192.f + 60.f), kGreen));
    // The box's side is half a unit, 48 pixels, from its middle, and this point lies about 62
    // pixels out along the diagonal. An unturned box would cover it, and would miss the point 60
    // pixels straight up.
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 44.f, 480.f + 192.f + 44.f), kBlack));
    // The arrow's notch stays empty; its wings are filled.
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f - 240.f + 20.f), kBlack));
    // At 60 pixels left of the middle the wing runs from about 14 to 36 pixels above the arrow's
    // base, so 25 is inside. The notch reaches 0.4 units, 38 pixels, which leaves 20 empty and 80
    // filled; filling the outline as if it were convex would close it.
    EXPECT_TRUE(Near(scene.AtScreen(270.f - 60.f, 480.f - 240.f + 25.f), kBlue));
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f - 240.f + 80.f), kBlue));

    fig->SetFlipX(true);
    // One unit is 96 pixels. The ellipse is its own mirror image, so the flip does not alter what
    // its middle shows.
    go->transform().SetPosition({1.f, 0.f, 0.f});
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 96.f, 480.f), kRed)) << "the figure moves with its object";
}

TEST(Render, PackageImagesLoadAndBrokenOnesWarnAndFallBack) {
    TestSupport::TempDir dir;
    Bitmap png(8, 8, kBlue);
    std::string error;
    // Stops the test at once, since the checks on the good image mean nothing without this file.
    ASSERT_TRUE(png.SavePng((dir / "good.png").string(), &error)) << error;
    TestSupport::WriteText(dir / "broken.png", "not a png at all");
    RenderScene scene(540, 960);
    // The loader holds a reference to dir, so dir must outlive the scene; it is declared first and
    // therefore destroyed last.
    scene.renderer->sprites().SetLoader([&dir](std::string_view name) -> AssetPtr {
        const auto file = dir / (std::string(name) + ".png");
        // A name without a file gives an empty pointer. A file with bad contents passes this
        // point, and its bytes are handed on as they are for the decoding to refuse.
        if (!std::filesystem::exists(file)) {
            return nullptr;
        }
        auto a = std::make_shared<Asset>();
        a->name = std::string(name);
        a->kind = AssetKind::Sprite;
        a->path = file;
        std::ifstream in(file, std::ios::binary);
        a->bytes.assign(std::istreambuf_iterator<char>(in), {});
        return a;
    });
    scene.AddImage("Good", {-200.f, 0.f}, {200.f, 200.f}, Color::White())->SetSprite("good");
    scene.AddImage("Broken", {200.f, 0.f}, {200.f, 200.f}, Color::White())->SetSprite("broken");
    LogCapture log;
    Log::SetQuiet(true);
    // Drawn twice on purpose of the count below: the failure has to be remembered, as a fresh
    // attempt in the second frame would log a second warning.
    scene.Draw();
    scene.Draw();
    Log::SetQuiet(false);
    EXPECT_TRUE(Near(scene.AtCanvas(-200.f, 0.f), kBlue));
    EXPECT_EQ(log.Count(LogLevel::Warning, "broken.png"), 1) << "one warning naming the file";
    EXPECT_FALSE(Near(scene.AtCanvas(200.f, 0.f), kBlack)) << "a placeholder is drawn instead";
    EXPECT_EQ(scene.renderer->sprites().LoadedCount(), 1);
}

namespace {

// The PNG chunk checksum (CRC-32 of the chunk's type and data).
uint32_t PngCrc(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return c ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFFu);
    }
}

} // namespace

// A small file can announce a picture of gigabytes: the size in the header is checked before any
// pixel is decoded. Only PNG and JPEG are images of the package.
TEST(Render, ImageDecodeChecksTheAnnouncedSizeFirst) {
    TestSupport::TempDir dir;
    std::string error;
    Bitmap widest(Bitmap::kMaxDecodeSide, 1, kBlue);
    ASSERT_TRUE(widest.SavePng((dir / "widest.png").string(), &error)) << error;
    const std::string widestBytes = TestSupport::ReadBytes(dir / "widest.png");
    Bitmap decoded;
    ASSERT_TRUE(decoded.Decode(widestBytes, &error)) << error;
    EXPECT_EQ(decoded.width(), Bitmap::kMaxDecodeSide);

    // The same file announcing 20,000 x 20,000 pixels, with a valid header checksum.
    std::string huge = widestBytes;
    PutBigEndian(huge, 16, 20000);
    PutBigEndian(huge, 20, 20000);
    PutBigEndian(huge, 29, PngCrc(std::string_view(huge).substr(12, 17)));
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x75\x30\x75\x30", 17);
    // After the header chunk (8 + 25 bytes), a chunk announcing nearly 4 GiB: the decoder skipped it
    // one short read at a time and never ended.
    std::string endless = widestBytes;
    endless.insert(33, std::string("\xFF\xFF\xFF\x64tRNS\x00\x00\x00\x00", 12));
    const std::string noEnd = widestBytes.substr(0, widestBytes.size() - 12);
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {huge, "an image of 20000 x 20000 pixels is larger than 4096 x 4096"},
        {jpeg, "an image of 30000 x 30000 pixels is larger than 4096 x 4096"},
        {"GIF89a\x10\x00\x10\x00", "neither a PNG nor a JPEG image"},
        {widestBytes.substr(0, 20), "a PNG without its header chunk"},
        {endless, "a PNG whose chunk runs past the end of the file"},
        {noEnd, "a PNG without its end chunk"},
        {std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), "a JPEG without a frame header"},
    };
    for (const Case& c : cases) {
        Bitmap b;
        error.clear();
        EXPECT_FALSE(b.Decode(c.bytes, &error)) << c.reason;
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(b.Empty());
    }
}

TEST(Render, BrokenGeometryDrawsNothingAndDoesNotCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RenderScene scene(540, 960);
    scene.AddImage("Zero", {0.f, 0.f}, {0.f, 0.f}, kRedF);
    scene.AddImage("Negative", {0.f, 0.f}, {-50.f, -50.f}, kRedF);
    // NaN compares false with every number, so a plain range test can let it through where it
    // would stop an ordinary bad value.
    scene.AddImage("NaN", {nan, 0.f}, {100.f, 100.f}, kRedF);
    scene.AddImage("Infinite", {0.f, 0.f}, {inf, 100.f}, kRedF);
    Image* scaled = scene.AddImage("ScaledToZero", {0.f, 0.f}, {100.f, 100.f}, kRedF);
    // A scale of 0 collapses the rectangle and leaves a transform that cannot be inverted.
    scaled->transform().SetLocalScale({0.f, 0.f, 1.f});
    GameObject* label = scene.world.CreateUIObject("Label", &scene.canvasObject->transform());
    label->rectTransform()->SetSizeDelta({0.f, 0.f});
    label->AddComponent<Text>()->SetText("");
    GameObject* huge = scene.world.CreateUIObject("Huge", &scene.canvasObject->transform());
    huge->rectTransform()->SetSizeDelta({1000.f, 300.f});
    // Spans y from 550 to 850 on a canvas that reaches 960, so the text is on the screen yet clear
    // of the probe in the middle.
    huge->rectTransform()->SetAnchoredPosition({0.f, 700.f});
    auto* hugeText = huge->AddComponent<Text>();
    // One unbroken word, with no space at which a line could wrap.
    hugeText->SetText(std::string(100000, 'W'));
    GameObject* lost = scene.world.CreateObject("Lost");
    lost->transform().SetPosition({nan, nan, 0.f});
    lost->AddComponent<SpriteRenderer>()->SetSize({1.f, 1.f});
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtCanvas(0.f, 0.f), kBlack));
    // The layout keeps an entry for each character, even past the end of the box, while quads are
    // made for the visible lines; the two sizes must not be taken for each other.
    EXPECT_EQ(hugeText->layout().characters.size(), 100000u);
    EXPECT_LT(hugeText->layout().quads.size(), 2000u) << "only the lines that fit are drawn";
}

TEST(Render, WorldScreenAndCanvasConversionsMeetOnScreen) {
    // The interface canvas in front of its camera: a bar placed over a fighter through the
    // conversions lands where the fighter is drawn.
    RenderScene scene(540, 1170);
    scene.canvas->SetRenderMode(CanvasRenderMode::Camera);
    scene.canvas->SetWorldCamera(scene.camera);
    scene.camera->SetOrthographicSize(9.6f);
    // Off the origin, so a conversion that forgets the camera's position gives a wrong point. At
    // 1170 / 19.2 = 60.94 pixels per unit the fighter at (4, -3) lands near (392, 341).
    scene.camera->transform().SetPosition({2.f, 1.f, -10.f});
    GameObject* fighter = scene.world.CreateObject("Fighter");
    fighter->transform().SetPosition({4.f, -3.f, 0.f});
    auto* body = fighter->AddComponent<SpriteRenderer>();
    body->SetColor(kGreenF);
    body->SetSize({1.f, 1.f});
    Image* bar = scene.AddImage("Bar", {0.f, 0.f}, {40.f, 40.f}, kRedF);
    // Has to follow the camera settings and precede the conversions, which read the canvas's
    // rectangle as it stands.
    scene.renderer->Prepare();

    // World -> screen through the camera, screen -> local point of the canvas, times the scale.
    const Vec2 screen =
        RectTransformUtility::WorldToScreenPoint(scene.camera, fighter->transform().position());
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*scene.canvasObject->rectTransform(),
                                                                         screen, scene.camera, local));
    // The local point can be used as it is because both it and the bar's anchored position count
    // from the canvas's middle.
    bar->gameObject()->rectTransform()->SetAnchoredPosition(local);
    scene.Draw();
    const Vec2 drawn = screen;
    EXPECT_TRUE(Near(scene.AtScreen(drawn.x, drawn.y), kRed)) << "the bar covers the fighter's middle";
    // The bar is 40 units at a scale of 0.5, so it ends 10 pixels from its middle; the fighter
    // ends about 30 from it. 25 is between the two.
    EXPECT_TRUE(Near(scene.AtScreen(drawn.x + 25.f, drawn.y), kGreen)) << "with the fighter around it";
    // The canvas and the world share units: the bar's world position is the fighter's.
    const Vec3 barWorld = bar->transform().position();
    EXPECT_NEAR(barWorld.x, 4.f, 0.01f);
    EXPECT_NEAR(barWorld.y, -3.f, 0.01f);
    // And back: the screen point of the bar's world position is the fighter's.
    const Vec3 again = scene.camera->ScreenToWorldPoint({screen.x, screen.y, 10.f});
    // The z of 10 passed in is the distance from the camera, which stands at z = -10, so the point
    // comes back on the fighter's plane at z = 0.
    EXPECT_NEAR(again.x, 4.f, 0.01f);
    EXPECT_NEAR(again.y, -3.f, 0.01f);

    // Switching the camera off hides a Camera canvas.
    scene.camera->SetEnabled(false);
    scene.Draw();
    // Bar and fighter both covered this pixel, so black shows that both went with the camera.
    EXPECT_TRUE(Near(scene.AtScreen(drawn.x, drawn.y), kBlack));
}

TEST(Render, GridLayoutPlacesItsChildrenInCells) {
    RenderScene scene(1080, 1920);
    GameObject* list = scene.world.CreateUIObject("List", &scene.canvasObject->transform());
    list->rectTransform()->SetSizeDelta({400.f, 400.f});
    auto* grid = list->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100.f, 80.f});
    grid->SetSpacing({10.f, 20.f});
    // The first number is the left padding and the third the top one, as the 5 and the 7 in the
    // expected positions show.
    grid->SetPadding({5, 0, 7, 0});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<Image*> cells;
    for (int i = 0; i < 5; ++i) {
        // The grid overwrites both the position and the size given here, so neither 999 nor 1 may
        // survive the draw.
        cells.push_back(
            scene.AddImage("Cell" + std::to_string(i), {999.f, 999.f}, {1.f, 1.f}, kGreenF, list));
    }
    cells[1]->gameObject()->SetActive(false); // left out: the others close up
    scene.Draw();
    // Cell 0 at the top left, 5 from the left and 7 from the top; then across, then down.
    const Vec2 expected[] = {
        {5.f + 50.f, -7.f - 40.f}, {}, {115.f + 50.f, -47.f}, {225.f + 50.f, -47.f}, {55.f, -47.f - 100.f}};
    // Child 1 is inactive and has an empty entry. Children 0, 2 and 3 take the first row at x = 5
    // + 110 * column + 50, and child 4 starts the second at y = -(7 + 100 + 40) = -147, measured
    // from the list's top left corner to the cell's middle.
    for (int i : {0, 2, 3, 4}) {
        const RectTransform* rt = cells[static_cast<size_t>(i)]->gameObject()->rectTransform();
        EXPECT_EQ(rt->sizeDelta(), (Vec2{100.f, 80.f}));
        EXPECT_NEAR(rt->anchoredPosition().x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(rt->anchoredPosition().y, expected[i].y, 0.01f) << i;
    }
    // Drawn there: the list's top-left corner is (-200, 200) on the canvas.
    EXPECT_TRUE(Near(scene.AtCanvas(-200.f + 55.f, 200.f - 47.f), kGreen));
    // Row one ends 87 below the top and row two starts at 107, so 97 falls in the gap of 20.
    EXPECT_TRUE(Near(scene.AtCanvas(-200.f + 55.f, 200.f - 97.f), kBlack)) << "the spacing between rows";
    EXPECT_TRUE(Near(scene.AtCanvas(-200.f + 55.f, 200.f - 147.f), kGreen));
}

namespace {

// Two bones: a blue disc (behind) and a red box to its right (in front).
SkeletonDataPtr TwoBones() {
    std::string error;
    // The disc has a radius of 0.7 about the origin. The box is 0.6 wide around x = 0.5, so it
    // covers 0.2 to 0.8 and overlaps the disc up to 0.7.
    auto data = SkeletonData::Parse("TwoBones.json", R"({
      "bones": [
        {"name": "root"},
        {"name": "body", "parent": "root",
         "shape": {"type": "ellipse", "width": 1.4, "height": 1.4, "color": "#0000FF", "order": 1}},
        {"name": "arm", "parent": "root", "x": 0.5,
         "shape": {"type": "roundedBox", "width": 0.6, "height": 0.6, "radius": 0.05, "color": "#FF0000", "order": 2}}
      ],
      "animations": [{"name": "idle", "duration": 1}]
    })",
                                    &error);
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(data, nullptr) << error;
    return data;
}

} // namespace

TEST(Render, SkeletonFiguresDrawTheirBonesInOrderAndFlip) {
    RenderScene scene(540, 960); // 96 pixels per unit, the origin in the middle
    GameObject* go = scene.world.CreateObject("Hero");
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonData(TwoBones());
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f - 40.f, 480.f), kBlue)) << scene.AtScreen(230.f, 480.f);
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 0.45f * 96.f, 480.f), kRed)) << "the box is drawn over the disc";
    // 0.75 is past the disc's 0.7 but within the box's 0.8, so only the box can colour it. On the
    // left the same distance is empty until the figure is flipped.
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 0.75f * 96.f, 480.f), kRed));
    EXPECT_TRUE(Near(scene.AtScreen(270.f - 0.75f * 96.f, 480.f), kBlack));

    skeleton->SetScaleX(-1.f); // facing left: the box is on the other side
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f - 0.75f * 96.f, 480.f), kRed));
    EXPECT_TRUE(Near(scene.AtScreen(270.f + 0.75f * 96.f, 480.f), kBlack));

    // Sorting order against another figure, and the camera's mask.
    auto* cover = scene.world.CreateObject("Cover")->AddComponent<SpriteRenderer>();
    cover->SetColor(kGreenF);
    cover->SetSize({0.5f, 0.5f});
    cover->SetSortingOrder(1);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kGreen)) << "sorting order 1 over 0";
    skeleton->SetSortingOrder(2);
    scene.Draw();
    // The box starts at 0.2 units, 19 pixels to the right, so the skeleton's middle shows the
    // disc.
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kBlue));
    // Every layer except 0, the one both figures are on, as neither was given another.
    scene.camera->SetCullingMask(~1u);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtScreen(270.f, 480.f), kBlack));
}

TEST(Render, FiguresInsideACanvasDrawInItsHierarchyOrder) {
    RenderScene scene(1080, 1920);
    scene.AddImage("Panel", {0.f, 0.f}, {600.f, 600.f}, kGreenF);
    GameObject* doll = scene.world.CreateUIObject("Doll", &scene.canvasObject->transform());
    // The disc becomes 70 canvas units in radius and the box covers 20 to 80, so x = 75 is in the
    // box alone.
    doll->transform().SetLocalScale({100.f, 100.f, 1.f}); // one bone unit, 100 canvas units
    doll->AddComponent<SkeletonAnimation>()->SetSkeletonData(TwoBones());
    scene.AddImage("Above", {-200.f, 0.f}, {100.f, 100.f}, kWhiteF);
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtCanvas(-40.f, 0.f), kBlue)) << "over the panel before it";
    EXPECT_TRUE(Near(scene.AtCanvas(75.f, 0.f), kRed));
    EXPECT_TRUE(Near(scene.AtCanvas(-200.f, 0.f), kWhite)) << "under the image after it";
    // Well outside the doll but inside the panel's 300, so the first image is still there under
    // the rest.
    EXPECT_TRUE(Near(scene.AtCanvas(250.f, 250.f), kGreen));
}

namespace {

// A unit green square standing at (x, 0) with its sorting order.
void AddGreenFighter(RenderScene& scene, const char* name, float x, int order) {
    GameObject* fighter = scene.world.CreateObject(name);
    fighter->transform().SetPosition({x, 0.f, 0.f});
    auto* body = fighter->AddComponent<SpriteRenderer>();
    body->SetColor(kGreenF);
    body->SetSize({1.f, 1.f});
    body->SetSortingOrder(order);
}

} // namespace

TEST(Render, FiguresSortWithTheCameraCanvasOfTheirCamera) {
    // The idle road on the stage page: its fighters (a higher sorting order) over the page, which
    // stays over a figure of its own order or lower.
    RenderScene scene(540, 960);
    scene.canvas->SetRenderMode(CanvasRenderMode::Camera);
    scene.canvas->SetWorldCamera(scene.camera);
    scene.AddImage("Page", {0.f, 0.f}, {1080.f, 1920.f}, kRedF);
    AddGreenFighter(scene, "Above", -2.f, 5);
    AddGreenFighter(scene, "Level", 2.f, 0);
    scene.Draw();
    const auto at = [&](float x) {
        return scene.AtScreen(RectTransformUtility::WorldToScreenPoint(scene.camera, {x, 0.f, 0.f}).x,
                              RectTransformUtility::WorldToScreenPoint(scene.camera, {x, 0.f, 0.f}).y);
    };
    EXPECT_TRUE(Near(at(-2.f), kGreen)) << "a figure of a higher order draws over the canvas";
    EXPECT_TRUE(Near(at(2.f), kRed)) << "the canvas draws over a figure of its own order";
}

// Off-screen with rasterising only when read: frames nobody reads send nothing to the device,
// yet the draw list and its counts are made; a read or a capture gets the frame as drawn.
TEST(Render, FramesNobodyReadsAreNotRasterised) {
    RenderScene eager(540, 960);
    RenderScene lazy(540, 960);
    lazy.renderer->SetRasteriseOnlyWhenRead(true);
    for (RenderScene* s : {&eager, &lazy}) {
        s->camera->SetBackgroundColor(Color::Black());
        s->AddImage("Box", {-100.f, 50.f}, {200.f, 120.f}, kRedF);
        s->AddImage("Other", {150.f, -200.f}, {80.f, 80.f}, kBlueF);
    }
    const int64_t callsBefore = lazy.backend->Stats().geometryCalls;
    lazy.world.StepFrames(5);
    eager.world.StepFrames(5);
    EXPECT_EQ(lazy.backend->Stats().geometryCalls, callsBefore) << "five frames, none read";
    EXPECT_EQ(lazy.renderer->LastFrame().batches, eager.renderer->LastFrame().batches);
    EXPECT_EQ(lazy.renderer->LastFrame().graphics, 2);

    eager.Draw();
    lazy.Draw();
    EXPECT_GT(lazy.backend->Stats().geometryCalls, callsBefore);
    ASSERT_EQ(lazy.frame.width(), eager.frame.width());
    ASSERT_EQ(lazy.frame.height(), eager.frame.height());
    EXPECT_TRUE(std::equal(lazy.frame.Data(), lazy.frame.Data() + lazy.frame.Pitch() * lazy.frame.height(),
                           eager.frame.Data()));
    EXPECT_TRUE(Near(lazy.AtCanvas(-100.f, 50.f), kRed));

    // A capture rasterises its frame.
    lazy.renderer->RequestCapture();
    lazy.world.Step();
    ASSERT_NE(lazy.renderer->Captured(), nullptr);
    EXPECT_EQ(lazy.renderer->Captured()->At(0, 0).r, lazy.frame.At(0, 0).r);
}

namespace {

// Not an interface canvas: a rectangle of one colour, drawn through the renderer's side of the
// canvas seam only.
class Swatch final : public DrawnCanvas {
public:
    void Set(CanvasRenderMode mode, int order, RectF r, Color c) {
        renderMode_ = mode;
        sortingOrder_ = order;
        rect = r;
        color = c;
    }
    void Place() override { ++placed; }
    void Draw(const CanvasPass& pass) override {
        seenFrom.push_back(pass.camera);
        pass.list.SetClip(&pass.viewport);
        const Affine2& toDevice =
            renderMode() == CanvasRenderMode::World ? pass.worldToDevice : pass.screenToDevice;
        pass.painter.Solid(toDevice, rect, Color32::From(color));
        ++*pass.graphics;
    }
    RectF rect;
    Color color;
    int placed = 0;
    std::vector<const Camera*> seenFrom;
};

} // namespace

// The renderer places and orders every canvas by its mode and sorting order among the cameras'
// figures and lets it draw itself: a World canvas between figures of lower and higher order,
// seen from its camera; a Screen canvas after the cameras. Pointer ray casts find only the
// interface's elements.
TEST(Render, AnyCanvasDrawsItselfInItsPlaceAmongTheFigures) {
    RenderScene scene(540, 960);
    AddGreenFighter(scene, "Under", -2.f, 0);
    AddGreenFighter(scene, "Over", 2.f, 9);
    auto* band = scene.world.CreateObject("Band")->AddComponent<Swatch>();
    band->Set(CanvasRenderMode::World, 5, {-3.f, -0.25f, 6.f, 0.5f}, kRedF);
    auto* corner = scene.world.CreateObject("Corner")->AddComponent<Swatch>();
    corner->Set(CanvasRenderMode::Screen, 0, {0.f, 0.f, 40.f, 40.f}, kBlueF);
    scene.AddImage("Button", {0.f, 0.f}, {100.f, 100.f}, kWhiteF);
    scene.Draw();

    const auto at = [&](float x) {
        const Vec2 p = RectTransformUtility::WorldToScreenPoint(scene.camera, {x, 0.f, 0.f});
        return scene.AtScreen(p.x, p.y);
    };
    EXPECT_TRUE(Near(at(-2.f), kRed)) << "the band draws over a figure of a lower order";
    EXPECT_TRUE(Near(at(2.f), kGreen)) << "a figure of a higher order draws over the band";
    EXPECT_TRUE(Near(scene.AtScreen(20.f, 20.f), kBlue)) << "the screen swatch draws after the cameras";
    EXPECT_EQ(band->seenFrom, std::vector<const Camera*>{scene.camera});
    EXPECT_EQ(corner->seenFrom, std::vector<const Camera*>{nullptr});
    EXPECT_GE(band->placed, 1);
    EXPECT_GE(corner->placed, 1);
    EXPECT_EQ(scene.renderer->LastFrame().graphics, 3);

    std::vector<UiHitTarget> targets;
    CollectUiTargets(*scene.renderer, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].object->name(), "Button");
    EXPECT_EQ(band->seenFrom.size(), 1u) << "hit-testing draws nothing";
}
