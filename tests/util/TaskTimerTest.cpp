/*
 * Drives TaskTimer by hand: a test moves a manual wall clock, calls Update() for one tick, and
 * checks which callbacks ran. Time tasks become due by the clock and frame tasks by the number of
 * ticks, so a frame task can run while the clock stands still. Added tasks wait in a pending list
 * until a tick takes them into the active one. In a tick the due time tasks run first, then the
 * due frame tasks, and requested deletions take effect after both. Ids and list sizes are read
 * through TaskTimerTestAccess.
 */
#include "util/TaskTimer.h"

#include "engine/Clock.h"
#include "tests/threads/TaskTimerTestAccess.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zarn::Uti {
namespace {

using Engine::DateTime;
using Engine::ManualWallClock;

// Gives each test its own timer, with the fixture's clock installed as the global time source and
// the timer's messages gathered in `log`.
class TaskTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Clock::SetSource(&clock);
        start = clock.UtcMilliseconds();
        timer.SetLog([this](const std::string& line) { log.push_back(line); });
    }
    // TearDown runs before the members are destroyed, so the global source is dropped while
    // `clock` still exists.
    void TearDown() override { Engine::Clock::SetSource(nullptr); }

    // Milliseconds since the test began.
    double Elapsed() { return clock.UtcMilliseconds() - start; }
    // Moves the clock in steps of `stepMs` up to `totalMs`, ticking after each step.
    void RunFor(double totalMs, double stepMs) {
        // A total that is not a multiple of the step is rounded up to a whole step. RunFor(8000,
        // 100) makes 80 ticks.
        for (double t = 0; t < totalMs; t += stepMs) {
            clock.AdvanceMs(stepMs);
            timer.Update();
        }
    }
    void AdvanceAndTick(double ms) {
        clock.AdvanceMs(ms);
        timer.Update();
    }

    // Whole milliseconds, and the quarter and half steps used below, are exact in a double of this
    // size, so the tests can compare times for equality.
    ManualWallClock clock{DateTime::FromCivil(2026, 5, 1, 8, 0, 0)};
    double start = 0;
    TaskTimer timer;
    std::vector<std::string> log;
};

TEST_F(TaskTimerTest, CountedTimeTaskRunsAtEachPeriodThenFreesItsId) {
    std::vector<double> runs;
    const int id = timer.AddTimeTask([&](int) { runs.push_back(Elapsed()); }, 2, PETimeUnit::Second, 3);
    EXPECT_EQ(id, 1);
    RunFor(8000, 100);
    // The count of 3 is used up at 6 s, so nothing runs at 8 s although the clock gets there.
    EXPECT_EQ(runs, (std::vector<double>{2000, 4000, 6000}));
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
    EXPECT_EQ(TaskTimerTestAccess::ActiveTimeTasks(timer), 0u);
}

TEST_F(TaskTimerTest, CallbackReceivesItsTaskId) {
    std::vector<int> seen;
    const int a = timer.AddTimeTask([&](int tid) { seen.push_back(tid); }, 10);
    const int b = timer.AddFrameTask([&](int tid) { seen.push_back(tid); }, 1);
    AdvanceAndTick(10);
    // Both are due in this one tick, and the time task comes first.
    EXPECT_EQ(seen, (std::vector<int>{a, b}));
}

TEST_F(TaskTimerTest, EndlessTaskRunsUntilDeleted) {
    int runs = 0;
    // A count of 0 means the task repeats until it is deleted.
    const int id = timer.AddTimeTask([&](int) { ++runs; }, 2, PETimeUnit::Second, 0);
    RunFor(10000, 500);
    EXPECT_EQ(runs, 5);
    AdvanceAndTick(500); // 10.5 s: not due
    timer.DeleteTimeTask(id);
    AdvanceAndTick(100);
    EXPECT_EQ(runs, 5);
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
    RunFor(10000, 500);
    EXPECT_EQ(runs, 5);
}

// Deleting only records a request that the next Update carries out after running what is due. The
// task is already due at 1000 ms, so it runs once and then goes, although its count is endless.
TEST_F(TaskTimerTest, DeletionOfTaskDueInSameTickLetsItRunOnceMore) {
    int runs = 0;
    const int id = timer.AddTimeTask([&](int) { ++runs; }, 1000, PETimeUnit::Millisecond, 0);
    clock.AdvanceMs(1000);
    timer.DeleteTimeTask(id);
    timer.Update();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
    RunFor(5000, 1000);
    EXPECT_EQ(runs, 1);
}

