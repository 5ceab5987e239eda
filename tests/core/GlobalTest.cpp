#include "core/Global.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Zarn::Signal;

TEST(Signal, CallsListenersInRegistrationOrder) {
    Signal s;
    std::vector<int> calls;
    for (int i = 0; i < 5; ++i) {
        s.Add([&calls, i] { calls.push_back(i); });
    }
    s.Trigger();
    s.Trigger();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(s.Count(), 5u);
}

TEST(Signal, RemoveByIdOnce) {
    Signal s;
    std::vector<int> calls;
    const auto a = s.Add([&] { calls.push_back(1); });
    const auto b = s.Add([&] { calls.push_back(2); });
    const auto c = s.Add([&] { calls.push_back(3); });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(s.Remove(b));
    EXPECT_FALSE(s.Remove(b)) << "a second removal finds nothing";
    EXPECT_FALSE(s.Remove(0));
    EXPECT_FALSE(s.Remove(c + 100));
    s.Trigger();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Signal, EmptyListenerIsIgnored) {
    Signal s;
    EXPECT_EQ(s.Add(Signal::Listener{}), 0u);
    EXPECT_EQ(s.Count(), 0u);
    s.Trigger(); // nothing to call, and nothing empty gets called
}

// Removal during a trigger, from the listener at `remover`, of the listener at `target`.
struct RemovalCase {
    const char* what;
    int remover;
    int target;
    std::vector<int> firstTrigger;
    std::vector<int> secondTrigger;
};

TEST(Signal, RemovalDuringTrigger) {
    const RemovalCase cases[] = {
        {"itself", 1, 1, {0, 1, 2, 3}, {0, 2, 3}},
        {"a later listener", 1, 2, {0, 1, 3}, {0, 1, 3}},
        {"an earlier listener", 2, 0, {0, 1, 2, 3}, {1, 2, 3}},
        {"the last listener from the first", 0, 3, {0, 1, 2}, {0, 1, 2}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Signal s;
        std::vector<int> calls;
        std::vector<Signal::ListenerId> ids(4);
        bool removed = false;
        for (int i = 0; i < 4; ++i) {
            // A capture that owns heap memory: destroying it while it runs would show under ASan.
            std::string label(64, static_cast<char>('a' + i));
            ids[static_cast<std::size_t>(i)] = s.Add([&, i, label] {
                calls.push_back(i);
                if (i == c.remover && !removed) {
                    removed = true;
                    EXPECT_TRUE(s.Remove(ids[static_cast<std::size_t>(c.target)]));
                    EXPECT_EQ(label.size(), 64u); // still intact after removing itself
                }
            });
        }
        s.Trigger();
        EXPECT_EQ(calls, c.firstTrigger);
        EXPECT_EQ(s.Count(), 3u);
        calls.clear();
        s.Trigger();
        EXPECT_EQ(calls, c.secondTrigger);
    }
}

TEST(Signal, AddDuringTriggerWaitsForTheNextTrigger) {
    Signal s;
    std::vector<int> calls;
    bool added = false;
    Signal::ListenerId late = 0;
    s.Add([&] {
        calls.push_back(0);
        if (!added) {
            added = true;
            // Enough additions to reallocate a vector under the running listener.
            for (int i = 0; i < 32; ++i) {
                const auto id = s.Add([&calls] { calls.push_back(9); });
                if (i == 0) {
                    late = id;
                }
            }
            EXPECT_TRUE(s.Remove(late)) << "a pending listener can be removed before it runs";
        }
    });
    s.Add([&] { calls.push_back(1); });
    s.Trigger();
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.Count(), 2u + 31u);
    calls.clear();
    s.Trigger();
    ASSERT_EQ(calls.size(), 33u);
    EXPECT_EQ(calls[0], 0);
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(calls[2], 9);
}

TEST(Signal, NestedTrigger) {
    Signal s;
    std::vector<int> calls;
    int depth = 0;
    s.Add([&] {
        calls.push_back(0);
        if (depth++ == 0) {
            s.Trigger();
        }
    });
    const auto second = s.Add([&] { calls.push_back(1); });
    s.Add([&] {
        calls.push_back(2);
        s.Remove(second); // inside the nested trigger first; the outer one must skip it too
    });
    s.Trigger();
    // Outer: 0, (nested: 0, 1, 2), then 1 was removed, 2.
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_EQ(s.Count(), 2u);
}

TEST(Signal, ClearDuringTrigger) {
    Signal s;
    std::vector<int> calls;
    s.Add([&] {
        calls.push_back(0);
        s.Clear();
    });
    s.Add([&] { calls.push_back(1); });
    s.Trigger();
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_EQ(s.Count(), 0u);
    s.Trigger();
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Signal, ThrowingListenerLeavesTheSignalUsable) {
    Signal s;
    std::vector<int> calls;
    bool thrown = false;
    s.Add([&] {
        calls.push_back(0);
        s.Add([&] { calls.push_back(2); });
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("listener failed");
        }
    });
    const auto second = s.Add([&] { calls.push_back(1); });
    EXPECT_THROW(s.Trigger(), std::runtime_error);
    // The trigger has ended: the added listener is in place, removal is immediate again.
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_TRUE(s.Remove(second));
    calls.clear();
    s.Trigger();
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

TEST(Global, OnLanguageChangedReachesListenersAndLetsThemGo) {
    auto& evt = Zarn::Global::OnLanguageChanged;
    const std::size_t before = evt.Count();
    int a = 0;
    int b = 0;
    const auto idA = evt.Add([&] { ++a; });
    const auto idB = evt.Add([&] { ++b; });
    evt.Trigger();
    EXPECT_TRUE(evt.Remove(idA));
    evt.Trigger();
    EXPECT_TRUE(evt.Remove(idB));
    evt.Trigger();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(evt.Count(), before);
}

TEST(Global, CreateLocalSettingHoldsTheDefaultLanguage) {
    Zarn::Data::CreateLocalSetting setting;
    EXPECT_EQ(setting.LangType, Zarn::Data::LangType::Chinese);
    setting.LangType = Zarn::Data::LangType::Thailand;
    EXPECT_EQ(ToString(setting.LangType), "Thailand");
}

} // namespace
