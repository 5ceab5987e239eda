#include "engine/platform/ScriptRunner.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace Engine {

namespace {

constexpr int kDragFrames = 10;
constexpr double kMaxClockShift = 1e9; // seconds: about 31 years either way
constexpr int64_t kMaxMonkeyEvents = 100000000;
constexpr int kMaxUnwindTaps = 30;
constexpr int kUnwindFrames = 3; // between unwind taps: panels switch and tweens start
// The keys a monkey presses.
constexpr KeyCode kMonkeyKeys[] = {KeyCode::Escape, KeyCode::Return, KeyCode::Space, KeyCode::Backspace,
                                   KeyCode::Tab,    KeyCode::Left,   KeyCode::Right, KeyCode::Up,
                                   KeyCode::Down,   KeyCode::A};

// "Canvas/Panel/Button": the object's path from its root, as scripts name it.
std::string PathOf(const GameObject& obj) {
    std::string path = obj.name();
    for (const Transform* t = obj.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject()->name() + "/" + path;
    }
    return path;
}

// Splits a line into words; a word in double quotes may hold blanks and \" or \\.
bool Tokens(std::string_view line, std::vector<std::string>& out, std::string& why) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string word;
        // Quotes count only at the start of a word; inside a bare word they are ordinary
        // characters, so a"b c" splits into a"b and c".
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // A backslash inside quotes takes the next character as it is, whichever it is, so
                // \n yields the letter n and not a line break.
                if (c == '\\' && i < line.size()) {
                    word.push_back(line[i++]);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word.push_back(c);
                }
            }
            if (!closed) {
                why = "a quote is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word.push_back(line[i++]);
            }
        }
        out.push_back(std::move(word));
    }
    return true;
}