// The same order holds for frame tasks: the first Update runs the task and then removes it, and
// the second finds nothing.
TEST_F(TaskTimerTest, DeletedFrameTaskDueInSameTickRunsOnceMore) {
    int runs = 0;
    const int id = timer.AddFrameTask([&](int) { ++runs; }, 1, 0);
    timer.DeleteFrameTask(id);
    timer.Update();
    timer.Update();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
}

TEST_F(TaskTimerTest, ThrowingCallbackIsLoggedAndStillCountsDown) {
    int thrown = 0;
    std::vector<int> after;
    const int bad = timer.AddTimeTask(
        [&](int) {
            ++thrown;
            throw std::runtime_error("boom");
        },
        100, PETimeUnit::Millisecond, 2);
    timer.AddTimeTask([&](int tid) { after.push_back(tid); }, 100, PETimeUnit::Millisecond, 2);
    // The thrown int is no std::exception and has no message, so the logged line names the task id
    // instead, here 3 as the third task added.
    timer.AddFrameTask([](int) { throw 42; }, 1);
    RunFor(500, 100);
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(after.size(), 2u); // the tick went on past the throwing task
    // The first tick runs the time tasks and then the frame task, which gives the first two lines.
    // The second "boom" comes at 200 ms and uses up the count of 2, so a throwing run counts like
    // any other.
    EXPECT_EQ(log, (std::vector<std::string>{"boom", "unknown exception in task 3", "boom"}));
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, bad));
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
}

TEST_F(TaskTimerTest, ReplaceOfUnknownIdReturnsFalseAndAddsNothing) {
    int runs = 0;
    // The delay of 10 s lies far beyond the 100 ms tick below, so any run counted here would have
    // to come from a replacement.
    const int kept = timer.AddTimeTask([&](int) { ++runs; }, 10'000);
    EXPECT_FALSE(timer.ReplaceTimeTask(
        kept + 1, [&](int) { ++runs; }, 10));
    EXPECT_FALSE(timer.ReplaceFrameTask(
        kept + 1, [&](int) { ++runs; }, 1));
    AdvanceAndTick(100);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(TaskTimerTestAccess::ActiveTimeTasks(timer), 1u);
    EXPECT_EQ(TaskTimerTestAccess::ActiveFrameTasks(timer), 0u);
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 1u);
}

// A replacement must work wherever the task is held. In both cases the old a, due at 100 ms, must
// not run; the new a is due at 300 and 600 ms.
TEST_F(TaskTimerTest, ReplaceSwapsPendingAndActiveTasksInPlace) {
    struct Case {
        const char* name;
        bool tickFirst; // taken into the active list before the replace
    };
    for (const Case c : {Case{"pending", false}, Case{"active", true}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so both cases start from the same state.
        timer.Reset();
        std::vector<std::string> runs;
        const int a = timer.AddTimeTask([&](int) { runs.push_back("old a"); }, 100);
        timer.AddTimeTask([&](int) { runs.push_back("b"); }, 300);
        if (c.tickFirst) {
            // The clock has not moved, so this tick takes the tasks into the active list without
            // running any.
            timer.Update();
        }
        EXPECT_TRUE(timer.ReplaceTimeTask(
            a, [&](int) { runs.push_back("new a"); }, 300.f, PETimeUnit::Millisecond, 2));
        RunFor(1000, 50);
        // The new task keeps a's place in the list: due in the same tick as b, it runs first.
        EXPECT_EQ(runs, (std::vector<std::string>{"new a", "b", "new a"}));
        EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
    }
}

TEST_F(TaskTimerTest, ReplaceKeepsTheDelayInDoublePrecision) {
    // 2^24 + 0.75 ms: in single precision this would be 2^24 and due half a millisecond early.
    const double delay = 16777216.75;
    int runs = 0;
    // The first delay of a day lies well past the replacement's, so a run at the later time can
    // only come from the new task.
    const int id = timer.AddTimeTask([](int) {}, 1, PETimeUnit::Day);
    ASSERT_TRUE(timer.ReplaceTimeTask(
        id, [&](int) { ++runs; }, delay));
    // A delay rounded to 2^24 would already be due here, while the exact one still has a quarter
    // of a millisecond to go.
    AdvanceAndTick(16777216.5);
    EXPECT_EQ(runs, 0);
    AdvanceAndTick(0.25);
    EXPECT_EQ(runs, 1);
}

TEST_F(TaskTimerTest, ReplaceFrameTaskCountsFromTheCurrentTick) {
    std::vector<std::string> runs;
    int frame = 0;
    auto tick = [&] {
        ++frame;
        timer.Update();
    };
    const int done = timer.AddFrameTask([&](int) { runs.push_back("done"); }, 1);
    tick(); // frame 1: runs and completes
    const int waiting = timer.AddFrameTask([&](int) { runs.push_back("old"); }, 10);
    tick();
    // A completed task has given up its id, so there is nothing left to replace.
    EXPECT_FALSE(timer.ReplaceFrameTask(
        done, [&](int) { runs.push_back("revived"); }, 1));
    // The replacement is made after frame 2, so a delay of 2 gives frames 4 and 6. Counting from
    // when the task was first added, after frame 1, would give 3 and 5.
    EXPECT_TRUE(timer.ReplaceFrameTask(
        waiting, [&](int) { runs.push_back("new " + std::to_string(frame)); }, 2, 2));
    // Goes on to frame 14, past frame 11 where the old task would have run.
    for (int i = 0; i < 12; ++i) {
        tick();
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"done", "new 4", "new 6"}));
}

