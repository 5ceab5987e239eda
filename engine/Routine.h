// Multi-frame routines as C++20 coroutines, hosted on a component.
//
//   Routine Blink(Image* img) {
//       co_await WaitForSeconds{0.5f};   // game time
//       co_await NextFrame{};
//       co_await WaitUntil{[&] { return done; }};
//       co_await package.LoadAssetAsync("hero");   // any AsyncWaitable: an asset load, an operation
//   }
//   host->StartCoroutine(Blink(img));
//
// A routine runs at once up to its first wait. Waits are resumed in the routine step of a later
// frame (end-of-frame waits after LateUpdate of the same frame).
#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

// An asynchronous operation that a routine can wait for with `co_await op;`: plain data (a
// generational handle such as AssetHandle or AsyncOperation) that tells whether it has ended.
template <class Op>
concept AsyncWaitable = std::is_trivially_copyable_v<Op> && requires(const Op& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

template <AsyncWaitable Op> struct WaitForOperation;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0; // clock reading to reach, for the timed waits
    int64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        // Frames come from a small per-thread cache of finished frames of the same size, so a
        // routine that is started again and again (the same coroutine each time) allocates once.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        WaitState wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // `co_await op` on an asynchronous operation waits until it is done; every other awaitable
        // is taken as it is.
        template <class A> decltype(auto) await_transform(A&& awaitable) noexcept {
            if constexpr (AsyncWaitable<std::remove_cvref_t<A>>) {
                return WaitForOperation<std::remove_cvref_t<A>>{awaitable};
            } else {
                return std::forward<A>(awaitable);
            }
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Identifies a running routine; 0 means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Fills the promise's wait state; the definitions read the current world's clocks.
void BeginWait(WaitState& w, WaitKind kind, double seconds);
} // namespace detail

template <WaitKind K> struct TimedWait {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise().wait, K, seconds); }
    void await_resume() const noexcept {}
};

// Waits on game time (stands still while the time scale is 0).
using WaitForSeconds = TimedWait<WaitKind::GameSeconds>;
// Waits on real time.
using WaitForSecondsRealtime = TimedWait<WaitKind::RealSeconds>;
using NextFrame = TimedWait<WaitKind::NextFrame>;
using WaitForEndOfFrame = TimedWait<WaitKind::EndOfFrame>;

// Checked once per frame in the routine step.
//
// g++ 12 destroys the temporaries of a co_await expression twice, so a lambda that captures a
// string, a shared_ptr or anything else with a destructor by value must not be written inside
// the co_await. Build the wait first:
//     WaitUntil loaded{[name] { return IsLoaded(name); }};
//     co_await loaded;
// To wait for an asynchronous operation, await the operation itself (WaitForOperation below):
// it is plain data, so that fault cannot touch it.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(h.promise().wait, WaitKind::Until, 0.0);
        h.promise().wait.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// What `co_await op` becomes for an AsyncWaitable: checked at once, then once per frame in the
// routine step. Holds a copy of the plain-data handle only.
template <AsyncWaitable Op> struct WaitForOperation {
    Op op;
    bool await_ready() const { return op.IsDone(); }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().wait, WaitKind::Until, 0.0);
        h.promise().wait.predicate = [waited = op] { return waited.IsDone(); };
    }
    void await_resume() const noexcept {}
};

} // namespace Engine
