#include "TimerTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Engine::Time;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

namespace {

// One frame at 60 frames per second. The tolerances below are written as multiples of it, so they
// hold only while the world steps by this amount.
constexpr float kDt = 1.f / 60.f;

// Adds polling and list lookup to the shared world fixture. The world is held through world_,
// which a test may replace to see how the static pool reacts.
class UniTimerTest : public TimerTest::WorldTest {
protected:
    // Steps until pred holds (checked after each frame) or maxFrames have run; true if it held.
    template <class Pred> bool StepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // The step comes before the check, so a condition that already holds still costs one
            // frame, and a flag set by a callback is seen in the very frame that set it.
            world_->Step();
            if (pred()) {
                return true;
            }
        }
        // The frame limit turns a timer that never fires into a failed assertion instead of an
        // endless loop. Callers wrap the result in ASSERT_TRUE so that they do not go on with
        // unset values.
        return false;
    }

    // Compares addresses only. A reused timer has the same address as before, so a hit says that
    // the object is listed, not which of its uses is meant.
    static bool InActiveList(const UniTimer* t) {
        const auto& lst = TimerManager::ActiveTimerLst();
        return std::find(lst.begin(), lst.end(), t) != lst.end();
    }
};

// One row of the clock table: which clock the timer reads, how fast game time runs, and whether
// completion is expected.
struct ClockCase {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    bool ignoreTimeScale;
    float timeScale;
    bool completes; // within 10 s of real time
    // Seconds per frame. The rows that must land exactly on the target use 0.25 and 0.5, which
    // binary floats hold without rounding, so their sums reach 2.0 exactly.
    float step = kDt;
};

class UniTimerClockTest : public UniTimerTest, public ::testing::WithParamInterface<ClockCase> {};

// Completion comes on the first frame whose elapsed time on the timer's clock is above 2.0 s.
TEST_P(UniTimerClockTest, CompletesOnFirstFrameStrictlyAfterTarget) {
    const ClockCase& c = GetParam();
    // The clock is set before the start reading is taken, so the reading and all later frames come
    // from the same source.
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(c.step));
    Time::SetTimeScale(c.timeScale);
    UniTimer* timer = TimerManager::CreateTimer("Clock_0");
    ASSERT_NE(timer, nullptr);
    int completions = 0;
    float elapsedAtCompletion = -1.f;
    // Reads the same clock the timer is told to use, so expected and actual elapsed time stay
    // comparable at any time scale.
    auto clockNow = [&] { return c.ignoreTimeScale ? Time::realtime() : Time::time(); };
    const float start = clockNow();
    timer->StartTiming(
        2.f, false,
        [&] {
            ++completions;
            elapsedAtCompletion = clockNow() - start;
        },
        {}, c.ignoreTimeScale);

    float previousElapsed = 0.f;
    bool completedOnTime = true;
    // Stops at the first completion or after about 10 s of real time, which is 40 frames at 0.25 s
    // and 20 at 0.5 s. Half speed needs just over 4 s, so it fits.
    for (int frame = 0; frame < static_cast<int>(10.f / c.step) && completions == 0; ++frame) {
        previousElapsed = clockNow() - start;
        world_->Step();
        const float elapsed = clockNow() - start;
        // Never before the target, and never a frame late.
        if ((completions > 0) != (elapsed > 2.f)) {
            completedOnTime = false;
        }
    }
    EXPECT_TRUE(completedOnTime);
    EXPECT_EQ(completions > 0, c.completes);
    if (c.completes) {
        EXPECT_GT(elapsedAtCompletion, 2.f);
        // The reading from before the completing frame may equal the target: it is exactly 2.0 in
        // the rows with exact steps.
        EXPECT_LE(previousElapsed, 2.f);
        // Ending has three visible effects that belong together: the flag is set, the object goes
        // inactive and the timer leaves the active list.
        EXPECT_TRUE(timer->HasEnd());
        EXPECT_FALSE(timer->gameObject()->activeSelf());
        EXPECT_FALSE(InActiveList(timer));
    } else {
        EXPECT_FALSE(timer->HasEnd());
        EXPECT_TRUE(InActiveList(timer));
    }
    // Nothing more once ended.
    world_->StepFrames(300);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
}

