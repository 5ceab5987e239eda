// Typed events: synchronous and re-entrant delivery, registration and removal during delivery,
// removal by (object, member function), handles that outlive their bus.
#include "framework/EventBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Framework::EventBus;
using Framework::UnRegisterHandle;

// Pins down how the event bus delivers records to the handlers registered for their type. Delivery
// is synchronous and in order of registration, and many tests act from inside a handler: they send
// again, or add and remove handlers while a delivery is running. Logs filled by the handlers show
// both who ran and in which order. The bus is local to each test, so no registration carries over.
struct PointEvt {
    int point = 3;
    std::string label = "default";
};
struct OtherEvt {
    int value = 0;
};

TEST(EventBusTest, DeliversToEveryHandlerInOrderBeforeSendReturns) {
    EventBus bus;
    std::vector<std::string> log;
    bus.Register<PointEvt>([&](const PointEvt& e) { log.push_back("a" + std::to_string(e.point)); });
    bus.Register<PointEvt>([&](const PointEvt& e) { log.push_back("b" + std::to_string(e.point)); });
    bus.Register<OtherEvt>([&](const OtherEvt&) { log.push_back("other"); });

    bus.Send(PointEvt{5, "x"});
    EXPECT_EQ(log, (std::vector<std::string>{"a5", "b5"}));
    EXPECT_EQ(bus.HandlerCount<PointEvt>(), 2u);
    EXPECT_EQ(bus.HandlerCount<OtherEvt>(), 1u);
}

TEST(EventBusTest, SendWithoutRecordDeliversADefaultRecord) {
    EventBus bus;
    // Set to values other than the record's defaults, so 3 and "default" can only come from the
    // delivery.
    PointEvt received{0, ""};
    bus.Register<PointEvt>([&](const PointEvt& e) { received = e; });
    bus.Send<PointEvt>();
    EXPECT_EQ(received.point, 3);
    EXPECT_EQ(received.label, "default");
}

TEST(EventBusTest, SendingATypeNobodyListensToDoesNothing) {
    EventBus bus;
    bus.Send<OtherEvt>();
    EXPECT_EQ(bus.HandlerCount<OtherEvt>(), 0u);
}

TEST(EventBusTest, ASecondSendFromAHandlerIsDeliveredCompletelyFirst) {
    EventBus bus;
    std::vector<std::string> log;
    bus.Register<PointEvt>([&](const PointEvt& e) {
        log.push_back("first " + std::to_string(e.point));
        // Only point 1 sends again; without the condition the handler would call itself without
        // end.
        if (e.point == 1) {
            bus.Send(PointEvt{2, ""});
            log.push_back("first resumes");
        }
    });
    bus.Register<PointEvt>([&](const PointEvt& e) { log.push_back("second " + std::to_string(e.point)); });

    bus.Send(PointEvt{1, ""});
    // The nested send runs both handlers with 2 before the outer delivery moves on, so the second
    // handler sees 2 before 1.
    const std::vector<std::string> expected = {"first 1", "first 2", "second 2", "first resumes", "second 1"};
    EXPECT_EQ(log, expected);
}

TEST(EventBusTest, AHandlerMaySendOtherEvents) {
    EventBus bus;
    std::vector<std::string> log;
    bus.Register<PointEvt>([&](const PointEvt&) {
        // Delivered in full before Send returns, so "other 9" is logged ahead of "point".
        bus.Send(OtherEvt{9});
        log.push_back("point");
    });
    bus.Register<OtherEvt>([&](const OtherEvt& e) { log.push_back("other " + std::to_string(e.value)); });
    bus.Send<PointEvt>();
    EXPECT_EQ(log, (std::vector<std::string>{"other 9", "point"}));
}

