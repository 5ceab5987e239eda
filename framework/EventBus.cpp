#include "framework/EventBus.h"

#include <atomic>

namespace Framework::detail {

std::size_t NextEventSlot() {
    // Atomic so that two event types first used on two threads still get distinct slots.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Framework::detail