TEST_F(TaskTimerTest, FrameTasksRunOnTheTicksTheirDelayAndCountGive) {
    struct Case {
        int delay;
        int count;
        std::vector<int> ticks; // within the first 6 ticks after adding
    };
    // A delay of 0 acts like 1, since the earliest chance to run is the next tick. With delay 3
    // and count 2 the task runs on ticks 3 and 6; a count of 0 goes on to the end of the window.
    const Case cases[] = {
        {0, 1, {1}},    {1, 1, {1}},       {1, 2, {1, 2}},
        {3, 2, {3, 6}}, {2, 0, {2, 4, 6}}, {1, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " count " << c.count);
        TaskTimer t;
        for (int warm = 0; warm < 3; ++warm) {
            t.Update(); // the tick count is not 0 when the task is added
        }
        std::vector<int> ticks;
        int tick = 0;
        t.AddFrameTask([&](int) { ticks.push_back(tick); }, c.delay, c.count);
        // The callback reads `tick` by reference, so the loop sets it before each Update.
        for (tick = 1; tick <= 6; ++tick) {
            t.Update();
        }
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(TaskTimerTest, IdsRiseThenWrapToZeroAfterTheLastOne) {
    const int first = timer.AddTimeTask(nullptr, 1000);
    EXPECT_EQ(first, 1);
    // Puts the counter just before its end, so that the wrap is reached without two billion
    // additions. The next id is the last one, 2147483646, and the one after it is 0.
    TaskTimerTestAccess::SetLastTid(timer, 2147483645);
    EXPECT_EQ(timer.AddTimeTask(nullptr, 1000), 2147483646);
    EXPECT_EQ(timer.AddFrameTask(nullptr, 5), 0);
    // 1 is still in use, so the next free one is 2.
    EXPECT_EQ(timer.AddTimeTask(nullptr, 1000), 2);
}

TEST_F(TaskTimerTest, FreedIdIsHandedOutAgainOnlyAfterTheWrap) {
    const int a = timer.AddFrameTask(nullptr, 1);
    timer.Update();
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, a));
    // The counter moves on even though id 1 is free again, so a stale id does not soon name a new
    // task.
    EXPECT_EQ(timer.AddFrameTask(nullptr, 1), a + 1);
    TaskTimerTestAccess::SetLastTid(timer, 2147483646);
    EXPECT_EQ(timer.AddFrameTask(nullptr, 1), 0);
    EXPECT_EQ(timer.AddFrameTask(nullptr, 1), a);
}