bool Number(const std::string& s, double& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be consumed, so "12x" is refused. The finite check turns away "inf" and
    // "nan", which strtod accepts, and values too large for a double, such as 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool Whole(const std::string& s, int64_t& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars reports overflow through ec and stops at the first character that does not fit,
    // so "5.0" and "+5" are both refused.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    // Dropping '\r' lets scripts with CRLF line ends parse like the others.
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) {
        ++a;
    }
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) {
        --b;
    }
    return std::string(s.substr(a, b - a));
}

} // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error) {
    std::vector<ScriptCommand> out;
    std::vector<std::string> words;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        auto fail = [&](const std::string& why) {
            if (error != nullptr) {
                *error = std::to_string(lineNo) + ": " + why;
            }
            return std::nullopt;
        };
        std::string why;
        if (!Tokens(line, words, why)) {
            return fail(why);
        }
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = words[0];
        const size_t n = words.size();
        auto arity = [&](size_t want, const char* usage) -> bool {
            if (n != want) {
                why = std::string("expected \"") + usage + "\"";
                return false;
            }
            return true;
        };
        if (cmd == "tap") {
            if (!arity(2, "tap PATH")) {
                return fail(why);
            }
            c.kind = ScriptCommand::Kind::Tap;
            c.path = words[1];
        } else if (cmd == "drag") {
            double dx = 0, dy = 0;
            if (!arity(4, "drag PATH DX DY")) {
                return fail(why);
            }
            if (!Number(words[2], dx) || !Number(words[3], dy) || std::fabs(dx) > 1e6 ||
                std::fabs(dy) > 1e6) {
                return fail("drag: DX and DY must be numbers (canvas units)");
            }
            c.kind = ScriptCommand::Kind::Drag;
            c.path = words[1];
            c.delta = {static_cast<float>(dx), static_cast<float>(dy)};
        } else if (cmd == "hold") {
            double secs = 0;
            if (!arity(3, "hold PATH SECONDS")) {
                return fail(why);
            }
            if (!Number(words[2], secs) || secs < 0.0 || secs > 86400.0) {
                return fail("hold: SECONDS must be a number from 0 to 86400");
            }
            c.kind = ScriptCommand::Kind::Hold;
            c.path = words[1];
            c.seconds = secs;
        } else if (cmd == "key") {
            if (!arity(2, "key NAME")) {
                return fail(why);
            }
            const auto key = KeyFromName(words[1]);
            if (!key) {
                return fail("unknown key \"" + words[1] + "\"");
            }
            c.kind = ScriptCommand::Kind::Key;
            c.key = *key;
        } else if (cmd == "text") {
            if (n < 2) {
                return fail("expected \"text STRING\"");
            }
            c.kind = ScriptCommand::Kind::Text;
            // The rest of the line as written, or the one quoted word.
            const std::string rest = Trim(std::string_view(line).substr(4));
            c.text = (n == 2 && !rest.empty() && rest.front() == '"') ? words[1] : rest;
        } else if (cmd == "wait") {
            double s = 0;
            if (!arity(2, "wait SECONDS")) {
                return fail(why);
            }
            if (!Number(words[1], s) || s < 0.0 || s > 86400.0) {
                return fail("wait: SECONDS must be a number from 0 to 86400");
            }
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = s;
        } else if (cmd == "clock") {
            double s = 0;
            if (!arity(2, "clock SECONDS")) {
                return fail(why);
            }
            if (!Number(words[1], s) || std::fabs(s) > kMaxClockShift) {
                return fail("clock: SECONDS must be a number from -1e9 to 1e9");
            }
            c.kind = ScriptCommand::Kind::Clock;
            c.seconds = s;
        } else if (cmd == "frames") {
            int64_t f = 0;
            if (!arity(2, "frames N")) {
                return fail(why);
            }
            if (!Whole(words[1], f) || f < 0) {
                return fail("frames: N must be a whole number, 0 or more");
            }
            c.kind = ScriptCommand::Kind::Frames;
            c.frames = f;
        } else if (cmd == "screenshot") {
            if (!arity(2, "screenshot FILE")) {
                return fail(why);
            }
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = words[1];
        } else if (cmd == "expect") {
            if (n < 3) {
                return fail("expected \"expect PATH active|inactive|text \\\"...\\\"\"");
            }
            c.kind = ScriptCommand::Kind::Expect;
            c.path = words[1];
            if (words[2] == "active" && n == 3) {
                c.check = ScriptCommand::Check::Active;
            } else if (words[2] == "inactive" && n == 3) {
                c.check = ScriptCommand::Check::Inactive;
            } else if (words[2] == "text" && n == 4) {
                c.check = ScriptCommand::Check::Text;
                c.text = words[3];
            } else {
                return fail("expected \"expect PATH active|inactive|text \\\"...\\\"\"");
            }
        } else if (cmd == "monkey") {
            int64_t seed = 0;
            int64_t events = 0;
            if (!arity(3, "monkey SEED EVENTS")) {
                return fail(why);
            }
            if (!Whole(words[1], seed) || seed < 0) {
                return fail("monkey: SEED must be a whole number, 0 or more");
            }
            if (!Whole(words[2], events) || events < 0 || events > kMaxMonkeyEvents) {
                return fail("monkey: EVENTS must be a whole number from 0 to 100000000");
            }
            c.kind = ScriptCommand::Kind::Monkey;
            c.seed = static_cast<uint64_t>(seed);
            c.frames = events;
        } else if (cmd == "unwind") {
            if (n < 3) {
                return fail("expected \"unwind PATH NAME...\"");
            }
            c.kind = ScriptCommand::Kind::Unwind;
            c.path = words[1];
            c.names.assign(words.begin() + 2, words.end());
        } else if (cmd == "quit") {
            if (!arity(1, "quit")) {
                return fail(why);
            }
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::optional<std::vector<ScriptCommand>> ReadScript(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = file + ": " + why;
        }
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail("cannot be read");
    }
    // One byte past the limit tells a file at the limit from a longer one.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return fail("cannot be read");
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        return fail("larger than " + std::to_string(kMaxScriptBytes / 1024) +
                    " KiB; a script is a page of commands");
    }
    std::string why;
    auto commands = ParseScript(text, &why);
    if (!commands && error != nullptr) {
        *error = file + ":" + why;
    }
    return commands;
}

