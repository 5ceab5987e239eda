// Steady-state delivery allocates nothing: this executable counts global allocations while a
// window is open.
#include "framework/BindableProperty.h"
#include "framework/EventBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Counts allocations made between construction and Count().
class AllocationWindow {
public:
    AllocationWindow() {
        allocations = 0;
        counting = true;
    }
    ~AllocationWindow() { counting = false; }
    long Count() {
        counting = false;
        return allocations.load();
    }
};

} // namespace

// These replacements take memory from malloc, so free is their match; g++ inlines them into
// callers of new and delete and then reports free on memory from new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

struct DamageEvt {
    int amount = 0;
    int target = 0;
};

TEST(DeliveryAllocationTest, SendingToTenHandlersAllocatesNothing) {
    Framework::EventBus bus;
    std::vector<long> totals(10, 0);
    for (int i = 0; i < 10; ++i) {
        bus.Register<DamageEvt>(
            [&totals, i](const DamageEvt& e) { totals[static_cast<std::size_t>(i)] += e.amount; });
    }
    bus.Send(DamageEvt{1, 0}); // first use of the type

    AllocationWindow window;
    for (int n = 0; n < 1000; ++n) {
        bus.Send(DamageEvt{2, n});
    }
    EXPECT_EQ(window.Count(), 0);
    EXPECT_EQ(totals[9], 2001);
}

TEST(DeliveryAllocationTest, RemovalDuringDeliveryAllocatesNothing) {
    Framework::EventBus bus;
    std::vector<Framework::UnRegisterHandle> handles;
    int calls = 0;
    for (int i = 0; i < 10; ++i) {
        handles.push_back(bus.Register<DamageEvt>([&](const DamageEvt& e) {
            ++calls;
            handles[static_cast<std::size_t>(e.target)].UnRegister();
        }));
    }
    AllocationWindow window;
    for (int n = 0; n < 10; ++n) {
        bus.Send(DamageEvt{0, n});
    }
    EXPECT_EQ(window.Count(), 0);
    EXPECT_EQ(bus.HandlerCount<DamageEvt>(), 0u);
    EXPECT_EQ(calls, 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST(DeliveryAllocationTest, SettingABindableIntAllocatesNothing) {
    Framework::BindableProperty<int> hp(100);
    int last = 0;
    hp.Register([&](const int& v) { last = v; });
    AllocationWindow window;
    for (int v = 99; v > 0; --v) {
        hp.SetValue(v);
    }
    EXPECT_EQ(window.Count(), 0);
    EXPECT_EQ(last, 1);
}

} // namespace
