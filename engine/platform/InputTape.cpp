#include "engine/platform/InputTape.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h = (h ^ c) * kFnvPrime;
    }
    h = (h ^ 0xFFu) * kFnvPrime; // a separator, so that "ab","c" and "a","bc" differ
}

void HashTree(const Transform& t, std::string& path, uint64_t& h) {
    const GameObject& obj = *t.gameObject();
    if (!obj.activeSelf()) {
        return;
    }
    const size_t keep = path.size();
    path += '/';
    path += obj.name();
    Mix(h, path);
    if (const auto* field = obj.GetComponent<InputField>()) {
        Mix(h, field->text());
    } else if (const auto* text = obj.GetComponent<Text>()) {
        Mix(h, text->text());
    }
    for (int i = 0; i < t.childCount(); ++i) {
        HashTree(*t.GetChild(i), path, h);
    }
    path.resize(keep);
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        const auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        if (r.ec != std::errc{} || r.ptr != hex.data() + i + 2) {
            return false;
        }
        out.push_back(static_cast<char>(v));
    }
    return true;
}

template <class T> bool Read(std::istringstream& in, T& v) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        v = static_cast<T>(std::strtod(word.c_str(), &end));
        return end == word.c_str() + word.size() && std::isfinite(static_cast<double>(v));
    } else {
        const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
        return r.ec == std::errc{} && r.ptr == word.data() + word.size();
    }
}

} // namespace

uint64_t SceneStateHash(const World& world) {
    uint64_t h = kFnvOffset;
    std::string path;
    for (const Transform* root : world.Roots()) {
        HashTree(*root, path, h);
    }
    return h;
}

std::string InputTape::ToText() const {
    std::string out = "zarn-replay 1\n";
    char line[160];
    std::snprintf(line, sizeof line, "seed %" PRIu64 "\ndt %.17g\n", seed, dt);
    out += line;
    for (const Entry& e : entries) {
        switch (e.kind) {
        case Entry::Kind::Clock:
            std::snprintf(line, sizeof line, "%" PRId64 " clock %.17g %" PRId64 "\n", e.frame, e.utcMs,
                          e.localOffsetMs);
            break;
        case Entry::Kind::Pointer: {
            const PointerEvent& p = e.pointer;
            if (p.type == PointerEventType::Scroll) {
                std::snprintf(line, sizeof line, "%" PRId64 " scroll %.9g %.9g %.9g %.9g\n", e.frame,
                              static_cast<double>(p.position.x), static_cast<double>(p.position.y),
                              static_cast<double>(p.scroll.x), static_cast<double>(p.scroll.y));
            } else {
                const char* kind = p.type == PointerEventType::Move   ? "move"
                                   : p.type == PointerEventType::Down ? "down"
                                                                      : "up";
                std::snprintf(line, sizeof line, "%" PRId64 " %s %.9g %.9g\n", e.frame, kind,
                              static_cast<double>(p.position.x), static_cast<double>(p.position.y));
            }
            break;
        }
        case Entry::Kind::Key:
            std::snprintf(line, sizeof line, "%" PRId64 " key %s %s\n", e.frame,
                          std::string(KeyName(e.key.key)).c_str(),
                          !e.key.down ? "up" : (e.key.repeat ? "repeat" : "down"));
            break;
        case Entry::Kind::Text:
            out += std::to_string(e.frame) + " text " + Hex(e.text) + "\n";
            continue;
        }
        out += line;
    }
    std::snprintf(line, sizeof line, "end %" PRId64 " hash %016" PRIx64 "\n", endFrame, hash);
    out += line;
    return out;
}