ScriptRunner::ScriptRunner(World& world, Renderer* renderer, std::vector<ScriptCommand> commands,
                           std::string name)
    : world_(world), renderer_(renderer), commands_(std::move(commands)), name_(std::move(name)) {
    // The hook captures this, so the runner must stay at its address while hooked; the destructor
    // removes the hook, and the world must still exist then.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Step(); });
}

ScriptRunner::~ScriptRunner() {
    world_.RemovePhaseHook(hookId_);
    if (clock_ && &Clock::Source() == clock_.get()) {
        Clock::SetSource(previousClock_);
    }
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    failed_ = true;
    // Setting finished_ as well is what keeps Step from running further commands.
    finished_ = true;
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + what;
}

void ScriptRunner::Next() {
    ++index_;
    // Each command expects to start at phase 0, where it sets up its own counters, deadline or
    // pointer position.
    phase_ = 0;
    if (index_ >= commands_.size()) {
        finished_ = true;
    }
}

bool ScriptRunner::ScreenPointOf(GameObject& obj, Vec2& out, float& unitsToPixels, std::string& why) {
    if (!obj.activeInHierarchy()) {
        why = "is not active";
        return false;
    }
    if (renderer_ != nullptr) {
        renderer_->Prepare(); // canvases placed for the current screen
    }
    Vec3 world = obj.transform().position();
    // For a UI object the target is the middle of its rect, as its position need not lie there. A
    // rect with x -50 and width 100 gives 0 in the object's own space.
    if (const RectTransform* rt = obj.rectTransform()) {
        const RectF r = rt->rect();
        world = rt->TransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0.f});
    }
    if (const Canvas* root = CanvasLayout::RootCanvasOf(obj)) {
        const Camera* cam = CanvasLayout::EventCamera(*root);
        // A world-space canvas without an event camera falls back to the drawing cameras, searched
        // from the back of the list, so the last one that draws the canvas's layer wins.
        if (root->renderMode() == CanvasRenderMode::World && cam == nullptr) {
            std::vector<Camera*> cams;
            Camera::DrawingCameras(world_, cams);
            for (auto it = cams.rbegin(); it != cams.rend() && cam == nullptr; ++it) {
                if ((*it)->DrawsLayer(root->gameObject()->layer())) {
                    cam = *it;
                }
            }
        }
        out = RectTransformUtility::WorldToScreenPoint(cam, world);
        // On a screen canvas a drag is given in canvas units: at scale factor 2, a DX of 100
        // covers 200 pixels. On a world canvas the delta is taken as pixels directly.
        unitsToPixels = root->renderMode() == CanvasRenderMode::World ? 1.f : root->scaleFactor();
        return true;
    }
    std::vector<Camera*> cams;
    Camera::DrawingCameras(world_, cams);
    // Without a canvas the same search from the back applies, using the object's own layer.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        if ((*it)->DrawsLayer(obj.layer())) {
            out = (*it)->WorldToScreenPoint(world).XY();
            unitsToPixels = 1.f;
            return true;
        }
    }
    why = "is seen by no camera";
    return false;
}

