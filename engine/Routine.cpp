#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

namespace detail {

void BeginWait(WaitState& w, WaitKind kind, double seconds) {
    w.kind = kind;
    w.frame = Time::frameCount();
    w.predicate = nullptr;
    switch (kind) {
    case WaitKind::GameSeconds:
        w.until = Time::timeAsDouble() + seconds;
        break;
    case WaitKind::RealSeconds:
        w.until = Time::realtimeAsDouble() + seconds;
        break;
    default:
        w.until = 0.0;
        break;
    }
}

} // namespace detail
} // namespace Engine