TEST_F(TaskTimerTest, GetTimeStrPadsToTwoDigits) {
    // Two digits is a minimum width; 123 comes out whole.
    const std::pair<int, const char*> cases[] = {{0, "00"},  {7, "07"},  {9, "09"},
                                                 {10, "10"}, {12, "12"}, {123, "123"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(TaskTimer::GetTimeStr(value), text) << value;
    }
}

// Each run moves the due time on by one period from the old due time, not from now. At 3500 ms the
// task is due for 1000, 2000 and 3000, and three ticks clear them one by one. The next run keeps
// to the original beat at 4000 ms, not 4500.
TEST_F(TaskTimerTest, LateTaskCatchesUpOnePeriodPerTick) {
    int runs = 0;
    timer.AddTimeTask([&](int) { ++runs; }, 1000, PETimeUnit::Millisecond, 0);
    clock.AdvanceMs(3500); // three periods due at once
    const int expected[] = {1, 2, 3, 3, 3};
    for (const int e : expected) {
        timer.Update();
        EXPECT_EQ(runs, e);
    }
    AdvanceAndTick(500); // 4 s
    EXPECT_EQ(runs, 4);
}

TEST_F(TaskTimerTest, TimeUnitsConvertDelayToMilliseconds) {
    struct Case {
        PETimeUnit unit;
        double dueMs; // of a delay of 1.5
    };
    const Case cases[] = {{PETimeUnit::Millisecond, 1.5},
                          {PETimeUnit::Second, 1500},
                          {PETimeUnit::Minute, 90000},
                          {PETimeUnit::Hour, 5400000},
                          {PETimeUnit::Day, 129600000}};
    // The clock is shared by all cases and keeps its advance, which does no harm because each
    // delay counts from the moment of adding or replacing.
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "unit " << static_cast<int>(c.unit) << (replace ? " replace" : " add"));
            TaskTimer t;
            std::vector<std::string> lines;
            t.SetLog([&](const std::string& line) { lines.push_back(line); });
            int runs = 0;
            if (replace) {
                const int id = t.AddTimeTask(nullptr, 1);
                EXPECT_TRUE(t.ReplaceTimeTask(
                    id, [&](int) { ++runs; }, 1.5f, c.unit));
            } else {
                t.AddTimeTask([&](int) { ++runs; }, 1.5, c.unit);
            }
            // Stops a quarter of a millisecond short, so a wrong factor shows up as a run that is
            // too early or missing.
            clock.AdvanceMs(c.dueMs - 0.25);
            t.Update();
            EXPECT_EQ(runs, 0);
            clock.AdvanceMs(0.25);
            t.Update();
            EXPECT_EQ(runs, 1);
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(TaskTimerTest, UnknownTimeUnitIsLoggedAndTakenAsMilliseconds) {
    const auto bogus = static_cast<PETimeUnit>(9);
    int runs = 0;
    // The count of 0 keeps the task alive after its first run, so that its id can still be
    // replaced below.
    const int id = timer.AddTimeTask([&](int) { ++runs; }, 500, bogus, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Add Task TimeUnit Type Error..."}));
    AdvanceAndTick(499);
    EXPECT_EQ(runs, 0);
    AdvanceAndTick(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timer.ReplaceTimeTask(
        id, [&](int) { ++runs; }, 200, bogus));
    EXPECT_EQ(log.back(), "Replace Task TimeUnit Type Error...");
    // The replacement was made at 500 ms, so it is due at 700 ms; the old task would have come
    // only at 1000 ms.
    AdvanceAndTick(200);
    EXPECT_EQ(runs, 2);
}

// With a handle set, Update passes on the callback and the id and leaves the call to the host. The
// task still counts as run, so its count goes down and its id is freed whether or not the host
// calls it.
TEST_F(TaskTimerTest, HandleReceivesDueTasksInsteadOfCallingThem) {
    std::vector<std::pair<TaskCallback, int>> handed;
    timer.SetHandle([&](const TaskCallback& cb, int tid) { handed.emplace_back(cb, tid); });
    int runs = 0;
    const int a = timer.AddTimeTask([&](int) { ++runs; }, 10);
    const int b = timer.AddFrameTask(nullptr, 1);
    AdvanceAndTick(10);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].second, a);
    EXPECT_EQ(handed[1].second, b);
    EXPECT_FALSE(handed[1].first); // a task without callback is still handed over
    // The handed copy still works after its task has completed, so a host may run it later.
    handed[0].first(handed[0].second);
    EXPECT_EQ(runs, 1);

    // An exception from the handle is caught and logged like one from a callback.
    timer.SetHandle([](const TaskCallback&, int) { throw std::runtime_error("host refused"); });
    timer.AddFrameTask([&](int) { ++runs; }, 1);
    timer.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"host refused"}));
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
}

