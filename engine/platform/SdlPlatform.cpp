#include "engine/platform/SdlPlatform.h"

#include "engine/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

namespace Engine {

namespace {

// Letters and digits are mapped by their distance from the first one, so KeyCode must keep A to Z
// and Num0 to Num9 in unbroken order: SDLK_c is 2 past SDLK_a and becomes A + 2. Keys without a
// case become Unknown, which Poll still passes on.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (k - SDLK_0));
    }
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    default:
        return KeyCode::Unknown;
    }
}

} // namespace

SdlPlatform::SdlPlatform(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
    // Text input runs only while a field wants it (an input method window would show otherwise).
    SDL_StopTextInput();
    // The hook holds this pointer, so it must be removed before the object goes away.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Poll(); });
}

SdlPlatform::~SdlPlatform() {
    world_.RemovePhaseHook(hookId_);
}

std::chrono::microseconds SdlPlatform::FrameBudget() const {
    return renderer_.drawing() ? kShownFrame : kHiddenFrame;
}

void SdlPlatform::Poll() {
    if (Input::textInputWanted() != textActive_) {
        textActive_ = Input::textInputWanted();
        if (textActive_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                renderer_.SetDrawing(false);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                renderer_.SetDrawing(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
                paused_ = true;
                world_.SendApplicationPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
                paused_ = false;
                world_.SendApplicationPause(false);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Input::PointerMove(renderer_.WindowToScreen(
                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p = renderer_.WindowToScreen(
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    Input::PointerDown(p);
                } else {
                    Input::PointerUp(p);
                }
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Input::Scroll(Input::mousePosition(), {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts.
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && finger_ < 0) {
                finger_ = id;
            }
            if (id != finger_) {
                break;
            }
            const Vec2 window{e.tfinger.x * static_cast<float>(renderer_.backend().WindowWidth()),
                              e.tfinger.y * static_cast<float>(renderer_.backend().WindowHeight())};
            const Vec2 p = renderer_.WindowToScreen(window);
            if (e.type == SDL_FINGERDOWN) {
                Input::PointerDown(p);
            } else if (e.type == SDL_FINGERMOTION) {
                Input::PointerMove(p);
            } else {
                Input::PointerUp(p);
                finger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
            Input::KeyDown(KeyOf(e.key.keysym.sym), e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            Input::KeyUp(KeyOf(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            Input::TextTyped(e.text.text);
            break;
        case SDL_TEXTEDITING:
            Input::Composition(e.edit.text, e.edit.start);
            break;
        default:
            break;
        }
    }
}

} // namespace Engine
