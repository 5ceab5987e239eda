/*
 * Forwards the static clock calls to the current world and measures real frame steps. Without a
 * world, clocks and deltas read 0, the time scale reads 1 and setting it does nothing.
 * RealFrameClock stands apart from the world and keeps only its last reading.
 */
#include "engine/Time.h"

#include "engine/World.h"

#include <chrono>

namespace Engine {

float Time::deltaTime() {
    return World::Current() ? World::Current()->deltaTime() : 0.f;
}
float Time::unscaledDeltaTime() {
    return World::Current() ? World::Current()->unscaledDeltaTime() : 0.f;
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
float Time::realtime() {
    return static_cast<float>(realtimeAsDouble());
}
double Time::timeAsDouble() {
    return World::Current() ? World::Current()->time() : 0.0;
}
double Time::realtimeAsDouble() {
    return World::Current() ? World::Current()->realtime() : 0.0;
}
float Time::timeScale() {
    return World::Current() ? World::Current()->timeScale() : 1.f;
}
void Time::SetTimeScale(float scale) {
    if (World::Current()) {
        World::Current()->SetTimeScale(scale);
    }
}
int64_t Time::frameCount() {
    return World::Current() ? World::Current()->frameCount() : 0;
}

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The first delta counts from construction.
RealFrameClock::RealFrameClock() : lastNs_(NowNs()) {}

float RealFrameClock::NextDelta() {
    const int64_t now = NowNs();
    const float dt = static_cast<float>(static_cast<double>(now - lastNs_) * 1e-9);
    lastNs_ = now;
    // A 2 s stall yields 1/3 s; the rest is dropped, because lastNs_ has already moved to now.
    return dt > 1.f / 3.f ? 1.f / 3.f : dt;
}

} // namespace Engine
