// Steady-state delivery allocates nothing (the shared counter of the test support, which also
// works under the sanitizers' allocators).
#include "framework/BindableProperty.h"
#include "framework/EventBus.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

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

    TestSupport::AllocationScope window;
    for (int n = 0; n < 1000; ++n) {
        bus.Send(DamageEvt{2, n});
    }
    EXPECT_EQ(window.Allocations(), 0);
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
    TestSupport::AllocationScope window;
    for (int n = 0; n < 10; ++n) {
        bus.Send(DamageEvt{0, n});
    }
    EXPECT_EQ(window.Allocations(), 0);
    EXPECT_EQ(bus.HandlerCount<DamageEvt>(), 0u);
    EXPECT_EQ(calls, 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST(DeliveryAllocationTest, SettingABindableIntAllocatesNothing) {
    Framework::BindableProperty<int> hp(100);
    int last = 0;
    hp.Register([&](const int& v) { last = v; });
    TestSupport::AllocationScope window;
    for (int v = 99; v > 0; --v) {
        hp.SetValue(v);
    }
    EXPECT_EQ(window.Allocations(), 0);
    EXPECT_EQ(last, 1);
}

} // namespace