std::optional<InputTape> InputTape::Parse(std::string_view text, std::string* error) {
    InputTape tape;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int lineNo = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) -> std::optional<InputTape> {
        if (error != nullptr) {
            *error = std::to_string(lineNo) + ": " + why;
        }
        return std::nullopt;
    };
    int64_t lastFrame = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (raw.empty()) {
            continue;
        }
        if (ended) {
            return fail("nothing may follow the end line");
        }
        std::istringstream in(raw);
        std::string first;
        in >> first;
        if (lineNo == 1) {
            if (raw != "zarn-replay 1") {
                return fail("not a replay of this game (expected \"zarn-replay 1\")");
            }
            continue;
        }
        if (first == "seed") {
            if (!Read(in, tape.seed)) {
                return fail("seed: expected a whole number");
            }
        } else if (first == "dt") {
            if (!Read(in, tape.dt) || !(tape.dt >= 0.0001 && tape.dt <= 1.0)) {
                return fail("dt: expected seconds from 0.0001 to 1");
            }
        } else if (first == "end") {
            std::string word, hex;
            if (!Read(in, tape.endFrame) || tape.endFrame < lastFrame || tape.endFrame > kMaxFrames ||
                !(in >> word) || word != "hash" || !(in >> hex) || hex.size() != 16 ||
                std::from_chars(hex.data(), hex.data() + hex.size(), tape.hash, 16).ptr != hex.data() + 16) {
                return fail("expected \"end FRAME hash HEX\" (16 digits), no earlier than the last entry and "
                            "at most frame " +
                            std::to_string(kMaxFrames));
            }
            ended = true;
        } else {
            Entry e;
            const auto r = std::from_chars(first.data(), first.data() + first.size(), e.frame);
            if (r.ec != std::errc{} || r.ptr != first.data() + first.size() || e.frame < lastFrame) {
                return fail("expected a frame number, in order, or seed, dt, end");
            }
            if (e.frame > kMaxFrames) {
                return fail("frame " + first + " is beyond the last a replay may have, " +
                            std::to_string(kMaxFrames));
            }
            lastFrame = e.frame;
            std::string kind;
            in >> kind;
            bool ok = true;
            if (kind == "clock") {
                e.kind = Entry::Kind::Clock;
                ok = Read(in, e.utcMs) && Read(in, e.localOffsetMs) && e.utcMs >= 0.0 &&
                     e.utcMs <= kMaxUtcMs && e.localOffsetMs >= -kMaxOffsetMs &&
                     e.localOffsetMs <= kMaxOffsetMs;
            } else if (kind == "move" || kind == "down" || kind == "up") {
                e.kind = Entry::Kind::Pointer;
                e.pointer.type = kind == "move"   ? PointerEventType::Move
                                 : kind == "down" ? PointerEventType::Down
                                                  : PointerEventType::Up;
                ok = Read(in, e.pointer.position.x) && Read(in, e.pointer.position.y);
            } else if (kind == "scroll") {
                e.kind = Entry::Kind::Pointer;
                e.pointer.type = PointerEventType::Scroll;
                ok = Read(in, e.pointer.position.x) && Read(in, e.pointer.position.y) &&
                     Read(in, e.pointer.scroll.x) && Read(in, e.pointer.scroll.y);
            } else if (kind == "key") {
                e.kind = Entry::Kind::Key;
                std::string name, how;
                const auto key = (in >> name) ? KeyFromName(name) : std::nullopt;
                ok = key.has_value() && (in >> how) && (how == "down" || how == "repeat" || how == "up");
                if (ok) {
                    e.key = {*key, how != "up", how == "repeat"};
                }
            } else if (kind == "text") {
                e.kind = Entry::Kind::Text;
                std::string hex;
                ok = (in >> hex) && FromHex(hex, e.text);
            } else {
                return fail("unknown entry \"" + kind + "\"");
            }
            std::string extra;
            if (!ok || (in >> extra)) {
                return fail("a malformed " + kind + " entry");
            }
            tape.entries.push_back(std::move(e));
        }
    }
    if (!ended) {
        return fail("the tape has no end line (a run cut short?)");
    }
    return tape;
}

