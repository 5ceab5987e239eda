// Bindable values: change-only notification, the initial call, removal, nested sets.
#include "framework/BindableProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Framework::BindableProperty;

// Exercises an observable value: a set stores the new value and calls the registered listeners,
// unless it equals the current one. Listeners are lambdas or pairs of object and method that
// append to local vectors, so the whole run of notifications can be compared with an expected
// list. The last tests act on the property from inside a notification, removing a listener or
// setting the value again.
TEST(BindablePropertyTest, NotifiesOnlyWhenTheValueChanges) {
    struct Case {
        int initial;
        std::vector<int> sets;
        std::vector<int> notified;
    };
    // In the second row the repeats are dropped, but the final 1 is reported again: only the
    // current value is compared, not earlier ones.
    const std::vector<Case> cases = {
        {0, {0, 0}, {}},
        {0, {1, 1, 2, 2, 2, 1}, {1, 2, 1}},
        {5, {4, 5, 5, -1}, {4, 5, -1}},
    };
    for (const Case& c : cases) {
        BindableProperty<int> value(c.initial);
        std::vector<int> notified;
        value.Register([&](const int& v) { notified.push_back(v); });
        for (int v : c.sets) {
            value.SetValue(v);
        }
        EXPECT_EQ(notified, c.notified);
        EXPECT_EQ(value.Value(), c.sets.back());
    }
}

TEST(BindablePropertyTest, RegisterWithInitValueCallsAtOnceThenOnChanges) {
    BindableProperty<std::string> name(std::string("hero"));
    std::vector<std::string> seen;
    name.RegisterWithInitValue([&](const std::string& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<std::string>{"hero"}));
    // Equal to the current content, so no second "hero" is recorded.
    name.SetValue("hero");
    name.SetValue("villain");
    EXPECT_EQ(seen, (std::vector<std::string>{"hero", "villain"}));
}

TEST(BindablePropertyTest, ReadsImplicitlyAsItsContent) {
    BindableProperty<int> hp(30);
    BindableProperty<bool> isDie;
    const int copy = hp;
    EXPECT_EQ(copy, 30);
    EXPECT_TRUE(hp > 0);
    EXPECT_FALSE(isDie);
    isDie.SetValue(true);
    EXPECT_TRUE(isDie);
}

TEST(BindablePropertyTest, SetValueWithoutEventStoresSilently) {
    BindableProperty<int> counter(0);
    int calls = 0;
    counter.Register([&](const int&) { ++calls; });
    counter.SetValueWithoutEvent(12);
    EXPECT_EQ(counter.Value(), 12);
    // The silent set has already stored 12, so this is no change either and calls stays 0.
    counter.SetValue(12);
    EXPECT_EQ(calls, 0);
}

struct Bar {
    std::vector<int> fills;
    void OnHpChange(const int& v) { fills.push_back(v); }
};

TEST(BindablePropertyTest, UnRegisterByObjectAndMethodOrByHandle) {
    BindableProperty<int> hp(10);
    Bar bar;
    Bar other;
    hp.Register(&bar, &Bar::OnHpChange);
    auto handle = hp.Register(&other, &Bar::OnHpChange);
    hp.SetValue(8);
    EXPECT_TRUE(hp.UnRegister(&bar, &Bar::OnHpChange));
    // The pair went with the call above; false reports that nothing was found to remove.
    EXPECT_FALSE(hp.UnRegister(&bar, &Bar::OnHpChange));
    hp.SetValue(6);
    handle.UnRegister();
    hp.SetValue(4);
    // bar was removed before 6 was set, and other before 4, so the last set reaches nobody.
    EXPECT_EQ(bar.fills, (std::vector<int>{8}));
    EXPECT_EQ(other.fills, (std::vector<int>{8, 6}));
    EXPECT_EQ(hp.ListenerCount(), 0u);
}

TEST(BindablePropertyTest, RegisterWithInitValueByObjectAndMethod) {
    BindableProperty<int> hp(10);
    Bar bar;
    hp.RegisterWithInitValue(&bar, &Bar::OnHpChange);
    hp.SetValue(3);
    EXPECT_EQ(bar.fills, (std::vector<int>{10, 3}));
}

TEST(BindablePropertyTest, AListenerMayUnregisterItselfWhileNotified) {
    BindableProperty<int> wave(1);
    std::vector<std::string> log;
    // Declared ahead of the lambda that captures it by reference: it is assigned when Register
    // returns and read when the listener first runs.
    Framework::UnRegisterHandle once;
    once = wave.Register([&](const int& v) {
        log.push_back("once " + std::to_string(v));
        once.UnRegister();
    });
    wave.Register([&](const int& v) { log.push_back("always " + std::to_string(v)); });
    wave.SetValue(2);
    wave.SetValue(3);
    // The listener after the removed one must still get its call in the same pass, hence "always
    // 2".
    EXPECT_EQ(log, (std::vector<std::string>{"once 2", "always 2", "always 3"}));
}

TEST(BindablePropertyTest, AListenerThatSetsTheValueAgainLeavesEveryoneWithTheFinalValue) {
    BindableProperty<int> energy(80);
    energy.Register([&](const int& v) {
        if (v > 100) {
            // The nested set calls this listener again with 100, which fails the test above, so
            // the recursion ends after one level.
            energy.SetValue(100); // clamp
        }
    });
    int shown = 0;
    std::vector<int> seen;
    energy.Register([&](const int& v) {
        shown = v;
        seen.push_back(v);
    });
    energy.SetValue(120);
    EXPECT_EQ(energy.Value(), 100);
    EXPECT_EQ(shown, 100);
    // Only the last entry is checked; whether 120 also shows up on the way is left open.
    EXPECT_EQ(seen.back(), 100);
}

} // namespace