// Crosses the two clocks with different time scales. A scale of 0 stops only the timer on the game
// clock, and a scale of 3 must not hurry the one on the real clock.
INSTANTIATE_TEST_SUITE_P(Clocks, UniTimerClockTest,
                         ::testing::Values(ClockCase{"GameClock", false, 1.f, true},
                                           // Lands exactly on 2.0 s: completes one frame later.
                                           ClockCase{"GameClockExactSteps", false, 1.f, true, 0.25f},
                                           ClockCase{"RealClockExactSteps", true, 1.f, true, 0.5f},
                                           ClockCase{"GameClockHalfSpeed", false, 0.5f, true},
                                           ClockCase{"GameClockPaused", false, 0.f, false},
                                           ClockCase{"RealClockPaused", true, 0.f, true},
                                           ClockCase{"RealClockFast", true, 3.f, true}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) {
                             return std::string(p.param.label);
                         });

// Counts 1 s, pauses for 5 s and counts the rest. The completion is then due about 7 s after the
// start, although the timer itself has counted only just over 2 s.
TEST_F(UniTimerTest, PausedSpanIsNotCounted) {
    UniTimer* timer = TimerManager::CreateTimer("Pause_0");
    bool completed = false;
    const float start = Time::time();
    float completedAt = 0.f;
    float counted = 0.f;
    timer->StartTiming(2.f, false, [&] {
        completed = true;
        completedAt = Time::time() - start;
        // Read inside the callback so that it is the count of the completing frame, whatever the
        // timer does to its fields afterwards.
        counted = timer->now;
    });
    ASSERT_TRUE(StepUntil([&] { return timer->now >= 1.f; }, 200));
    timer->PauseTimer();
    EXPECT_FALSE(timer->isTimer);
    timer->PauseTimer(); // a second pause keeps the first reading
    const float pausedAt = timer->_pauseTime;
    world_->RunFor(5.f);
    EXPECT_FLOAT_EQ(timer->_pauseTime, pausedAt);
    EXPECT_FALSE(completed);
    timer->ContinueTimer();
    // Continuing adds the paused span to the offset that is left out of the count. The exact value
    // depends on the frames where pause and continue fall, hence the two frames of tolerance.
    EXPECT_NEAR(timer->offsetTime, 5.f, 2 * kDt);
    ASSERT_TRUE(StepUntil([&] { return completed; }, 600));
    EXPECT_GT(counted, 2.f);
    // At most one frame over the target. The extra one percent of a frame absorbs float rounding.
    EXPECT_LE(counted, 2.f + kDt * 1.01f);
    EXPECT_NEAR(completedAt, 7.f, 3 * kDt);
}

// Each cycle needs slightly more than 5 s, so 16 s hold three completions, near 5, 10 and 15 s.
TEST_F(UniTimerTest, RepeatingCountDownRestartsFromTheCompletingFrame) {
    UniTimer* timer = TimerManager::CreateTimer("ClawCycle_0");
    std::vector<float> completions; // game clock readings
    float lastUpdate = 0.f;
    float updateAtCompletion = 0.f;
    timer->StartTiming(
        5.f, true,
        [&] {
            completions.push_back(Time::time());
            // Copies the latest update value at completion. It can be negative only if the update
            // of the completing frame ran before the completion callback, since on every earlier
            // frame of the cycle the remaining time was not below zero.
            updateAtCompletion = lastUpdate;
        },
        [&](float remaining) { lastUpdate = remaining; }, false, true);
    const float start = Time::time();
    world_->RunFor(16.f);
    ASSERT_EQ(completions.size(), 3u);
    float cycleStart = start;
    for (float at : completions) {
        // Each cycle lasts more than 5 s, counted from the frame that completed the last one.
        EXPECT_GT(at - cycleStart, 5.f);
        // One frame before the completion the cycle had not passed 5 s, so it ended on the first
        // frame possible. The small constant allows for rounding in the clock readings.
        EXPECT_LE(at - kDt - cycleStart, 5.f + 1e-4f);
        cycleStart = at;
    }
    EXPECT_LT(updateAtCompletion, 0.f); // remaining seconds are not clamped on the last frame
    EXPECT_FALSE(timer->HasEnd());
    EXPECT_TRUE(InActiveList(timer));

    // A repeating timer does not end by itself. The 11 s that follow would hold two more cycles if
    // TimeOut left it running.
    timer->TimeOut();
    world_->RunFor(11.f);
    EXPECT_EQ(completions.size(), 3u);
}

