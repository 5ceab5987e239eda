// A script of input and checks that drives a running game, one command a line:
//   tap PATH                    press and release on the middle of the object's rectangle
//   drag PATH DX DY             press there, move by DX, DY (canvas reference units, y up) over
//                               ten frames, release
//   key NAME                    a key goes down and up (names: see KeyFromName)
//   text STRING                 typed text (the rest of the line; quotes optional)
//   wait SECONDS                frames until that much real (unscaled) time has passed
//   clock SECONDS               moves the wall clock (Clock::Now) by SECONDS, back when negative;
//                               the run ends with the clock as it was
//   frames N                    N frames
//   screenshot FILE             writes the next drawn frame as PNG
//   expect PATH active|inactive|text "..."
//   quit                        ends the run
// PATH is an object path in the scene ("Canvas/Panel/Button"); quote it when a name holds
// blanks. Blank lines and lines starting with '#' are skipped.
//
// A script that does not parse is refused before anything runs (ParseScript: an unknown command
// or a bad argument, naming the line). While running, a failed expect or a PATH that names no
// object ends the run as failed, naming the line.
#pragma once

#include "engine/Clock.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Renderer;
class World;

struct ScriptCommand {
    enum class Kind { Tap, Drag, Key, Text, Wait, Frames, Screenshot, Expect, Quit, Clock };
    enum class Check { Active, Inactive, Text };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string path;
    Vec2 delta;
    Engine::KeyCode key = Engine::KeyCode::Unknown;
    std::string text; // typed text, expected text, or the screenshot's file
    double seconds = 0.0;
    int64_t frames = 0;
    Check check = Check::Active;
};

// The commands, or nothing with "LINE: reason" in *error.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error);

class ScriptRunner {
public:
    // Registers on the world's input phase: register it before the event system. `renderer`
    // takes the screenshots (nullptr: a screenshot command fails). `name` prefixes messages.
    ScriptRunner(World& world, Renderer* renderer, std::vector<ScriptCommand> commands, std::string name);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    // "script.txt:7: expect Canvas/Name text: expected \"abc\", found \"ab\""
    const std::string& failure() const { return failure_; }

    void Step();

private:
    // Where a tap on the object lands (screen point); false when it cannot be tapped.
    bool ScreenPointOf(GameObject& obj, Vec2& out, float& unitsToPixels, std::string& why);
    void Fail(const ScriptCommand& c, const std::string& what);
    void Next();

    World& world_;
    Renderer* renderer_;
    std::vector<ScriptCommand> commands_;
    std::string name_;
    int hookId_ = 0;
    size_t index_ = 0;
    int phase_ = 0; // progress inside the current command
    Vec2 at_;
    Vec2 step_;
    double until_ = 0.0;
    int64_t framesLeft_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    std::string failure_;
    // Installed by the first clock command, taken out with the runner.
    std::unique_ptr<ShiftedWallClock> clock_;
    IWallClock* previousClock_ = nullptr;
};

} // namespace Engine
