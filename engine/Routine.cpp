/*
 * Supplies the memory, error handling and wait bookkeeping behind Routine. Coroutine frames are
 * taken from and given back to a per-thread cache through the promise's operator new and delete.
 * Awaiting a timed or polled wait calls BeginWait, which records in the promise what must happen
 * before the routine goes on.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>
#include <new>
#include <utility>

namespace Engine {

namespace {

// Finished routine frames kept for the next routine of the same size (one thread's routines).
class FrameCache {
public:
    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;
    ~FrameCache() {
        for (Slot& s : slots_) {
            if (s.frame != nullptr) {
                ::operator delete(s.frame);
            }
        }
    }
    // Only an exact size match is reused, so a larger cached frame stays put for its own routine.
    void* Take(std::size_t size) {
        for (Slot& s : slots_) {
            if (s.frame != nullptr && s.size == size) {
                return std::exchange(s.frame, nullptr);
            }
        }
        return ::operator new(size);
    }
    // With all 32 slots taken, the frame goes back to the heap.
    void Give(void* frame, std::size_t size) noexcept {
        for (Slot& s : slots_) {
            if (s.frame == nullptr) {
                s = {frame, size};
                return;
            }
        }
        ::operator delete(frame); // unsized: clang builds without sized deallocation
    }

private:
    struct Slot {
        void* frame = nullptr;
        std::size_t size = 0;
    };
    Slot slots_[32];
};

FrameCache& Frames() {
    thread_local FrameCache cache;
    return cache;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

// Logs and swallows the exception, so the routine ends at its final suspend point and nothing
// reaches whoever resumed it.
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
    // Drops the previous wait's predicate; WaitUntil and WaitForOperation therefore set theirs
    // after this call.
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