TEST_F(UniTimerTest, TimeOutSkipsCompletionAndFreesTheTimerForReuse) {
    UniTimer* timer = TimerManager::CreateTimer("Action_0");
    bool completed = false;
    timer->StartTiming(1.f, false, [&] { completed = true; });
    world_->StepFrames(10);
    timer->TimeOut();
    // Goes well past the 1 s target, so a completion that was merely postponed would show.
    world_->RunFor(2.f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(timer->HasEnd());
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_FALSE(InActiveList(timer));

    UniTimer* next = TimerManager::CreateTimer("Next_0");
    // The pool gives back the same object under a new name, so a caller that keeps the pointer
    // after TimeOut is looking at somebody else's timer.
    EXPECT_EQ(next, timer);
    EXPECT_EQ(next->gameObject()->name(), "Next_0");
    // The reset of a reused timer: ended and idle on the game clock, inactive until started.
    EXPECT_TRUE(next->isEnd);
    EXPECT_FALSE(next->isTimer);
    EXPECT_FALSE(next->isIgnoreTimeScale);
    EXPECT_FALSE(next->isDestory);
    // The earlier callback must be dropped on reuse, or the next user could trigger a closure that
    // refers to the previous user's variables.
    EXPECT_FALSE(next->onCompleted);
    EXPECT_FALSE(next->gameObject()->activeSelf());
    // A timer enters the active list when it is handed out, not when it starts, so it can be
    // listed while its object is inactive.
    EXPECT_TRUE(InActiveList(next));
}

// Relies on the two timers being stepped in the order they were created: the first ends and awaits
// destruction, then the second asks the pool for a timer in the same frame.
TEST_F(UniTimerTest, DestroyedTimerIsNotReused) {
    UniTimer* doomed = TimerManager::CreateTimer("Doomed_0");
    UniTimer* asker = TimerManager::CreateTimer("Asker_0");
    UniTimer* got = nullptr;
    doomed->StartTiming(0.1f, false, {}, {}, false, false, true);
    // Completes in the same frame, after the doomed one has ended and awaits its destruction.
    asker->StartTiming(0.1f, false, [&] { got = TimerManager::CreateTimer("Got_0"); });
    // This reference turns false once the object is freed, so the test can ask about it without
    // touching the timer itself.
    Engine::ObjectRef<Engine::GameObject> doomedObj = doomed->gameObject();
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }, 60));
    EXPECT_FALSE(doomedObj); // freed at the end of its last frame
    EXPECT_NE(got, doomed);
    EXPECT_NE(got, asker);
    ASSERT_NE(got->gameObject(), nullptr);
    EXPECT_EQ(got->gameObject()->name(), "Got_0");
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{got}));
    // The asker, now free, and the new timer. The asker could not be reused because its own
    // completion was still running when it asked.
    EXPECT_EQ(TimerManager::TimerParent()->transform().childCount(), 2);
}

TEST_F(UniTimerTest, QuickTimerReturnsToThePool) {
    int calls = 0;
    UniTimer* quick = TimerManager::QuickTimer(0.5f, [&] { ++calls; });
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->gameObject()->name(), "QuickTimer");
    EXPECT_TRUE(quick->isIgnoreTimeScale);
    // Game time stands still from here on, so the single call below can only come from the real
    // clock.
    Time::SetTimeScale(0.f); // real clock by default
    world_->RunFor(1.f);
    EXPECT_EQ(calls, 1);
    Engine::ObjectRef<Engine::GameObject> obj = quick->gameObject();
    // One more frame, so that a destruction put off to the end of a frame would have happened
    // before the object is looked at.
    world_->Step();
    ASSERT_TRUE(obj); // never destroyed
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(obj->transform().parent(), &TimerManager::TimerParent()->transform());
    EXPECT_EQ(TimerManager::QuickTimer(0.1f, {}), quick);
}

