#include "engine/platform/Input.h"

#include "engine/Context.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct Frame {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    std::vector<std::string> text;
    bool compositionChanged = false;
    std::string composition;
    int compositionCursor = 0;
};

// The held keys, pointer position, pressed flag and composition carry over from frame to frame,
// while down, up, the ThisFrame flags and scroll are rebuilt by each BeginFrame.
struct State {
    Frame pending;
    Frame current;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    Vec2 position;
    bool pressed = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 scroll;
    std::string composition;
    int compositionCursor = 0;
    bool textWanted = false;
    // Steady frames reuse the strings of earlier frames.
    std::vector<std::string> spareText;
};

State& S() {
    return Context::Current().Get<State>();
}

// Indexed by the value of KeyCode, so the order must match the enum exactly; a key inserted there
// needs its name at the same place here.
constexpr std::array<std::string_view, kKeys> kNames{
    "Unknown", "Space", "Return", "Escape", "Backspace", "Delete", "Tab", "Left", "Right", "Up",
    "Down",    "Home",  "End",    "A",      "B",         "C",      "D",   "E",    "F",     "G",
    "H",       "I",     "J",      "K",      "L",         "M",      "N",   "O",    "P",     "Q",
    "R",       "S",     "T",      "U",      "V",         "W",      "X",   "Y",    "Z",     "0",
    "1",       "2",     "3",      "4",      "5",         "6",      "7",   "8",    "9"};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char can
        // hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (SameName(name, "Enter")) {
        return KeyCode::Return;
    }
    // Starts at 1, so the word "Unknown" is not accepted as a key name.
    for (size_t i = 1; i < kKeys; ++i) {
        if (SameName(name, kNames[i])) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeys ? kNames[i] : kNames[0];
}

bool Input::GetKey(KeyCode key) {
    return key < KeyCode::Count && S().held[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key < KeyCode::Count && S().down[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key < KeyCode::Count && S().up[static_cast<size_t>(key)];
}
Vec2 Input::mousePosition() {
    return S().position;
}
bool Input::GetMouseButton(int button) {
    // There is one pointer, reported as button 0; other buttons read as not pressed.
    return button == 0 && S().pressed;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pressedThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().releasedThisFrame;
}
Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}
const std::vector<std::string>& Input::textInput() {
    return S().current.text;
}
const std::string& Input::compositionString() {
    return S().composition;
}
int Input::compositionCursor() {
    return S().compositionCursor;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().current.pointer;
}
const std::vector<KeyEvent>& Input::keyEvents() {
    return S().current.keys;
}

void Input::PointerMove(Vec2 p) {
    S().pending.pointer.push_back({PointerEventType::Move, p, {}});
}
void Input::PointerDown(Vec2 p) {
    S().pending.pointer.push_back({PointerEventType::Down, p, {}});
}
void Input::PointerUp(Vec2 p) {
    S().pending.pointer.push_back({PointerEventType::Up, p, {}});
}
void Input::Scroll(Vec2 p, Vec2 steps) {
    S().pending.pointer.push_back({PointerEventType::Scroll, p, steps});
}
void Input::KeyDown(KeyCode key, bool repeat) {
    S().pending.keys.push_back({key, true, repeat});
}
void Input::KeyUp(KeyCode key) {
    S().pending.keys.push_back({key, false, false});
}
void Input::TextTyped(std::string_view utf8) {
    State& s = S();
    // Takes over a string from an earlier frame and overwrites its contents, so text that fits its
    // capacity needs no new memory.
    if (!s.spareText.empty()) {
        s.pending.text.push_back(std::move(s.spareText.back()));
        s.spareText.pop_back();
        s.pending.text.back().assign(utf8);
    } else {
        s.pending.text.emplace_back(utf8);
    }
}
void Input::Composition(std::string_view utf8, int cursor) {
    State& s = S();
    s.pending.compositionChanged = true;
    s.pending.composition.assign(utf8);
    s.pending.compositionCursor = cursor;
}

void Input::BeginFrame() {
    State& s = S();
    // The strings are moved out before the clear, which would otherwise destroy them along with
    // their memory.
    for (std::string& t : s.current.text) {
        s.spareText.push_back(std::move(t));
    }
    s.current.text.clear();
    std::swap(s.current, s.pending);
    // After the swap, pending holds the previous frame's events and must be emptied, or they would
    // be published again by the next call.
    s.pending.pointer.clear();
    s.pending.keys.clear();
    s.pending.compositionChanged = false;
    s.down.fill(false);
    s.up.fill(false);
    s.pressedThisFrame = false;
    s.releasedThisFrame = false;
    s.scroll = {};
    // A press and release fed within one frame leaves pressed false but sets both ThisFrame flags,
    // so a quick tap is not lost to readers that poll.
    for (const PointerEvent& e : s.current.pointer) {
        s.position = e.position;
        if (e.type == PointerEventType::Down) {
            s.pressed = true;
            s.pressedThisFrame = true;
        } else if (e.type == PointerEventType::Up) {
            s.pressed = false;
            s.releasedThisFrame = true;
        } else if (e.type == PointerEventType::Scroll) {
            s.scroll += e.scroll;
        }
    }
    for (const KeyEvent& k : s.current.keys) {
        const auto i = static_cast<size_t>(k.key);
        // Guards the array indexes: Count and values above it stay visible in keyEvents() but
        // change no key state.
        if (i >= kKeys) {
            continue;
        }
        if (k.down) {
            // Auto-repeat keeps a key held without counting as a new press. The "or" preserves a
            // real press from earlier in the same frame when a repeat follows it.
            s.down[i] = s.down[i] || !k.repeat;
            s.held[i] = true;
        } else {
            s.up[i] = true;
            s.held[i] = false;
        }
    }
    // Copied only on a change, so a composition stays readable over frames in which the input
    // method reports nothing.
    if (s.current.compositionChanged) {
        s.composition = s.current.composition;
        s.compositionCursor = s.current.compositionCursor;
    }
    // Typed text ends a composition.
    if (!s.current.text.empty() && !s.current.compositionChanged) {
        s.composition.clear();
        s.compositionCursor = 0;
    }
}

void Input::Reset() {
    State& s = S();
    // Input already fed but not yet published is dropped too.
    s.pending = {};
    s.current = {};
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.position = {};
    s.pressed = s.pressedThisFrame = s.releasedThisFrame = false;
    s.scroll = {};
    s.composition.clear();
    s.compositionCursor = 0;
    s.textWanted = false;
}

bool Input::textInputWanted() {
    return S().textWanted;
}
void Input::SetTextInputWanted(bool wanted) {
    S().textWanted = wanted;
}

} // namespace Engine