void ScriptRunner::Step() {
    while (!finished_) {
        if (index_ >= commands_.size()) {
            finished_ = true; // a script without commands
            return;
        }
        const ScriptCommand& c = commands_[index_];
        GameObject* obj = nullptr;
        if (c.kind == ScriptCommand::Kind::Tap || c.kind == ScriptCommand::Kind::Drag ||
            c.kind == ScriptCommand::Kind::Hold || c.kind == ScriptCommand::Kind::Expect ||
            c.kind == ScriptCommand::Kind::Unwind) {
            obj = world_.Find(c.path);
            if (obj == nullptr) {
                Fail(c, "no object at path \"" + c.path + "\"");
                return;
            }
        }
        switch (c.kind) {
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Drag: {
            const int moves = c.kind == ScriptCommand::Kind::Drag ? kDragFrames : 0;
            if (phase_ == 0) {
                float units = 1.f;
                std::string why;
                if (!ScreenPointOf(*obj, at_, units, why)) {
                    Fail(c, (c.kind == ScriptCommand::Kind::Tap ? "tap " : "drag ") + c.path +
                                ": the object " + why);
                    return;
                }
                step_ = c.delta * (units / static_cast<float>(kDragFrames));
                Input::PointerMove(at_);
                Input::PointerDown(at_);
                ++phase_;
                return;
            }
            if (phase_ <= moves) {
                at_ += step_;
                Input::PointerMove(at_);
                ++phase_;
                return;
            }
            Input::PointerUp(at_);
            Next();
            return;
        }
        case ScriptCommand::Kind::Hold: {
            if (phase_ == 0) {
                float units = 1.f;
                std::string why;
                if (!ScreenPointOf(*obj, at_, units, why)) {
                    Fail(c, "hold " + c.path + ": the object " + why);
                    return;
                }
                Input::PointerMove(at_);
                Input::PointerDown(at_);
                until_ = world_.realtime() + c.seconds;
                ++phase_;
                return;
            }
            if (world_.realtime() + 1e-9 < until_) {
                return;
            }
            Input::PointerUp(at_);
            Next();
            return;
        }
        case ScriptCommand::Kind::Key:
            if (phase_ == 0) {
                Input::KeyDown(c.key);
                ++phase_;
                return;
            }
            Input::KeyUp(c.key);
            Next();
            return;
        case ScriptCommand::Kind::Text:
            Input::TextTyped(c.text);
            Next();
            return;
        case ScriptCommand::Kind::Wait:
            if (phase_ == 0) {
                until_ = world_.realtime() + c.seconds;
                ++phase_;
            }
            if (world_.realtime() + 1e-9 < until_) {
                return;
            }
            Next();
            continue;
        case ScriptCommand::Kind::Frames:
            if (phase_ == 0) {
                framesLeft_ = c.frames;
                ++phase_;
            }
            if (framesLeft_-- > 0) {
                return;
            }
            Next();
            continue;
        case ScriptCommand::Kind::Screenshot: {
            if (renderer_ == nullptr) {
                Fail(c, "screenshot: nothing is drawn");
                return;
            }
            if (phase_ == 0) {
                renderer_->RequestCapture(); // this frame's drawing
                ++phase_;
                return;
            }
            std::string why;
            if (renderer_->Captured() == nullptr || !renderer_->Captured()->SavePng(c.text, &why)) {
                Fail(c, "screenshot " + c.text + ": " + (why.empty() ? "no frame was drawn" : why));
                return;
            }
            Next();
            continue;
        }
        case ScriptCommand::Kind::Expect: {
            const bool active = obj->activeInHierarchy();
            if (c.check == ScriptCommand::Check::Active && !active) {
                Fail(c, "expect " + c.path + " active: it is inactive");
                return;
            }
            if (c.check == ScriptCommand::Check::Inactive && active) {
                Fail(c, "expect " + c.path + " inactive: it is active");
                return;
            }
            if (c.check == ScriptCommand::Check::Text) {
                const std::string* found = nullptr;
                if (const auto* field = obj->GetComponent<InputField>()) {
                    found = &field->text();
                } else if (const auto* t = obj->GetComponent<Text>()) {
                    found = &t->text();
                }
                if (found == nullptr) {
                    Fail(c, "expect " + c.path + " text: the object has no text");
                    return;
                }
                if (*found != c.text) {
                    Fail(c,
                         "expect " + c.path + " text: expected \"" + c.text + "\", found \"" + *found + "\"");
                    return;
                }
            }
            Next();
            continue;
        }
        case ScriptCommand::Kind::Clock:
            if (!clock_) {
                previousClock_ = &Clock::Source();
                clock_ = std::make_unique<ShiftedWallClock>(*previousClock_);
                Clock::SetSource(clock_.get());
            }
            clock_->Shift(c.seconds * 1000.0);
            Next();
            continue;
        case ScriptCommand::Kind::Monkey:
            if (events_ == nullptr) {
                Fail(c, "monkey: no event system to find the elements that take input");
                return;
            }
            if (phase_ == 0) {
                monkey_.seed(c.seed);
                eventsLeft_ = c.frames;
                dragLeft_ = 0;
                ++phase_;
            }
            if (MonkeyStep()) {
                return;
            }
            Next();
            continue;
        case ScriptCommand::Kind::Unwind: {
            if (events_ == nullptr) {
                Fail(c, "unwind: no event system to find the elements that take input");
                return;
            }
            if (phase_ == 0) {
                unwindTaps_ = 0;
                framesLeft_ = 0;
                phase_ = 1;
            }
            if (phase_ == 2) { // a tap went down last frame
                Input::PointerUp(at_);
                phase_ = 1;
                framesLeft_ = kUnwindFrames;
                return;
            }
            if (framesLeft_-- > 0) {
                return;
            }
            if (renderer_ != nullptr) {
                renderer_->Prepare();
            }
            const auto targets = events_->InteractableTargets();
            const InteractableTarget* top = nullptr;
            for (const InteractableTarget& t : targets) {
                for (const std::string& name : c.names) {
                    if (t.handler->name() == name) {
                        top = &t;
                    }
                }
            }
            if (top == nullptr) {
                if (!obj->activeInHierarchy()) {
                    // The topmost element that does take input tells which button the list lacks.
                    const std::string shown =
                        targets.empty() ? std::string()
                                        : "; on top takes input: " + PathOf(*targets.back().handler);
                    Fail(c, "unwind: none of the buttons shows and " + c.path + " is inactive (a soft lock" +
                                shown + ")");
                    return;
                }
                Next();
                continue;
            }
            if (++unwindTaps_ > kMaxUnwindTaps) {
                Fail(c, "unwind: still a button to tap after " + std::to_string(kMaxUnwindTaps) + " taps (" +
                            PathOf(*top->handler) + "): a soft lock");
                return;
            }
            at_ = top->screen;
            Input::PointerMove(at_);
            Input::PointerDown(at_);
            phase_ = 2;
            return;
        }
        case ScriptCommand::Kind::Quit:
            finished_ = true;
            return;
        }
    }
}

