// Handles tied to a scene object's life or activity, and lists of handles.
#include "framework/UnRegister.h"
#include "framework/BindableProperty.h"
#include "framework/EventBus.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Framework::EventBus;
using Framework::UnRegisterList;

// A scene object in miniature: one-shot listeners for destruction and for losing activity.
class Scope {
public:
    // Runs the listeners while the members still exist. Disable listeners left over are dropped
    // without being called.
    ~Scope() { Fire(destroyListeners_); }
    void AddDestroyListener(std::function<void()> listener) {
        destroyListeners_.push_back(std::move(listener));
    }
    void AddDisableListener(std::function<void()> listener) {
        disableListeners_.push_back(std::move(listener));
    }
    // May be called repeatedly; each call runs only the listeners added since the last one.
    void Disable() { Fire(disableListeners_); }

private:
    // Moves the list into a local before calling anything, which makes the listeners one-shot and
    // keeps the loop valid if a listener adds another: the new one lands in the emptied member and
    // waits for the next call.
    static void Fire(std::vector<std::function<void()>>& listeners) {
        std::vector<std::function<void()>> once = std::move(listeners);
        listeners.clear();
        for (auto& listener : once) {
            listener();
        }
    }
    std::vector<std::function<void()>> destroyListeners_;
    std::vector<std::function<void()>> disableListeners_;
};

// Has only one of the two methods, to show that the concepts are checked independently.
struct DestroyOnly {
    void AddDestroyListener(std::function<void()>) {}
};

// These are checked at compile time, so a mismatch stops the build instead of failing a test.
static_assert(Framework::DestroyNotifier<Scope> && Framework::DisableNotifier<Scope>);
static_assert(Framework::DestroyNotifier<DestroyOnly> && !Framework::DisableNotifier<DestroyOnly>);
static_assert(!Framework::DestroyNotifier<int> && !Framework::DisableNotifier<int>);
// The engine's scene object is what controllers tie their handles to.
static_assert(Framework::DestroyNotifier<Engine::GameObject> &&
              Framework::DisableNotifier<Engine::GameObject>);

// Carries no data; the bus tells events apart by type.
struct TickEvt {};

TEST(UnRegisterTest, AHandlerTiedToAScopeLivesUntilTheScopeIsDestroyed) {
    EventBus bus;
    int calls = 0;
    {
        Scope scope;
        bus.Register<TickEvt>([&](const TickEvt&) { ++calls; }).UnRegisterWhenGameObjectDestroyed(scope);
        bus.Send<TickEvt>();
        // The handler's removal sits in the destroy list, so this fires nothing and the next send
        // still counts.
        scope.Disable(); // not tied to activity
        bus.Send<TickEvt>();
        EXPECT_EQ(calls, 2);
    }
    bus.Send<TickEvt>();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bus.HandlerCount<TickEvt>(), 0u);
}

// The "while active" pattern of combatants and panels: register on activation, tied to deactivation.
class Panel {
public:
    Panel(EventBus& bus, Scope& scope) : bus_(bus), scope_(scope) {}
    // Every call adds a registration, so each must be paired with OnDisable; enabling twice in a
    // row would count each tick twice.
    void OnEnable() { bus_.Register<TickEvt>(this, &Panel::OnTick).UnRegisterWhenDisabled(scope_); }
    // The panel keeps no handle of its own; the scope's listener does the removal.
    void OnDisable() { scope_.Disable(); }
    int ticks = 0;

private:
    void OnTick(const TickEvt&) { ++ticks; }
    EventBus& bus_;
    Scope& scope_;
};

TEST(UnRegisterTest, AHandlerTiedToActivityIsRemovedOnEveryDeactivation) {
    EventBus bus;
    Scope scope;
    Panel panel(bus, scope);
    for (int cycle = 0; cycle < 3; ++cycle) {
        panel.OnEnable();
        bus.Send<TickEvt>();
        // One handler in every cycle shows that registrations do not pile up. Of the six sends,
        // only the three made while enabled reach the panel.
        EXPECT_EQ(bus.HandlerCount<TickEvt>(), 1u) << "cycle " << cycle;
        panel.OnDisable();
        bus.Send<TickEvt>();
        EXPECT_EQ(bus.HandlerCount<TickEvt>(), 0u) << "cycle " << cycle;
    }
    EXPECT_EQ(panel.ticks, 3);
}

TEST(UnRegisterTest, AScopeThatOutlivesTheBusDoesNoHarm) {
    // Declared outside the block so that it is destroyed after the bus.
    Scope scope;
    {
        EventBus bus;
        bus.Register<TickEvt>([](const TickEvt&) {}).UnRegisterWhenGameObjectDestroyed(scope);
        EXPECT_EQ(bus.HandlerCount<TickEvt>(), 1u);
    }
    // The scope's destructor runs the listener after the bus is gone.
}

TEST(UnRegisterTest, ValueListenersCanBeTiedToAScopeToo) {
    Framework::BindableProperty<int> energy(0);
    // A value the property is never set to, so 20 at the end proves that the first change arrived
    // and the second did not.
    int seen = -1;
    {
        Scope scope;
        energy.Register([&](const int& v) { seen = v; }).UnRegisterWhenGameObjectDestroyed(scope);
        energy.SetValue(20);
    }
    energy.SetValue(40);
    EXPECT_EQ(seen, 20);
}

TEST(UnRegisterTest, AListUnRegistersEverythingAtOnceAndWhenDestroyed) {
    EventBus bus;
    int calls = 0;
    {
        UnRegisterList list;
        for (int i = 0; i < 3; ++i) {
            bus.Register<TickEvt>([&](const TickEvt&) { ++calls; }).AddToUnRegisterList(list);
        }
        EXPECT_EQ(list.Size(), 3u);
        bus.Send<TickEvt>();
        // The three handlers each ran once for the send above; the send after this must leave
        // calls at 3.
        list.UnRegisterAll();
        EXPECT_EQ(list.Size(), 0u);
        bus.Send<TickEvt>();
        EXPECT_EQ(calls, 3);

        // The list can be used again after UnRegisterAll. This handle is left in it, so only the
        // list's destructor can remove the handler.
        list.Add(bus.Register<TickEvt>([&](const TickEvt&) { ++calls; }));
        bus.Send<TickEvt>();
        EXPECT_EQ(calls, 4);
    }
    bus.Send<TickEvt>();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(bus.HandlerCount<TickEvt>(), 0u);
}

} // namespace