// The order in which timers are freed does not matter: the last one is freed before the first, yet
// the first is handed out first, because free timers are taken in the order of the root's
// children.
TEST_F(UniTimerTest, FreeTimersAreReusedInChildOrder) {
    UniTimer* a = TimerManager::CreateTimer("A_0");
    UniTimer* b = TimerManager::CreateTimer("B_0");
    UniTimer* c = TimerManager::CreateTimer("C_0");
    ASSERT_TRUE(a != b && b != c && a != c);
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{a, b, c}));
    for (UniTimer* t : {a, b, c}) {
        t->StartTiming(10.f);
    }
    world_->Step();
    c->TimeOut();
    a->TimeOut();
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{b}));
    EXPECT_EQ(TimerManager::CreateTimer("D_0"), a);
    EXPECT_EQ(TimerManager::CreateTimer("E_0"), c);
    UniTimer* fresh = TimerManager::CreateTimer("F_0");
    EXPECT_TRUE(fresh != a && fresh != b && fresh != c);
    // The active list follows the order of handing out, unlike the children, so the reused timers
    // stand behind the one that kept running.
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{b, a, c, fresh}));
    EXPECT_EQ(TimerManager::TimerParent()->transform().childCount(), 4);
}

// One timer runs, one is paused by the game and one has ended when the application goes to the
// background. The return continues both unfinished ones, including the one the game had paused.
TEST_F(UniTimerTest, ApplicationBackgroundPausesAndReturnContinues) {
    UniTimer* gamePaused = TimerManager::CreateTimer("Paused_0");
    UniTimer* running = TimerManager::CreateTimer("Running_0");
    UniTimer* ended = TimerManager::CreateTimer("Ended_0");
    gamePaused->StartTiming(3.f);
    running->StartTiming(3.f);
    ended->StartTiming(3.f);
    world_->RunFor(1.f);
    ended->TimeOut(); // inactive: hears nothing
    gamePaused->PauseTimer();
    const float gamePauseAt = gamePaused->_pauseTime;
    // Sets the two paused spans apart: the game's pause lasts 0.5 s plus the 2 s in the
    // background, while the running timer misses only the 2 s.
    world_->RunFor(0.5f);

    Engine::LogCapture log;
    world_->SendApplicationPause(true);
    EXPECT_FALSE(running->isTimer);
    EXPECT_FLOAT_EQ(gamePaused->_pauseTime, gamePauseAt);
    world_->RunFor(2.f);
    world_->SendApplicationPause(false);
    EXPECT_TRUE(running->isTimer);
    EXPECT_TRUE(gamePaused->isTimer); // the return continues it too
    // The ended timer would log this text if the pause or the return reached it, so a count of
    // zero shows that it was passed over.
    EXPECT_EQ(log.Count("计时已经结束"), 0);
    EXPECT_NEAR(running->offsetTime, 2.f, 2 * kDt);
    EXPECT_NEAR(gamePaused->offsetTime, 2.5f, 2 * kDt);

    const float before = running->now;
    world_->StepFrames(10);
    EXPECT_GT(running->now, before);
    EXPECT_NEAR(running->now, before + 10 * kDt, 1e-3f);
}

TEST_F(UniTimerTest, PauseOrContinueOfAnEndedTimerWarns) {
    UniTimer* timer = TimerManager::CreateTimer("Done_0");
    timer->StartTiming(1.f);
    timer->TimeOut();
    const float offset = timer->offsetTime;
    Engine::LogCapture log;
    timer->PauseTimer();
    timer->ContinueTimer();
    // The text is counted wherever it occurs in a message. The longer message starts with the
    // shorter one, so two matches here and one below mean one warning of each kind.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "计时已经结束！"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "计时已经结束！请从新计时！"), 1);
    EXPECT_FALSE(timer->isTimer);
    // Continuing an ended timer must not add to the offset.
    EXPECT_FLOAT_EQ(timer->offsetTime, offset);

    log.Clear();
    timer->isLog = false;
    timer->PauseTimer();
    timer->ContinueTimer();
    EXPECT_TRUE(log.Lines().empty());
}

