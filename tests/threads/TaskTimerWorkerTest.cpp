// The scheduler's background tick: a worker thread that is stopped and joined, never detached.
#include "util/TaskTimer.h"

#include "tests/threads/TaskTimerTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Zarn::Uti {
namespace {

// Counts calls and lets the test wait for a number of them (generous limit: liveness only).
class Counter {
public:
    void Hit() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
        }
        changed_.notify_all();
    }
    bool WaitFor(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ >= n; });
    }
    int Value() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

TEST(TaskTimerWorker, TicksOnItsOwnThread) {
    Counter runs;
    std::atomic<bool> onTestThread{false};
    const auto testThread = std::this_thread::get_id();
    TaskTimer timer(2);
    EXPECT_TRUE(TaskTimerTestAccess::HasWorker(timer));
    const int id = timer.AddFrameTask(
        [&](int) {
            onTestThread = onTestThread || std::this_thread::get_id() == testThread;
            runs.Hit();
        },
        1, 3);
    timer.AddTimeTask([&](int) { runs.Hit(); }, 1);
    ASSERT_TRUE(runs.WaitFor(4));
    EXPECT_FALSE(onTestThread.load());
    // The last run's id is freed at the end of its tick.
    for (int i = 0; i < 3000 && TaskTimerTestAccess::IdInUse(timer, id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(TaskTimerTestAccess::IdInUse(timer, id));
    EXPECT_EQ(runs.Value(), 4);
}

TEST(TaskTimerWorker, ResetStopsAndJoinsTheWorker) {
    Counter runs;
    TaskTimer timer(1);
    timer.AddFrameTask([&](int) { runs.Hit(); }, 1, 0);
    ASSERT_TRUE(runs.WaitFor(2));
    timer.Reset();
    EXPECT_FALSE(TaskTimerTestAccess::HasWorker(timer));
    const int before = runs.Value();
    // From now on only the owner ticks.
    timer.AddFrameTask([&](int) { runs.Hit(); }, 1);
    timer.Update();
    EXPECT_EQ(runs.Value(), before + 1);
}

TEST(TaskTimerWorker, DestructionJoinsTheWorker) {
    auto runs = std::make_shared<std::atomic<int>>(0);
    {
        TaskTimer timer(1);
        timer.AddFrameTask([runs](int) { runs->fetch_add(1); }, 1, 0);
        while (runs->load() < 3) {
            std::this_thread::yield();
        }
    }
    // Joined: no tick can follow the destructor.
    const int after = runs->load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs->load(), after);
    EXPECT_EQ(runs.use_count(), 1); // the task and its captures are gone
}

TEST(TaskTimerWorker, TaskOnTheWorkerMayResetTheScheduler) {
    Counter runs;
    {
        TaskTimer timer(1);
        timer.AddFrameTask(
            [&](int) {
                timer.Reset(); // on the worker: it cannot join itself, so it ends after this tick
                runs.Hit();
            },
            1, 0);
        ASSERT_TRUE(runs.WaitFor(1));
        EXPECT_EQ(TaskTimerTestAccess::IdsInUse(timer), 0u);
    } // the destructor joins the finished worker
    EXPECT_EQ(runs.Value(), 1);
}

TEST(TaskTimerWorker, LogAndHandleMayBeSetWhileTheWorkerTicks) {
    Counter logged;
    TaskTimer timer(1);
    timer.AddFrameTask([](int) { throw std::runtime_error("task failed"); }, 1, 0);
    for (int i = 0; i < 200; ++i) {
        timer.SetLog([&](const std::string& line) {
            if (line == "task failed") {
                logged.Hit();
            }
        });
        if (i % 2 == 0) {
            timer.SetHandle([](const TaskCallback& cb, int tid) { cb(tid); });
        } else {
            timer.SetHandle(nullptr);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_TRUE(logged.WaitFor(1));
    timer.Reset(); // joins before the counters go out of scope
    EXPECT_GT(logged.Value(), 0);
}

} // namespace
} // namespace Zarn::Uti
