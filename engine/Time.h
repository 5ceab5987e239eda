// The frame's clocks, read by gameplay code. Values belong to the current world and change only
// between frames.
//   time      game clock: scaled seconds since start; stands still while timeScale is 0
//   realtime  real clock: seconds since start, unaffected by the time scale
#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float realtime();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static float timeScale();
    // Negative scales are treated as 0.
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

// Where each frame's step comes from.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    // Seconds since the previous frame.
    virtual float NextDelta() = 0;
};

// The same step every frame: tests, the simulator and headless runs.
class FixedStepClock final : public IFrameClock {
public:
    explicit FixedStepClock(float step = 1.f / 60.f) : step_(step) {}
    float NextDelta() override { return step_; }
    float Step() const { return step_; }
    void SetStep(float step) { step_ = step; }

private:
    float step_;
};

// The steady clock, with a long hitch clamped to a third of a second so that a stall does not
// make the game jump.
class RealFrameClock final : public IFrameClock {
public:
    RealFrameClock();
    float NextDelta() override;

private:
    int64_t lastNs_;
};

} // namespace Engine