// The name is split at underscores: the first part is the base and the second the index. A
// missing, unreadable or too large index gives 0 and a warning, and anything after a second
// underscore is ignored.
TEST_F(UniTimerTest, NamesAndIndexes) {
    struct Case {
        const char* name;
        const char* base;
        int index;
        bool warns;
    };
    const Case cases[] = {
        {"ReduceHeroPoint_0", "ReduceHeroPoint", 0, false},
        {"GrappleTimer", "GrappleTimer", 0, true},
        {"Slot_7_Reward", "Slot", 7, false},
        {"ThirdPart.Utility.TaskList_3", "ThirdPart.Utility.TaskList", 3, false},
        {"Hero_Action", "Hero", 0, true},
        {"Empty_", "Empty", 0, true},
        {"Neg_-4", "Neg", -4, false},
        {"Mixed_12x", "Mixed", 0, true},
        {"Huge_99999999999", "Huge", 0, true},
    };
    UniTimer* timer = TimerManager::CreateTimer("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both readings come from the object's current name, so one timer can be renamed for each
        // row.
        timer->gameObject()->SetName(c.name);
        Engine::LogCapture log;
        EXPECT_EQ(timer->GetName(), c.base);
        EXPECT_EQ(timer->GetIndex(), c.index);
        // The capture covers both calls above, so a bad name must warn once in total and not once
        // per call.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "命名异常！"), c.warns ? 1 : 0);
    }
}

TEST_F(UniTimerTest, TargetAndRemainingReadings) {
    UniTimer* timer = TimerManager::CreateTimer("Read_0");
    timer->StartTiming(2.5f, true, {}, {}, true);
    // The target is reported in ten-thousandths of a second: 2.5 s gives 25000.
    EXPECT_EQ(timer->GetTargetTime(), 25000);
    world_->RunFor(1.f);
    EXPECT_NEAR(timer->GetTimeNow(), 1.5f, 2 * kDt);
    timer->ChangeTargetTime(0.5f); // counted again from now, offset kept
    EXPECT_EQ(timer->GetTargetTime(), 5000);
    world_->Step();
    EXPECT_NEAR(timer->now, kDt, 1e-4f);
    // Writes the count directly to reach both limits. With a target of 0.5, a count of 3 would
    // leave -2.5 and a count of -1 would leave 1.5.
    timer->now = 3.f;
    EXPECT_FLOAT_EQ(timer->GetTimeNow(), 0.f); // never below zero
    timer->now = -1.f;
    EXPECT_FLOAT_EQ(timer->GetTimeNow(), 0.5f); // never above the target
    timer->RestartTimer();
    world_->Step();
    // The count is worked out afresh from the clock, so the -1 written above leaves no trace after
    // the restart.
    EXPECT_NEAR(timer->now, kDt, 1e-4f);
}

// With an offset of 0.5 s the 1 s timer is due at 1.5 s, so it is checked at 1.4 and 1.6 s. The
// stopped timer counts only from ContinueTimer and is checked 0.9 and 1.1 s after it.
TEST_F(UniTimerTest, OffsetDelaysAndStoppedStartWaitsForContinue) {
    UniTimer* delayed = TimerManager::CreateTimer("Delayed_0");
    UniTimer* stopped = TimerManager::CreateTimer("Stopped_0");
    bool delayedDone = false;
    bool stoppedDone = false;
    delayed->StartTiming(
        1.f, false, [&] { delayedDone = true; }, {}, true, false, false, 0.5f);
    stopped->StartTiming(
        1.f, false, [&] { stoppedDone = true; }, {}, true, false, false, 0.f, false, false);
    world_->RunFor(1.4f);
    EXPECT_FALSE(delayedDone);
    world_->RunFor(0.2f);
    EXPECT_TRUE(delayedDone);
    EXPECT_FALSE(stoppedDone);
    EXPECT_FLOAT_EQ(stopped->now, 0.f);
    // Started at clock 0 with no pause recorded: the whole stopped span is left out.
    stopped->ContinueTimer();
    world_->RunFor(0.9f);
    EXPECT_FALSE(stoppedDone);
    world_->RunFor(0.2f);
    EXPECT_TRUE(stoppedDone);
}

// A timer is not free while its completion callback runs, so the pool must supply a different one.
// The first leaves the active list only after the callback returns.
TEST_F(UniTimerTest, CompletionAskingForATimerGetsAnotherObject) {
    UniTimer* first = TimerManager::CreateTimer("First_0");
    UniTimer* fromCallback = nullptr;
    first->StartTiming(0.2f, false, [&] { fromCallback = TimerManager::CreateTimer("Second_0"); });
    ASSERT_TRUE(StepUntil([&] { return fromCallback != nullptr; }, 60));
    EXPECT_NE(fromCallback, first);
    EXPECT_TRUE(first->HasEnd());
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{fromCallback}));
}