TEST(EventBusTest, HandlersRemovedDuringDeliveryAreNotCalledAfterwards) {
    EventBus bus;
    std::vector<std::string> log;
    // Both handles are declared ahead of the lambdas that capture them by reference; they are
    // assigned when Register returns and read during the send.
    UnRegisterHandle second;
    UnRegisterHandle self;
    self = bus.Register<PointEvt>([&](const PointEvt&) {
        log.push_back("self");
        self.UnRegister(); // removes itself while running
    });
    bus.Register<PointEvt>([&](const PointEvt&) {
        log.push_back("remover");
        second.UnRegister(); // removes a handler later in this delivery
    });
    second = bus.Register<PointEvt>([&](const PointEvt&) { log.push_back("second"); });
    bus.Register<PointEvt>([&](const PointEvt&) { log.push_back("last"); });

    bus.Send<PointEvt>();
    // "second" is removed before its turn and never runs, while "last" keeps its call although two
    // handlers ahead of it have gone.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "remover", "last"}));
    log.clear();
    // The remover calls UnRegister on a handler that has already gone, which changes nothing: the
    // count stays at 2.
    bus.Send<PointEvt>();
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "last"}));
    EXPECT_EQ(bus.HandlerCount<PointEvt>(), 2u);
}

TEST(EventBusTest, AHandlerRemovedInANestedDeliveryIsSkippedByTheOuterOne) {
    EventBus bus;
    std::vector<std::string> log;
    UnRegisterHandle victim;
    bus.Register<PointEvt>([&](const PointEvt& e) {
        log.push_back("outer " + std::to_string(e.point));
        if (e.point == 1) {
            bus.Send(PointEvt{2, ""});
        }
    });
    bus.Register<PointEvt>([&](const PointEvt& e) {
        log.push_back("remover " + std::to_string(e.point));
        victim.UnRegister();
    });
    victim = bus.Register<PointEvt>(
        [&](const PointEvt& e) { log.push_back("victim " + std::to_string(e.point)); });

    bus.Send(PointEvt{1, ""});
    // Remover 2 takes out the victim within the nested delivery. The outer one had started with
    // the victim registered, yet skips it after remover 1.
    const std::vector<std::string> expected = {"outer 1", "outer 2", "remover 2", "remover 1"};
    EXPECT_EQ(log, expected);
}

TEST(EventBusTest, HandlersAddedDuringDeliveryWaitForTheNextDelivery) {
    EventBus bus;
    std::vector<std::string> log;
    bool added = false;
    bus.Register<PointEvt>([&](const PointEvt& e) {
        log.push_back("adder " + std::to_string(e.point));
        // The nested send below reaches this handler again; the flag stops it from registering and
        // sending a second time.
        if (!added) {
            added = true;
            bus.Register<PointEvt>(
                [&](const PointEvt& inner) { log.push_back("new " + std::to_string(inner.point)); });
            // A delivery started after the registration is a new one and includes it.
            bus.Send(PointEvt{2, ""});
        }
    });
    bus.Register<PointEvt>([&](const PointEvt& e) { log.push_back("old " + std::to_string(e.point)); });

    bus.Send(PointEvt{1, ""});
    // The outer delivery began with two handlers, so it ends with "old 1" and does not reach
    // "new"; the nested one calls all three.
    const std::vector<std::string> expected = {"adder 1", "adder 2", "old 2", "new 2", "old 1"};
    EXPECT_EQ(log, expected);
    log.clear();
    bus.Send(PointEvt{3, ""});
    EXPECT_EQ(log, (std::vector<std::string>{"adder 3", "old 3", "new 3"}));
}

TEST(EventBusTest, ManyHandlersAddedDuringDeliveryDoNotDisturbTheRunningOne) {
    // Growing the handler list while a handler runs must not move that handler: this small
    // closure sits inside its std::function, and it reads its captures after the growth (the
    // sanitizer build sees any use of a moved-from closure).
    EventBus bus;
    std::vector<int> seen;
    bus.Register<OtherEvt>([&bus, &seen](const OtherEvt&) {
        for (int i = 0; i < 200; ++i) {
            bus.Register<OtherEvt>([&seen, i](const OtherEvt&) { seen.push_back(i); });
        }
        // Reads the captured reference after 200 registrations. The value -1 cannot be confused
        // with the indices 0 to 199.
        seen.push_back(-1);
    });
    bus.Send<OtherEvt>();
    EXPECT_EQ(seen, (std::vector<int>{-1}));
    EXPECT_EQ(bus.HandlerCount<OtherEvt>(), 201u);
    seen.clear();
    bus.Send<OtherEvt>();
    // The first handler adds another 200, which wait again, so this send makes 200 entries plus
    // its own -1.
    EXPECT_EQ(seen.size(), 201u);
}