TEST_F(TaskTimerTest, TaskWithoutCallbackCompletes) {
    const int id = timer.AddTimeTask(nullptr, 10, PETimeUnit::Millisecond, 2);
    RunFor(20, 10);
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
    EXPECT_TRUE(log.empty());
}

// Tasks 0 and 2 have a count of 1 and leave the list during the first tick, while 1 and 3 stay for
// a second run. If a removal made the walk skip the next entry, 1 or 3 would be absent from the
// first tick.
TEST_F(TaskTimerTest, DueTasksRunInOrderOfAddingAndEachRemovalKeepsTheWalkGoing) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        timer.AddTimeTask([&order, i](int) { order.push_back(i); }, 10, PETimeUnit::Millisecond,
                          i % 2 == 0 ? 1 : 2);
    }
    AdvanceAndTick(10);
    AdvanceAndTick(10);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 1, 3}));
}

// The deletions are requested while the new tasks are still pending, and the same tick carries
// them out before the next one could take the tasks up. Having a delay of 0, both would otherwise
// run on the second Update.
TEST_F(TaskTimerTest, TaskAddedAndDeletedInsideATickIsRemovedFromThePendingList) {
    int inner = 0;
    int innerId = -1;
    timer.AddFrameTask(
        [&](int) {
            innerId = timer.AddTimeTask([&](int) { ++inner; }, 0);
            timer.DeleteTimeTask(innerId);
            const int frame = timer.AddFrameTask([&](int) { ++inner; }, 0);
            timer.DeleteFrameTask(frame);
        },
        1);
    timer.Update();
    AdvanceAndTick(100);
    AdvanceAndTick(100);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
}