// The end of a completion times the timer out after the callback has returned, which cancels a
// start made inside it. To run again, a callback must first free the timer, as the next test does.
TEST_F(UniTimerTest, RestartInsideOwnCompletionIsUndoneByTimeOut) {
    UniTimer* timer = TimerManager::CreateTimer("Self_0");
    int firstCalls = 0;
    int secondCalls = 0;
    const std::string big(64, 'x'); // a closure that does not fit in place: freed memory would show
    timer->StartTiming(0.2f, false, [&, big] {
        ++firstCalls;
        // Stores a new callback while the current one is still executing, so the timer must keep
        // the running closure alive until it returns.
        timer->StartTiming(0.2f, false, [&, big] { ++secondCalls; });
        EXPECT_EQ(big.size(), 64u); // the running closure is still intact
    });
    world_->RunFor(1.f);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(timer->HasEnd());
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_FALSE(InActiveList(timer));
    ASSERT_TRUE(timer->onCompleted); // the new callback was stored
}

// Here the callback frees the timer itself and gets the same object back. The end of the first
// completion must notice this and leave the new start alone.
TEST_F(UniTimerTest, TimerHandedOutAgainInsideItsCompletionKeepsTheNewStart) {
    UniTimer* timer = TimerManager::CreateTimer("Reset_0");
    UniTimer* again = nullptr;
    int againCalls = 0;
    timer->StartTiming(0.2f, false, [&] {
        timer->TimeOut();
        again = TimerManager::CreateTimer("Reset_1");
        again->StartTiming(0.2f, false, [&] { ++againCalls; });
    });
    ASSERT_TRUE(StepUntil([&] { return again != nullptr; }, 60));
    EXPECT_EQ(again, timer); // the first free child
    EXPECT_FALSE(again->HasEnd());
    EXPECT_TRUE(again->gameObject()->activeSelf());
    world_->RunFor(0.5f);
    EXPECT_EQ(againCalls, 1);
}

TEST_F(UniTimerTest, UpdateReceivesElapsedOrRemaining) {
    UniTimer* up = TimerManager::CreateTimer("Up_0");
    UniTimer* down = TimerManager::CreateTimer("Down_0");
    std::vector<float> ups;
    std::vector<float> downs;
    up->StartTiming(0.06f, false, {}, [&](float t) { ups.push_back(t); });
    down->StartTiming(0.06f, true, {}, [&](float t) { downs.push_back(t); });
    world_->StepFrames(10);
    // At 1/60 s per frame the third frame stands at 0.05 s and the fourth at about 0.067 s, the
    // first value above 0.06.
    ASSERT_EQ(ups.size(), 4u); // 3 frames up to the target, the 4th completes
    ASSERT_EQ(downs.size(), 4u);
    for (size_t i = 0; i < ups.size(); ++i) {
        EXPECT_NEAR(ups[i], static_cast<float>(i + 1) * kDt, 1e-4f);
        EXPECT_NEAR(downs[i], 0.06f - static_cast<float>(i + 1) * kDt, 1e-4f);
    }
    EXPECT_LT(downs.back(), 0.f);
}

TEST_F(UniTimerTest, OnlyActiveTimersStep) {
    UniTimer* timer = TimerManager::CreateTimer("Hidden_0");
    int updates = 0;
    timer->StartTiming(10.f, false, {}, [&](float) { ++updates; });
    world_->StepFrames(3);
    timer->gameObject()->SetActive(false);
    world_->StepFrames(3);
    // The three hidden frames deliver no update; the two after reactivation bring the total to
    // five.
    EXPECT_EQ(updates, 3);
    timer->gameObject()->SetActive(true);
    world_->StepFrames(2);
    EXPECT_EQ(updates, 5);
}

