#include "framework/Signal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Framework::Signal;
using Framework::UnRegisterHandle;

TEST(Signal, CallsHandlersInRegistrationOrderWithTheirArguments) {
    Signal<int> s;
    std::vector<int> calls;
    for (int i = 0; i < 5; ++i) {
        s.Register([&calls, i](int arg) { calls.push_back(i * 10 + arg); });
    }
    s.Invoke(1);
    s.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 21, 31, 41, 2, 12, 22, 32, 42}));
    EXPECT_EQ(s.Count(), 5u);
}

TEST(Signal, UnRegisterByHandleOnce) {
    Signal<> s;
    std::vector<int> calls;
    s.Register([&] { calls.push_back(1); });
    UnRegisterHandle b = s.Register([&] { calls.push_back(2); });
    s.Register([&] { calls.push_back(3); });
    b.UnRegister();
    b.UnRegister(); // a second removal finds nothing
    UnRegisterHandle{}.UnRegister();
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Signal, HandleOutlivesItsSignal) {
    UnRegisterHandle h;
    {
        Signal<> s;
        h = s.Register([] {});
    }
    h.UnRegister(); // the signal is gone: nothing to do, nothing touched
}

// Removal during a delivery, from the handler at `remover`, of the handler at `target`.
struct RemovalCase {
    const char* what;
    int remover;
    int target;
    std::vector<int> firstDelivery;
    std::vector<int> secondDelivery;
};

TEST(Signal, RemovalDuringDelivery) {
    const RemovalCase cases[] = {
        {"itself", 1, 1, {0, 1, 2, 3}, {0, 2, 3}},
        {"a later handler", 1, 2, {0, 1, 3}, {0, 1, 3}},
        {"an earlier handler", 2, 0, {0, 1, 2, 3}, {1, 2, 3}},
        {"the last handler from the first", 0, 3, {0, 1, 2}, {0, 1, 2}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Signal<> s;
        std::vector<int> calls;
        std::vector<UnRegisterHandle> handles(4);
        bool removed = false;
        for (int i = 0; i < 4; ++i) {
            // A capture that owns heap memory: destroying it while it runs would show under ASan.
            std::string label(64, static_cast<char>('a' + i));
            handles[static_cast<std::size_t>(i)] = s.Register([&, i, label] {
                calls.push_back(i);
                if (i == c.remover && !removed) {
                    removed = true;
                    handles[static_cast<std::size_t>(c.target)].UnRegister();
                    EXPECT_EQ(label.size(), 64u); // still intact after removing itself
                }
            });
        }
        s.Invoke();
        EXPECT_EQ(calls, c.firstDelivery);
        EXPECT_EQ(s.Count(), 3u);
        calls.clear();
        s.Invoke();
        EXPECT_EQ(calls, c.secondDelivery);
    }
}

TEST(Signal, AddedDuringDeliveryWaitsForTheNextDelivery) {
    Signal<> s;
    std::vector<int> calls;
    bool added = false;
    s.Register([&] {
        calls.push_back(0);
        if (!added) {
            added = true;
            // Enough additions to reallocate a vector under the running handler.
            for (int i = 0; i < 32; ++i) {
                UnRegisterHandle h = s.Register([&calls] { calls.push_back(9); });
                if (i == 0) {
                    h.UnRegister(); // removable before it ever runs
                }
            }
        }
    });
    s.Register([&] { calls.push_back(1); });
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.Count(), 2u + 31u);
    calls.clear();
    s.Invoke();
    ASSERT_EQ(calls.size(), 33u);
    EXPECT_EQ(calls[0], 0);
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(calls[2], 9);
}

TEST(Signal, NestedDelivery) {
    Signal<> s;
    std::vector<int> calls;
    int depth = 0;
    UnRegisterHandle second;
    UnRegisterHandle late;
    s.Register([&] {
        calls.push_back(0);
        if (depth++ == 0) {
            // Added before the nested delivery: that one calls it, the outer one does not.
            late = s.Register([&] { calls.push_back(3); });
            s.Invoke();
        }
    });
    second = s.Register([&] { calls.push_back(1); });
    s.Register([&] {
        calls.push_back(2);
        second.UnRegister(); // inside the nested delivery first; the outer one must skip it too
    });
    s.Invoke();
    // Outer: 0, (nested: 0, 1, 2, 3), then 1 was removed, 2; 3 came after the outer one began.
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1, 2, 3, 2}));
    EXPECT_EQ(s.Count(), 3u);
}

TEST(Signal, UnRegisterAllDuringDelivery) {
    Signal<> s;
    std::vector<int> calls;
    s.Register([&] {
        calls.push_back(0);
        s.UnRegisterAll();
    });
    s.Register([&] { calls.push_back(1); });
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_EQ(s.Count(), 0u);
    s.Invoke();
    EXPECT_EQ(calls.size(), 1u);
}

struct Listener {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
};

TEST(Signal, MemberHandlersAreRemovedByObjectAndMethod) {
    Signal<int> s;
    Listener a;
    Listener b;
    s.Register(&a, &Listener::On);
    s.Register(&b, &Listener::On);
    s.Invoke(1);
    EXPECT_TRUE(s.UnRegister(&a, &Listener::On));
    EXPECT_FALSE(s.UnRegister(&a, &Listener::On));
    s.Invoke(2);
    EXPECT_EQ(a.seen, (std::vector<int>{1}));
    EXPECT_EQ(b.seen, (std::vector<int>{1, 2}));
}

TEST(Signal, ThrowingHandlerLeavesTheSignalUsable) {
    Signal<> s;
    std::vector<int> calls;
    bool thrown = false;
    s.Register([&] {
        calls.push_back(0);
        s.Register([&] { calls.push_back(2); });
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("handler failed");
        }
    });
    UnRegisterHandle second = s.Register([&] { calls.push_back(1); });
    EXPECT_THROW(s.Invoke(), std::runtime_error);
    // The delivery has ended: the added handler is in place, removal is immediate again.
    EXPECT_EQ(s.Count(), 3u);
    second.UnRegister();
    EXPECT_EQ(s.Count(), 2u);
    calls.clear();
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

} // namespace
