// SDL's events as the game sees them: pushed into SDL's queue (no display needed) and read by the
// platform layer in the input phase.
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/support/RenderFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Engine;

namespace {

class PauseProbe final : public Component {
public:
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
    std::vector<bool> notices;
};

// Takes a copy, and SDL copies again into its queue, so a test may change one event and push it
// repeatedly. A failed ASSERT leaves this helper only; the test goes on.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        // Events left in SDL's process-wide queue by an earlier test would be read in the first
        // step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
        platform = std::make_unique<SdlPlatform>(scene.world, *scene.renderer);
        events = std::make_unique<EventSystem>(scene.world, *scene.renderer);
    }
    ~PlatformTest() override {
        // Both were given the scene's world and renderer, and SDL is shut down below; resetting
        // them by hand lets them go before either. Left to the members' own destruction they would
        // outlive the event subsystem.
        events.reset();
        platform.reset();
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    TestSupport::RenderScene scene{540, 960};
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<EventSystem> events;
};

} // namespace

TEST_F(PlatformTest, FocusLossAndReturnReachTheGameAsThePauseNotice) {
    auto* probe = scene.world.CreateObject("Probe")->AddComponent<PauseProbe>();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Push(e); // told twice: one notice
    scene.world.Step();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    scene.world.Step();
    EXPECT_EQ(probe->notices, (std::vector<bool>{true, false}));
    EXPECT_FALSE(platform->quitRequested());
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    scene.world.Step();
    EXPECT_TRUE(platform->quitRequested());
}

// Minimised or hidden, the window is not drawn and the loop waits longer between frames; the
// frames (and their clocks) go on, and drawing comes back with the window.
TEST_F(PlatformTest, AMinimisedOrHiddenWindowIsNotDrawnAndItsClocksGoOn) {
    struct Case {
        Uint8 away, back;
    };
    for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                         Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        scene.world.Step();
        EXPECT_EQ(platform->FrameBudget(), SdlPlatform::kShownFrame);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.away;
        Push(e);
        scene.world.Step(); // the event arrives in the input phase: this frame is not drawn
        const int64_t drawn = scene.renderer->framesDrawn();
        const int frame = scene.world.frameCount();
        const float time = Time::time();
        scene.world.StepFrames(5);
        EXPECT_EQ(scene.renderer->framesDrawn(), drawn) << int(c.away);
        EXPECT_FALSE(scene.renderer->drawing());
        EXPECT_EQ(platform->FrameBudget(), SdlPlatform::kHiddenFrame);
        EXPECT_EQ(scene.world.frameCount(), frame + 5);
        EXPECT_GT(Time::time(), time) << "the game clock goes on";
        e.window.event = c.back;
        Push(e);
        scene.world.Step();
        EXPECT_EQ(scene.renderer->framesDrawn(), drawn + 1) << int(c.back);
        EXPECT_EQ(platform->FrameBudget(), SdlPlatform::kShownFrame);
    }
    EXPECT_GT(SdlPlatform::kHiddenFrame, SdlPlatform::kShownFrame * 5);
}

TEST_F(PlatformTest, MouseTouchKeysAndTextBecomeTheGamesInput) {
    Image* img = scene.AddImage("Button", {0.f, 0.f}, {400.f, 200.f}, Color::White());
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    // The window's middle (off-screen, window points are output pixels).
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270;
    e.button.y = 480;
    Push(e);
    scene.world.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::mousePosition().y, 480.f, 1.f) << "screen points count from the bottom";
    // Position and button stay as they were in the press, since SDL uses the same part of the
    // event for both.
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    scene.world.Step();
    EXPECT_EQ(clicks, 1);

    // A finger is the same pointer (normalised window coordinates).
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    Push(f);
    SDL_Event other = f;
    other.tfinger.fingerId = 8; // a second finger is ignored
    other.tfinger.x = 0.05f;
    Push(other);
    // The release carries the first finger's id. Press, stray finger and release all arrive in one
    // frame here, and the click must still come out.
    f.type = SDL_FINGERUP;
    Push(f);
    scene.world.Step();
    EXPECT_EQ(clicks, 2);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_SPACE;
    Push(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The event starts zeroed and at most size - 1 bytes are copied, so the text stays terminated.
    std::strncpy(t.text.text, "勇", sizeof t.text.text - 1);
    Push(t);
    SDL_Event c{};
    c.type = SDL_TEXTEDITING;
    std::strncpy(c.edit.text, "yong", sizeof c.edit.text - 1);
    // The caret position within the composition: after its four letters.
    c.edit.start = 4;
    Push(c);
    scene.world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    ASSERT_EQ(Input::textInput().size(), 1u);
    EXPECT_EQ(Input::textInput()[0], "勇");
    EXPECT_EQ(Input::compositionString(), "yong");
    // No key-up was pushed, so Space stays held while its going down is forgotten.
    scene.world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "went down one frame only";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST(PlatformLetterbox, WindowPointsMapIntoThePortraitScreen) {
    // A 9:16 picture 720 high is 720 * 9 / 16 = 405 wide, which leaves (1280 - 405) / 2 = 437.5 on
    // each side.
    TestSupport::RenderScene scene(1280, 720);
    // The game sits in the middle 405 pixels.
    const Vec2 left = scene.renderer->WindowToScreen({437.f, 720.f});
    EXPECT_NEAR(left.x, 0.f, 1.f);
    EXPECT_NEAR(left.y, 0.f, 1.f);
    // 202 + 437 is 639 across, and 720 - 360 is 360 down, since window points count from the top.
    const Vec2 back = scene.renderer->ScreenToWindow({202.f, 360.f});
    EXPECT_NEAR(back.x, 639.f, 1.f);
    EXPECT_NEAR(back.y, 360.f, 1.f);
    // A new output size (a window resized) gives a new screen on the next frame; the textures
    // lost with the old surface are made again.
    Image* icon = scene.AddImage("Icon", {0.f, 0.f}, {200.f, 200.f}, Color::White());
    Bitmap blue(4, 4, TestSupport::kBlue);
    scene.renderer->sprites().Add("blue", blue);
    icon->SetSprite("blue");
    // Drawn once before the resize, so the sprite has been in use on the old surface.
    scene.Draw();
    scene.backend->Resize(540, 960);
    scene.Draw();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_TRUE(TestSupport::Near(scene.AtCanvas(0.f, 0.f), TestSupport::kBlue)) << scene.AtCanvas(0.f, 0.f);
}