TEST_F(UniTimerTest, ANewWorldStartsOver) {
    UniTimer* old = TimerManager::CreateTimer("Old_0");
    old->StartTiming(5.f);
    ASSERT_TRUE(TimerManager::HasParent());
    EXPECT_EQ(TimerManager::TimerParent()->name(), "TimerRoot");
    EXPECT_EQ(TimerManager::TimerParent()->transform().parent(), nullptr);

    // Destroys the world before building the next. Assigning the new one directly would have both
    // alive for a moment.
    world_.reset();
    world_ = std::make_unique<Engine::World>();
    EXPECT_FALSE(TimerManager::HasParent());
    // Asking for the root does not create it. It appears with the first timer that is requested in
    // the new world.
    EXPECT_EQ(TimerManager::TimerParent(), nullptr);
    EXPECT_TRUE(TimerManager::ActiveTimerLst().empty());

    bool done = false;
    UniTimer* fresh = TimerManager::QuickTimer(0.1f, [&] { done = true; });
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->world(), world_.get());
    world_->RunFor(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(world_->Find("TimerRoot"), TimerManager::TimerParent());
}

TEST_F(UniTimerTest, ResetInALivingWorldDoesNotStepTwice) {
    UniTimer* first = TimerManager::CreateTimer("One_0");
    int firstUpdates = 0;
    first->StartTiming(10.f, false, {}, [&](float) { ++firstUpdates; });
    // Forgets the pool while its objects still live in the world, so the next timer gets a root of
    // its own and only that root is stepped.
    TimerManager::ResetStatics();
    UniTimer* second = TimerManager::CreateTimer("Two_0");
    int secondUpdates = 0;
    second->StartTiming(10.f, false, {}, [&](float) { ++secondUpdates; });
    EXPECT_NE(first->gameObject()->transform().parent(), second->gameObject()->transform().parent());
    world_->StepFrames(5);
    EXPECT_EQ(secondUpdates, 5);
    EXPECT_EQ(firstUpdates, 0); // the old root is no longer stepped
}

// A timer with no per-frame callback waits in the queue and is stepped only when it may be due;
// what it reads must not show it. Each case pairs it with a twin that has a per-frame callback
// (so it is stepped every frame), runs them through pauses, restarts and a new target, and
// compares every reading bit for bit: from outside the frame and from callbacks that run before
// and after the pair in the frame's walk.
struct WaitCase {
    const char* label;
    bool ignoreTimeScale;
    float timeScale;
    float offset;
};

class UniTimerWaitTest : public UniTimerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(UniTimerWaitTest, WaitingTimerReadsAsIfSteppedEveryFrame) {
    const WaitCase& c = GetParam();
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(kDt));
    Time::SetTimeScale(c.timeScale);
    struct Reading {
        float now, countDown, left;
        bool operator==(const Reading&) const = default;
    };
    const auto read = [](const UniTimer* t) { return Reading{t->now, t->countDown, t->GetTimeNow()}; };
    UniTimer* before = TimerManager::CreateTimer("Before_0");
    UniTimer* twin = TimerManager::CreateTimer("Twin_0");
    UniTimer* waiting = TimerManager::CreateTimer("Waiting_0");
    UniTimer* after = TimerManager::CreateTimer("After_0");
    std::vector<Reading> seen[2][2]; // [before, after][twin, waiting]
    before->StartTiming(1e6f, false, {}, [&](float) {
        seen[0][0].push_back(read(twin));
        seen[0][1].push_back(read(waiting));
    });
    after->StartTiming(1e6f, false, {}, [&](float) {
        seen[1][0].push_back(read(twin));
        seen[1][1].push_back(read(waiting));
    });
    int twinDone = 0, waitingDone = 0;
    const auto start = [&] {
        twin->StartTiming(
            1.5f, true, [&] { ++twinDone; }, [](float) {}, c.ignoreTimeScale, true, false, c.offset);
        waiting->StartTiming(
            1.5f, true, [&] { ++waitingDone; }, {}, c.ignoreTimeScale, true, false, c.offset);
    };
    start();
    for (int frame = 0; frame < 600; ++frame) {
        world_->Step();
        ASSERT_EQ(read(twin), read(waiting)) << "frame " << frame;
        ASSERT_EQ(twinDone, waitingDone) << "frame " << frame;
        switch (frame) {
        case 100:
            twin->PauseTimer();
            waiting->PauseTimer();
            break;
        case 130:
            twin->ContinueTimer();
            waiting->ContinueTimer();
            break;
        case 200:
            twin->ChangeTargetTime(0.4f);
            waiting->ChangeTargetTime(0.4f);
            break;
        case 300:
            twin->RestartTimer();
            waiting->RestartTimer();
            break;
        case 400:
            twin->TimeOut();
            waiting->TimeOut();
            break;
        case 450:
            start();
            break;
        default:
            break;
        }
    }
    EXPECT_GT(waitingDone, 1);
    for (const auto& pair : seen) {
        ASSERT_EQ(pair[0].size(), pair[1].size());
        for (size_t i = 0; i < pair[0].size(); ++i) {
            ASSERT_EQ(pair[0][i], pair[1][i]) << "step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, UniTimerWaitTest,
                         ::testing::Values(WaitCase{"GameClock", false, 1.f, 0.f},
                                           WaitCase{"GameClockSlowWithOffset", false, 0.5f, 0.3f},
                                           WaitCase{"RealClockGamePaused", true, 0.f, 0.f},
                                           WaitCase{"RealClockNegativeOffset", true, 1.f, -0.2f}),
                         [](const ::testing::TestParamInfo<WaitCase>& p) {
                             return std::string(p.param.label);
                         });

// Timers due in one frame complete in order of making, whatever their due times.
TEST_F(UniTimerTest, TimersDueInOneFrameCompleteInOrderOfMaking) {
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(1.f));
    std::vector<std::string> order;
    const float targets[] = {0.5f, 0.2f, 0.7f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        UniTimer* t = TimerManager::CreateTimer("Due_" + std::to_string(i));
        t->StartTiming(targets[i], false,
                       [&order, t] { order.push_back(t->GetName() + std::to_string(t->GetIndex())); });
    }
    world_->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Due0", "Due1", "Due2", "Due3"}));
}