// Offers member functions to register as pairs. The log is borrowed and must outlive the listener;
// sharing one between listeners keeps their lines in call order.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnPoint(const PointEvt& e) { log->push_back(name + " point " + std::to_string(e.point)); }
    void OnPointAgain(const PointEvt& e) { log->push_back(name + " again " + std::to_string(e.point)); }
    // A pointer to a const member function has a type of its own, so registering and removing must
    // accept both kinds.
    void OnConst(const PointEvt&) const { log->push_back(name + " const"); }
};

TEST(EventBusTest, UnRegisterByObjectAndMethodRemovesOnlyThatPair) {
    EventBus bus;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    bus.Register<PointEvt>(&a, &Listener::OnPoint);
    bus.Register<PointEvt>(&a, &Listener::OnPointAgain);
    bus.Register<PointEvt>(&b, &Listener::OnPoint);
    bus.Register<PointEvt>(&a, &Listener::OnConst);

    EXPECT_TRUE(bus.UnRegister<PointEvt>(&a, &Listener::OnPoint));
    bus.Send(PointEvt{1, ""});
    // The same object with another method and the same method on another object both stay: a match
    // needs both halves of the pair.
    EXPECT_EQ(log, (std::vector<std::string>{"a again 1", "b point 1", "a const"}));

    // Gone already, or never registered for this event type.
    EXPECT_FALSE(bus.UnRegister<PointEvt>(&a, &Listener::OnPoint));
    // b's OnPoint is registered under PointEvt; the event type is part of the match, so nothing is
    // removed.
    EXPECT_FALSE(bus.UnRegister<OtherEvt>(&b, &Listener::OnPoint));
    EXPECT_TRUE(bus.UnRegister<PointEvt>(&a, &Listener::OnConst));
    // Left are OnPointAgain of a and OnPoint of b.
    EXPECT_EQ(bus.HandlerCount<PointEvt>(), 2u);
}

TEST(EventBusTest, UnRegisterByPairRemovesTheLatestOfTwinRegistrations) {
    EventBus bus;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    bus.Register<PointEvt>(&a, &Listener::OnPoint);
    bus.Register<PointEvt>(&a, &Listener::OnPoint);
    bus.UnRegister<PointEvt>(&a, &Listener::OnPoint);
    bus.Send(PointEvt{4, ""});
    // Twins are separate registrations and would log two lines; one UnRegister takes out one of
    // them, so one line remains.
    EXPECT_EQ(log, (std::vector<std::string>{"a point 4"}));
}

TEST(EventBusTest, UnRegisterByPairDuringDeliverySkipsTheHandler) {
    EventBus bus;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    // Runs ahead of a's handler and removes it before its turn, so the log stays empty. On the
    // second send the pair is no longer there and the call has no effect.
    bus.Register<PointEvt>([&](const PointEvt&) { bus.UnRegister<PointEvt>(&a, &Listener::OnPoint); });
    bus.Register<PointEvt>(&a, &Listener::OnPoint);
    bus.Send<PointEvt>();
    bus.Send<PointEvt>();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.HandlerCount<PointEvt>(), 1u);
}

TEST(EventBusTest, HandlesMayBeUsedTwiceAndOutliveTheirBus) {
    std::vector<std::string> log;
    UnRegisterHandle kept;
    UnRegisterHandle copy;
    {
        // Declared in an inner scope so that it is destroyed before the handles.
        EventBus bus;
        kept = bus.Register<PointEvt>([&](const PointEvt&) { log.push_back("kept"); });
        copy = kept;
        bus.Register<PointEvt>([&](const PointEvt&) { log.push_back("other"); });
        kept.UnRegister();
        kept.UnRegister();
        copy.UnRegister(); // a copy refers to the same registration
        bus.Send<PointEvt>();
        EXPECT_EQ(log, (std::vector<std::string>{"other"}));
        // Still registered when the bus is destroyed, unlike the handlers removed above, so the
        // call after the block meets a registration that ended with its bus.
        kept = bus.Register<PointEvt>([&](const PointEvt&) {});
    }
    kept.UnRegister(); // the bus is gone: nothing to do
    // Was never tied to a registration; UnRegister must accept that too.
    UnRegisterHandle empty;
    empty.UnRegister();
}

} // namespace
