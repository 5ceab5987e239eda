// The session context: every piece of process-wide state a game session leaves behind (the asset
// package and its caches, the random sources, the object pool, the timers, the registry, the
// interface root, the tip queue...) owned by one object behind one current-context pointer, so
// that one Reset() gives the next game in the process (a test, a bench run, a restart) the start a
// fresh process would have.
//
// Each layer keeps its state beside its code, as a plain struct in its own source file, and reaches
// it through the current context:
//
//   struct TipState { std::vector<Tip> queue; };           // ui/PopupTip.cpp
//   TipState& S() { return Engine::Context::Current().Get<TipState>(); }
//
// The type is the key, so each state is a struct of its own (never a bare std::set or the like that
// another file could use too). The context makes a state on its first use (default-constructed)
// and destroys it on Reset(), newest first; a state's destructor is its reset. Code that only reads
// on every frame uses Find(), which makes nothing (steady frames allocate nothing). The engine
// knows nothing of the layers above, yet their state goes with the one reset.
//
// One thread per context: the main thread makes, reads and resets the states of its context (worker
// threads get what they need handed to them). The current context is the calling thread's: a worker
// that runs code which keeps session state (the start's judgement of the package opens a package of
// its own) installs a context of its own for that while, and the main thread's is untouched.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
// The slot of a state type, the same in every context: handed out once per type, in order of
// first use.
std::size_t NextContextSlot();
template <class T> std::size_t ContextSlot() {
    static const std::size_t slot = NextContextSlot();
    return slot;
}
} // namespace detail

class Context {
public:
    Context() = default;
    // Resets, as the current context while it does, then restores the current one.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The calling thread's current context: the one SetCurrent installed on it, or else the
    // process's own.
    static Context& Current() { return current_ != nullptr ? *current_ : Process(); }
    // Installs `context` as the calling thread's current one (nullptr: the process's own again) and
    // returns the previous one. The caller keeps `context` alive while it is current.
    static Context* SetCurrent(Context* context);

    // The state T of this session, made on first use. The reference holds until Reset().
    template <class T> T& Get() {
        const std::size_t slot = detail::ContextSlot<T>();
        if (slot < slots_.size() && slots_[slot] != nullptr) {
            return static_cast<Held<T>*>(slots_[slot].get())->value;
        }
        return static_cast<Held<T>*>(Make(slot, std::make_unique<Held<T>>()))->value;
    }
    // T when it has been made since the last reset, else nullptr; makes nothing.
    template <class T> T* Find() {
        const std::size_t slot = detail::ContextSlot<T>();
        if (slot < slots_.size() && slots_[slot] != nullptr) {
            return &static_cast<Held<T>*>(slots_[slot].get())->value;
        }
        return nullptr;
    }

    // Destroys every state, newest first. A state being destroyed is still reachable through
    // Get() (its teardown may reach itself); states made during the reset go too.
    void Reset();

    // How many states are alive (for tests).
    std::size_t Size() const { return order_.size(); }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T> struct Held final : Slot {
        Held() : value() {}
        T value;
    };

    static Context& Process();
    Slot* Make(std::size_t slot, std::unique_ptr<Slot> made);

    // The one pointer of each thread; null means the process's own.
    static inline thread_local Context* current_ = nullptr;
    std::vector<std::unique_ptr<Slot>> slots_; // by slot number
    std::vector<std::size_t> order_;           // slot numbers, in order of making
};

} // namespace Engine