// A completion that starts a timer due at once: a timer made after the one completing still
// completes in the same frame, one made before it in the next (as a walk over all would do).
TEST_F(UniTimerTest, TimerStartedDueByACompletionKeepsTheWalkOrder) {
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(kDt));
    UniTimer* earlier = TimerManager::CreateTimer("Earlier_0");
    UniTimer* trigger = TimerManager::CreateTimer("Trigger_0");
    UniTimer* later = TimerManager::CreateTimer("Later_0");
    for (UniTimer* t : {earlier, later}) {
        t->StartTiming(1e6f);
        t->PauseTimer();
    }
    int64_t triggered = -1, earlierAt = -1, laterAt = -1;
    earlier->onCompleted = [&] { earlierAt = world_->frameCount(); };
    later->onCompleted = [&] { laterAt = world_->frameCount(); };
    trigger->StartTiming(0.5f, false, [&] {
        triggered = world_->frameCount();
        // Due at once: counting from now, a target below zero.
        earlier->StartTiming(-1.f);
        later->StartTiming(-1.f);
    });
    world_->RunFor(1.f);
    ASSERT_GT(triggered, 0);
    EXPECT_EQ(laterAt, triggered);
    EXPECT_EQ(earlierAt, triggered + 1);
}

} // namespace

// Reserve takes a total and not an addition: with one timer already held, asking for four creates
// three.
TEST_F(UniTimerTest, ReservedTimersWaitInactiveAndAreHandedOutFirst) {
    UniTimer* held = TimerManager::CreateTimer("Held_0");
    TimerManager::Reserve(4);
    const Engine::Transform& root = TimerManager::TimerParent()->transform();
    ASSERT_EQ(root.childCount(), 4); // the one held counts
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(root.GetChild(i)->gameObject()->activeSelf());
    }
    // Reserved timers stay out of the active list until they are handed out.
    EXPECT_EQ(TimerManager::ActiveTimerLst(), (std::vector<UniTimer*>{held}));
    std::vector<UniTimer*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(TimerManager::CreateTimer("Taken_0"));
    }
    EXPECT_EQ(root.childCount(), 4); // no new timer was made
    taken.front()->StartTiming(0.1f);
    world_->RunFor(0.5f);
    EXPECT_TRUE(taken.front()->HasEnd());
    TimerManager::Reserve(2); // fewer than there are: nothing changes
    EXPECT_EQ(root.childCount(), 4);
}
