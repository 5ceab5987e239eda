// Which timed keys (events) a play head crossed between two frames. Shared by the skeletal
// animation state and the animator.
#pragma once

#include <cmath>
#include <cstddef>

namespace Engine {

// The play head moved from `from` to `to` (seconds since the start, to >= from; from < 0 means
// "before the start", so a key at 0 counts). Calls fn(i) for every key i whose time it crossed,
// in time order, each key at most once per call, however many loops the step spans:
//   one-shot: keys with from < time <= to;
//   looping (duration d > 0): the rest of the first loop, then the start of the last one, or
//   every key once when a whole loop passed.
// `time(i)` gives key i's time; keys are sorted by time. fn returns false to stop early.
template <class TimeOf, class Fn>
void ForEachCrossedKey(size_t count, TimeOf time, double from, double to, double duration, bool loop, Fn fn) {
    if (count == 0 || !(to > from)) {
        return;
    }
    if (!loop || !(duration > 0.0)) {
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            if (t > from && t <= to && !fn(i)) {
                return;
            }
        }
        return;
    }
    // Loop index and time within the loop of both ends; "before the start" is loop 0 at -1.
    const bool fresh = from < 0.0;
    const double fromLoop = fresh ? 0.0 : std::floor(from / duration);
    const double fromLocal = fresh ? -1.0 : from - fromLoop * duration;
    const double toLoop = std::floor(to / duration);
    const double toLocal = to - toLoop * duration;
    const double loops = toLoop - fromLoop;
    if (loops <= 0.0) {
        for (size_t i = 0; i < count; ++i) {
            const double t = time(i);
            if (t > fromLocal && t <= toLocal && !fn(i)) {
                return;
            }
        }
        return;
    }
    if (loops >= 2.0) {
        for (size_t i = 0; i < count; ++i) {
            if (!fn(i)) {
                return;
            }
        }
        return;
    }
    // One boundary: the end of the first loop, then the start of the next. A key at the very end
    // and one at 0 are the same moment of two loops; both fire.
    for (size_t i = 0; i < count; ++i) {
        if (time(i) > fromLocal && !fn(i)) {
            return;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const double t = time(i);
        if (t <= toLocal && t <= fromLocal && !fn(i)) {
            return;
        }
    }
}

} // namespace Engine
