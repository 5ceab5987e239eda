/*
 * Checks the small services that the rest of the engine leans on: seeded random numbers, dates and
 * the wall clock, scaled game time, log capture and the order of phases in a frame. Random, Clock,
 * Time and Log are reached through static calls, so tests that change the clock source or the
 * log's quiet mode put them back before they end.
 */
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Each generator draws once per pass, which keeps a and b in step. The comparison with c
        // has no short circuit, so c goes on drawing after the first difference.
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        differs |= x != c.Range(0, 10);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(a.Range(-3, 3));
    }
    // The upper end is excluded: 3 never shows up. An empty or reversed range gives its lower end,
    // as the next two checks show.
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    Random::InitState(7);
    const int first = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), first);
}

TEST(Clock, CivilDatesRoundTripAndParse) {
    const DateTime t = DateTime::FromCivil(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(t.ToString(), "2024-02-29 23:59:58");
    EXPECT_EQ(t.DayOfWeek(), 4); // a Thursday
    // 58 s plus 3 s crosses midnight on a leap day, so seconds, day and month all roll over.
    EXPECT_EQ((t + TimeSpan::FromSeconds(3)).ToString(), "2024-03-01 00:00:01");
    EXPECT_EQ(DateTime::Parse("2024-02-29 23:59:58"), t);
    EXPECT_EQ(DateTime::Parse("2024/02/29 23:59:58"), t);
    EXPECT_EQ(DateTime::Parse("2024-02-29")->ToString(), "2024-02-29 00:00:00");
    EXPECT_FALSE(DateTime::Parse("2023-02-29 10:00:00")); // no such day
    EXPECT_FALSE(DateTime::Parse("garbage"));
    EXPECT_FALSE(DateTime::Parse("2024-01-01 10:00:00 extra"));
    EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 23).Hour(), 23) << "before the epoch";
}

TEST(Clock, InjectedClockDrivesNow) {
    // The second argument is the local offset in milliseconds, here 7 hours: 08:00 UTC reads as
    // 15:00 local. Thirty hours later that is 21:00 on the next day.
    ManualWallClock manual(DateTime::FromCivil(2026, 12, 22, 8, 0, 0), 7 * 3600 * 1000);
    Clock::SetSource(&manual);
    EXPECT_EQ(Clock::UtcNow().ToString(), "2026-12-22 08:00:00");
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-22 15:00:00");
    manual.Advance(TimeSpan::FromHours(30));
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 21:00:00");
    // The source is a local object that Clock holds by pointer, so it has to be detached before
    // the test returns. Null brings back the system's time.
    Clock::SetSource(nullptr);
    EXPECT_GT(Clock::UtcNow().Year(), 2020);
}

TEST(Time, ClocksFollowTheTimeScale) {
    World world(std::make_unique<FixedStepClock>(0.5f));
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(Time::time(), 1.f);
    Time::SetTimeScale(0.f);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(Time::time(), 1.f);
    EXPECT_FLOAT_EQ(Time::realtime(), 2.f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // A negative scale is clamped to 0, so time is still frozen when RunFor is called. RunFor
    // therefore has to count unscaled seconds: two more frames take realtime from 2 to 3.
    Time::SetTimeScale(-3.f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(Time::frameCount(), 4);
    world.RunFor(1.f);
    EXPECT_FLOAT_EQ(Time::realtime(), 3.f);
}

TEST(Log, CapturesNestAndCount) {
    Log::SetQuiet(true);
    LogCapture outer;
    Log::Warning("加载 x 失败！");
    {
        LogCapture inner;
        Log::Info("inner line");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Error("boom");
    Log::SetQuiet(false);
    // The outer capture also gets the line logged while the inner one was active: a warning, an
    // info and an error. Quiet mode doesn't keep lines from captures.
    EXPECT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Count(LogLevel::Warning, "失败"), 1);
    EXPECT_EQ(outer.Count(LogLevel::Error, "失败"), 0);
}

TEST(World, PhaseHooksRunInFrameOrderAndCanBeRemoved) {
    // Declared before the world, so it is destroyed after the component and the hooks that point
    // to it.
    std::vector<std::string> order;
    World world;
    struct U : Component {
        std::vector<std::string>* o;
        explicit U(std::vector<std::string>* x) : o(x) {}
        void Update() override { o->push_back("update"); }
        void LateUpdate() override { o->push_back("late"); }
    };
    world.CreateObject("u")->AddComponent<U>(&order);
    // Hooks are added out of frame order on purpose: the phase decides when they run, not the
    // order of registration.
    world.AddPhaseHook(FramePhase::Render, [&] { order.push_back("render"); });
    const int id = world.AddPhaseHook(FramePhase::Timers, [&] { order.push_back("timers"); });
    world.AddPhaseHook(FramePhase::Input, [&] { order.push_back("input"); });
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "timers", "late", "render"}));
    world.RemovePhaseHook(id);
    order.clear();
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "late", "render"}));
}
