// A run's input, frame by frame, to play it again: the random seed and the frame step, and for
// every frame the wall clock's reading and the pointer, key and text events the frame saw.
//
// Text form, one entry a line:
//   zarn-replay 1
//   seed N
//   dt SECONDS
//   F clock UTC_MS LOCAL_OFFSET_MS
//   F move|down|up X Y
//   F scroll X Y DX DY
//   F key NAME down|repeat|up
//   F text HEX                     the UTF-8 bytes in hex
//   end F hash HEX                 the frame the run stopped after, and its state hash
// F is the frame number (World::frameCount during the frame's input phase).
#pragma once

#include "engine/Clock.h"
#include "engine/platform/Input.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

struct InputTape {
    struct Entry {
        int64_t frame = 0;
        enum class Kind { Clock, Pointer, Key, Text } kind = Kind::Pointer;
        PointerEvent pointer;
        KeyEvent key;
        std::string text;
        double utcMs = 0.0;
        int64_t localOffsetMs = 0;
    };
    uint64_t seed = 0;
    double dt = 0.016;
    std::vector<Entry> entries; // in frame order
    int64_t endFrame = 0;
    uint64_t hash = 0;

    // A replay file's bounds: its size, its frames (about 46 hours at 60 frames a second), and a
    // clock reading from 1970 to the end of year 9999 with a zone offset of at most 26 hours.
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    static constexpr int64_t kMaxFrames = 10'000'000;
    static constexpr double kMaxUtcMs = 253402300799999.0;
    static constexpr int64_t kMaxOffsetMs = 26LL * 3600 * 1000;

    std::string ToText() const;
    // The tape, or nothing with "LINE: reason" in *error.
    static std::optional<InputTape> Parse(std::string_view text, std::string* error);
    // Reads at most kMaxBytes of the file (a device without end included) and parses it: the tape,
    // or nothing with "FILE: reason" or "FILE:LINE: reason" in *error.
    static std::optional<InputTape> ReadFile(const std::string& file, std::string* error);
};

// A hash of what the scene shows: every active object's path and the text of its label or field,
// in the order of the hierarchy.
uint64_t SceneStateHash(const World& world);

// Writes down each frame's input. Register it on the input phase after the event system, which
// publishes the frame's input.
class InputRecorder {
public:
    InputRecorder(World& world, uint64_t seed, double dt);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The tape so far, ended at the world's current frame with its state hash.
    InputTape Finish();

private:
    World& world_;
    InputTape tape_;
    int hookId_ = 0;
};

// Feeds a tape's input back, frame by frame, and stands in for the wall clock with its readings.
// Register it on the input phase before the event system.
class InputPlayer {
public:
    InputPlayer(World& world, InputTape tape);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    const InputTape& tape() const { return tape_; }
    bool finished() const;

private:
    class TapeClock final : public IWallClock {
    public:
        double UtcMilliseconds() override { return utcMs; }
        int64_t LocalOffsetMs(double) override { return localOffsetMs; }
        double utcMs = 0.0;
        int64_t localOffsetMs = 0;
    };
    void Step();

    World& world_;
    InputTape tape_;
    size_t next_ = 0;
    int hookId_ = 0;
    TapeClock clock_;
    IWallClock* previousClock_ = nullptr;
};

} // namespace Engine
