#include "engine/Context.h"

#include <atomic>

namespace Engine {

namespace detail {
std::size_t NextContextSlot() {
    // Atomic so that two types first used on two threads still get distinct slots.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace detail

Context::~Context() {
    Reset();
    if (current_ == this) {
        current_ = nullptr;
    }
}

Context& Context::Process() {
    // Destroyed at exit like the statics it replaces: its states go newest first.
    static Context process;
    return process;
}

Context* Context::SetCurrent(Context* context) {
    Context* previous = current_;
    current_ = context;
    return previous;
}

Context::Slot* Context::Make(std::size_t slot, std::unique_ptr<Slot> made) {
    if (slot >= slots_.size()) {
        slots_.resize(slot + 1);
    }
    slots_[slot] = std::move(made);
    order_.push_back(slot);
    return slots_[slot].get();
}

void Context::Reset() {
    // A state's teardown reaches the session through Current(): make it this one meanwhile.
    Context* previous = SetCurrent(this);
    while (!order_.empty()) {
        const std::size_t at = order_.size() - 1;
        const std::size_t slot = order_[at];
        // Destroyed in place, so that its own teardown still finds it; released after.
        Slot* dying = slots_[slot].get();
        delete dying;
        (void)slots_[slot].release();
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    SetCurrent(previous);
}

} // namespace Engine