std::optional<InputTape> InputTape::ReadFile(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<InputTape> {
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
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return fail("cannot be read");
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        return fail("larger than " + std::to_string(kMaxBytes >> 20) + " MiB; not a replay of this game");
    }
    std::string why;
    auto tape = Parse(text, &why);
    if (!tape && error != nullptr) {
        *error = file + ":" + why;
    }
    return tape;
}

InputRecorder::InputRecorder(World& world, uint64_t seed, double dt) : world_(world) {
    tape_.seed = seed;
    tape_.dt = dt;
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] {
        const int64_t frame = world_.frameCount();
        InputTape::Entry clock;
        clock.frame = frame;
        clock.kind = InputTape::Entry::Kind::Clock;
        clock.utcMs = Clock::Source().UtcMilliseconds();
        clock.localOffsetMs = Clock::Source().LocalOffsetMs(clock.utcMs);
        tape_.entries.push_back(clock);
        for (const PointerEvent& p : Input::pointerEvents()) {
            InputTape::Entry e;
            e.frame = frame;
            e.kind = InputTape::Entry::Kind::Pointer;
            e.pointer = p;
            tape_.entries.push_back(e);
        }
        for (const KeyEvent& k : Input::keyEvents()) {
            InputTape::Entry e;
            e.frame = frame;
            e.kind = InputTape::Entry::Kind::Key;
            e.key = k;
            tape_.entries.push_back(e);
        }
        for (const std::string& t : Input::textInput()) {
            InputTape::Entry e;
            e.frame = frame;
            e.kind = InputTape::Entry::Kind::Text;
            e.text = t;
            tape_.entries.push_back(e);
        }
    });
}

InputRecorder::~InputRecorder() {
    world_.RemovePhaseHook(hookId_);
}

InputTape InputRecorder::Finish() {
    tape_.endFrame = world_.frameCount();
    tape_.hash = SceneStateHash(world_);
    return tape_;
}

InputPlayer::InputPlayer(World& world, InputTape tape) : world_(world), tape_(std::move(tape)) {
    for (const InputTape::Entry& e : tape_.entries) {
        if (e.kind == InputTape::Entry::Kind::Clock) { // the clock before the first frame
            clock_.utcMs = e.utcMs;
            clock_.localOffsetMs = e.localOffsetMs;
            break;
        }
    }
    previousClock_ = &Clock::Source();
    Clock::SetSource(&clock_);
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Step(); });
}

InputPlayer::~InputPlayer() {
    world_.RemovePhaseHook(hookId_);
    if (&Clock::Source() == &clock_) {
        Clock::SetSource(previousClock_);
    }
}

bool InputPlayer::finished() const {
    return world_.frameCount() >= tape_.endFrame;
}

void InputPlayer::Step() {
    const int64_t frame = world_.frameCount();
    for (; next_ < tape_.entries.size() && tape_.entries[next_].frame <= frame; ++next_) {
        const InputTape::Entry& e = tape_.entries[next_];
        if (e.frame < frame) {
            continue; // a frame the world never ran (a tape of another run)
        }
        switch (e.kind) {
        case InputTape::Entry::Kind::Clock:
            clock_.utcMs = e.utcMs;
            clock_.localOffsetMs = e.localOffsetMs;
            break;
        case InputTape::Entry::Kind::Pointer:
            switch (e.pointer.type) {
            case PointerEventType::Move:
                Input::PointerMove(e.pointer.position);
                break;
            case PointerEventType::Down:
                Input::PointerDown(e.pointer.position);
                break;
            case PointerEventType::Up:
                Input::PointerUp(e.pointer.position);
                break;
            case PointerEventType::Scroll:
                Input::Scroll(e.pointer.position, e.pointer.scroll);
                break;
            }
            break;
        case InputTape::Entry::Kind::Key:
            if (e.key.down) {
                Input::KeyDown(e.key.key, e.key.repeat);
            } else {
                Input::KeyUp(e.key.key);
            }
            break;
        case InputTape::Entry::Kind::Text:
            Input::TextTyped(e.text);
            break;
        }
    }
}

} // namespace Engine