bool ScriptRunner::MonkeyStep() {
    if (dragLeft_ > 0) { // a drag in progress: move, and release on its last frame
        at_ += step_;
        Input::PointerMove(at_);
        if (--dragLeft_ == 0) {
            Input::PointerUp(at_);
        }
        return true;
    }
    if (eventsLeft_ <= 0) {
        return false;
    }
    --eventsLeft_;
    if (renderer_ != nullptr) {
        renderer_->Prepare();
    }
    const IRect vp = renderer_ != nullptr ? renderer_->Viewport() : IRect{0, 0, 1, 1};
    auto uniform = [this](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(monkey_);
    };
    const unsigned roll = static_cast<unsigned>(monkey_() % 100);
    if (roll >= 90) {
        const KeyCode key = kMonkeyKeys[monkey_() % std::size(kMonkeyKeys)];
        Input::KeyDown(key);
        Input::KeyUp(key);
        return true;
    }
    const auto targets = events_->InteractableTargets();
    if (roll >= 80 || targets.empty()) {
        at_ = {uniform(0.f, static_cast<float>(vp.w)), uniform(0.f, static_cast<float>(vp.h))};
    } else {
        at_ = targets[static_cast<size_t>(monkey_() % targets.size())].screen;
    }
    Input::PointerMove(at_);
    Input::PointerDown(at_);
    if (roll < 60) { // a tap: down and up in the same frame
        Input::PointerUp(at_);
        return true;
    }
    // A drag over two frames, up to half a screen either way.
    const float reach = static_cast<float>(std::max(vp.w, vp.h)) * 0.5f;
    dragLeft_ = 2;
    step_ = Vec2{uniform(-reach, reach), uniform(-reach, reach)} * 0.5f;
    return true;
}

} // namespace Engine