TEST_F(TaskTimerTest, TaskReplacedFromItsOwnCallbackStartsAfreshAsTheNewTask) {
    struct Case {
        const char* name;
        int newCount;
        std::vector<std::string> runs; // over five ticks 100 ms apart
    };
    // The replacement happens in the run at 100 ms, the old task's last. Ending that run must
    // neither remove the new task nor use up its count, so "second" comes at 200 ms, and for the
    // endless task at 300, 400 and 500 ms too.
    const Case cases[] = {
        {"once", 1, {"first", "first still alive", "second"}},
        {"endless", 0, {"first", "first still alive", "second", "second", "second", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timer.Reset();
        std::vector<std::string> runs;
        timer.AddTimeTask(
            [&](int tid) {
                runs.push_back("first");
                EXPECT_TRUE(timer.ReplaceTimeTask(
                    tid, [&](int) { runs.push_back("second"); }, 100, PETimeUnit::Millisecond, c.newCount));
                runs.push_back("first still alive"); // the running callback was not freed
            },
            100, PETimeUnit::Millisecond, 1);
        RunFor(500, 100);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(TaskTimerTest, FrameTaskReplacedFromItsOwnCallbackRunsAsTheNewTask) {
    std::vector<int> frames;
    int frame = 0;
    timer.AddFrameTask(
        [&](int tid) {
            // Negative frames mark runs of the old task, positive ones those of the new.
            frames.push_back(-frame);
            timer.ReplaceFrameTask(
                tid, [&](int) { frames.push_back(frame); }, 2);
        },
        1);
    for (frame = 1; frame <= 5; ++frame) {
        timer.Update();
    }
    // Replaced in frame 1 with a delay of 2, the task runs next in frame 3 and then frees its id.
    EXPECT_EQ(frames, (std::vector<int>{-1, 3}));
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
}

// Reset empties the lists while Update is still walking them. The second time task and the frame
// task are due in the same tick, yet neither may run, now or later.
TEST_F(TaskTimerTest, ResetFromInsideACallbackEndsTheWalk) {
    int later = 0;
    timer.AddTimeTask([&](int) { timer.Reset(); }, 10);
    timer.AddTimeTask([&](int) { ++later; }, 10);
    timer.AddFrameTask([&](int) { ++later; }, 1);
    AdvanceAndTick(10);
    AdvanceAndTick(10);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
    // Reset also starts the ids again from 1.
    EXPECT_EQ(timer.AddTimeTask(nullptr, 1), 1);
}

TEST_F(TaskTimerTest, ResetForgetsTasksIdsLogAndStaleDeletions) {
    int oldRuns = 0;
    int newRuns = 0;
    const int old = timer.AddTimeTask([&](int) { ++oldRuns; }, 10, PETimeUnit::Millisecond, 0);
    timer.AddFrameTask([&](int) { ++oldRuns; }, 1, 0);
    AdvanceAndTick(10);
    // One run of each task, so both are in the active list when the next two are added as pending.
    EXPECT_EQ(oldRuns, 2);
    // Still pending at the reset:
    timer.AddTimeTask([&](int) { ++oldRuns; }, 10);
    timer.AddFrameTask([&](int) { ++oldRuns; }, 1);
    // No tick follows before the reset, so this request is still waiting when Reset is called.
    timer.DeleteTimeTask(old);
    timer.Reset();
    EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);

    const int fresh = timer.AddTimeTask([&](int) { ++newRuns; }, 50);
    EXPECT_EQ(fresh, old); // ids start again, so the stale deletion would have hit this task
    // An unknown unit would normally write a message to the log.
    timer.AddTimeTask(nullptr, 10, static_cast<PETimeUnit>(-1));
    EXPECT_TRUE(log.empty()); // the log was cleared
    RunFor(100, 10);
    EXPECT_EQ(oldRuns, 2);
    EXPECT_EQ(newRuns, 1);
}

TEST_F(TaskTimerTest, MillisecondsTimeIsTheLastClockReading) {
    // GetUTCMilliseconds reads the clock at once, even before the first tick, while
    // GetMillisecondsTime gives the value stored by the last Update.
    EXPECT_DOUBLE_EQ(timer.GetUTCMilliseconds(), clock.UtcMilliseconds());
    timer.Update();
    const double first = timer.GetMillisecondsTime();
    EXPECT_DOUBLE_EQ(first, clock.UtcMilliseconds());
    clock.AdvanceMs(12.5);
    EXPECT_DOUBLE_EQ(timer.GetMillisecondsTime(), first); // not read until the next tick
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.GetMillisecondsTime(), first + 12.5);
    EXPECT_DOUBLE_EQ(first, static_cast<double>(DateTime::FromCivil(2026, 5, 1, 8, 0, 0).ms));
}

// Needs no fixture, since each case installs a clock of its own with its own offset from UTC.
TEST(TaskTimerCalendar, DescribesLocalNowOfTheWallClock) {
    struct Case {
        DateTime utc;
        // Added to UTC to get local time, so it is positive to the east and negative to the west.
        int64_t offsetMs;
        // Days of the week count from 0 for Sunday, which makes Wednesday 3 and Thursday 4.
        int year, month, day, dayOfWeek;
        const char* time;
    };
    // The second case crosses a year: an hour west of midnight on 1 January is still 23:00 on 31
    // December. The third keeps a leap day and needs leading zeros in the time.
    const Case cases[] = {
        // 23:30:05 UTC on Saturday is 01:30:05 on Sunday two hours east.
        {DateTime::FromCivil(2026, 3, 14, 23, 30, 5), 2 * 3600000, 2026, 3, 15, 0, "01:30:05"},
        {DateTime::FromCivil(2026, 1, 1, 0, 0, 0), -3600000, 2025, 12, 31, 3, "23:00:00"},
        {DateTime::FromCivil(2024, 2, 29, 9, 7, 59), 0, 2024, 2, 29, 4, "09:07:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ManualWallClock clock(c.utc, c.offsetMs);
        Engine::Clock::SetSource(&clock);
        TaskTimer t;
        EXPECT_EQ(t.GetYear(), c.year);
        EXPECT_EQ(t.GetMonth(), c.month);
        EXPECT_EQ(t.GetDay(), c.day);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.GetLocalTimeStr(), c.time);
        // The local clock ends with this iteration, so the global source must let go of it first.
        Engine::Clock::SetSource(nullptr);
    }
}

} // namespace
} // namespace Zarn::Uti
