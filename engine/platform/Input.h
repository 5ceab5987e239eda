// The input devices of the game as one pointer (mouse or touch), a keyboard and text input, read
// by the game's components and fed by the platform (SDL), by scripts and by tests.
//
// Frames: whatever is fed between two frames (SDL's events, a script's taps, a test's calls) is
// published at the start of the next frame's input phase (the event system calls BeginFrame),
// so every component sees the same input for a whole frame. Presses and releases inside one
// frame are all kept, in order, as events. Main thread only.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class KeyCode : uint8_t {
    Unknown = 0,
    Space,
    Return,
    Escape,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count,
};

// "Space", "Return" (also "Enter"), "Escape", "Backspace", "Delete", "Tab", "Left", "Right",
// "Up", "Down", "Home", "End", "A".."Z", "0".."9"; any letter case. Nothing for other names.
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

enum class PointerEventType : uint8_t { Move, Down, Up, Scroll };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    Vec2 position; // screen point (the game's pixels, lower-left origin)
    Vec2 scroll;   // Scroll only: wheel steps, y up
};

struct KeyEvent {
    KeyCode key = KeyCode::Unknown;
    bool down = true;
    bool repeat = false;
};

class Input {
public:
    // ---- Reading (what the current frame saw) ----
    static bool GetKey(KeyCode key);     // held
    static bool GetKeyDown(KeyCode key); // went down this frame
    static bool GetKeyUp(KeyCode key);
    // Where the pointer is, in screen points; whether it is pressed.
    static Vec2 mousePosition();
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 mouseScrollDelta();
    // Text typed this frame (UTF-8), in order.
    static const std::vector<std::string>& textInput();
    // The input method's text being composed, and the cursor inside it (code points); empty when
    // nothing is being composed.
    static const std::string& compositionString();
    static int compositionCursor();
    static const std::vector<PointerEvent>& pointerEvents();
    static const std::vector<KeyEvent>& keyEvents();

    // ---- Feeding (for the next frame) ----
    static void PointerMove(Vec2 screen);
    static void PointerDown(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void Scroll(Vec2 screen, Vec2 steps);
    static void KeyDown(KeyCode key, bool repeat = false);
    static void KeyUp(KeyCode key);
    static void TextTyped(std::string_view utf8);
    static void Composition(std::string_view utf8, int cursor);

    // Publishes what was fed since the last call as the current frame's input.
    static void BeginFrame();
    // Forgets everything (tests; a new world).
    static void Reset();

    // Whether a text field wants typed text; the platform switches the input method on and off.
    static bool textInputWanted();
    static void SetTextInputWanted(bool wanted);
};

} // namespace Engine
