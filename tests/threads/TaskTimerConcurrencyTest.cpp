// Several threads add and delete tasks while another thread ticks the scheduler.
#include "util/TaskTimer.h"

#include "engine/Clock.h"
#include "engine/Random.h"
#include "tests/threads/TaskTimerTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace Zarn::Uti {
namespace {

// A wall clock that one thread may move while others read it.
class AtomicWallClock final : public Engine::IWallClock {
public:
    explicit AtomicWallClock(double startMs) : ms_(startMs) {}
    double UtcMilliseconds() override { return ms_.load(); }
    int64_t LocalOffsetMs(double) override { return 0; }
    void AdvanceMs(double ms) { ms_.fetch_add(ms); }

private:
    std::atomic<double> ms_;
};

// What one added task did. Written by its producer before the task can run, or by its callback
// on the ticking thread; read by the test after every thread has ended.
struct Slot {
    bool frame = false;
    int count = 0;        // runs asked for; 0 = until deleted
    bool deleted = false; // a deletion was requested (by its producer)
    std::atomic<int> id{-1};
    std::atomic<int> runs{0};
    std::atomic<int> seenTid{-1}; // the id its callback was first called with
    std::atomic<int> tidChanged{0};
    std::atomic<int> lastTick{-1};
    std::atomic<int> sameTick{0}; // runs that fell in a tick it had already run in
};

constexpr int kProducers = 4;
constexpr int kTasksPerProducer = 1500;

class TaskTimerConcurrency : public ::testing::Test {
protected:
    void SetUp() override { Engine::Clock::SetSource(&clock); }
    void TearDown() override { Engine::Clock::SetSource(nullptr); }

    // A frame task that counts ticks. It is the first frame task, so within one tick every time
    // task sees the same count and every other frame task the count plus one.
    void StartTickCounter(TaskTimer& timer) {
        tickCounterId = timer.AddFrameTask([this](int) { ticks.fetch_add(1); }, 1, 0);
    }

    TaskCallback MakeCallback(Slot& slot) {
        return [this, &slot](int tid) {
            const int tick = ticks.load();
            if (slot.lastTick.exchange(tick) == tick) {
                slot.sameTick.fetch_add(1);
            }
            // The id may not be stored yet when the task first runs: compare at the end.
            int expected = -1;
            if (!slot.seenTid.compare_exchange_strong(expected, tid) && expected != tid) {
                slot.tidChanged.fetch_add(1);
            }
            slot.runs.fetch_add(1);
        };
    }

    // Adds and deletes tasks of every kind; a third of the finite ones and every endless one
    // are deleted, some at once, some after later additions (possibly after they finished).
    void Produce(TaskTimer& timer, int producer) {
        Engine::Rng rng(0x5eed0000u + static_cast<uint64_t>(producer));
        std::vector<Slot*> deleteLater;
        for (int k = 0; k < kTasksPerProducer; ++k) {
            Slot& slot = slots[static_cast<size_t>(producer * kTasksPerProducer + k)];
            slot.frame = rng.Range(0, 2) == 1;
            slot.count = rng.Range(0, 5) == 0 ? 0 : rng.Range(1, 4);
            const int choice = rng.Range(0, 3);
            slot.deleted = slot.count == 0 || choice == 0;
            const int id = slot.frame ? timer.AddFrameTask(MakeCallback(slot), rng.Range(0, 4), slot.count)
                                      : timer.AddTimeTask(MakeCallback(slot), rng.Range(0, 5),
                                                          PETimeUnit::Millisecond, slot.count);
            slot.id.store(id);
            if (slot.deleted) {
                if (rng.Range(0, 2) == 0) {
                    slot.frame ? timer.DeleteFrameTask(id) : timer.DeleteTimeTask(id);
                } else {
                    deleteLater.push_back(&slot);
                }
            }
            if (deleteLater.size() > 20 || (k == kTasksPerProducer - 1)) {
                for (Slot* s : deleteLater) {
                    s->frame ? timer.DeleteFrameTask(s->id.load()) : timer.DeleteTimeTask(s->id.load());
                }
                deleteLater.clear();
            }
            if (k % 97 == 0) {
                timer.SetLog([](const std::string&) {}); // hooks may be set from any thread
                (void)timer.GetMillisecondsTime();
            }
        }
    }

    // Waits until `target` ids are in use; moves the clock meanwhile when asked.
    bool WaitForIds(TaskTimer& timer, size_t target, bool moveClock) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (TaskTimerTestAccess::IdsInUse(timer) != target) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (moveClock) {
                clock.AdvanceMs(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Runs the producers against `timer`, which some other thread ticks, and checks the books.
    void RunProducersAndCheck(TaskTimer& timer, bool moveClock) {
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p) {
            producers.emplace_back([this, &timer, p] { Produce(timer, p); });
        }
        for (auto& t : producers) {
            t.join();
        }
        ASSERT_TRUE(WaitForIds(timer, 1, moveClock))
            << "tasks left: " << TaskTimerTestAccess::IdsInUse(timer);
        timer.DeleteFrameTask(tickCounterId);
        ASSERT_TRUE(WaitForIds(timer, 0, moveClock));
    }

    void CheckBooks() {
        int lost = 0, overRun = 0, sameTick = 0, wrongTid = 0, deletedCount = 0, ran = 0;
        std::set<int> ids;
        for (const Slot& s : slots) {
            ids.insert(s.id.load());
            sameTick += s.sameTick.load();
            const bool hasRun = s.runs.load() > 0;
            ran += hasRun ? 1 : 0;
            wrongTid += s.tidChanged.load() + ((hasRun && s.seenTid.load() != s.id.load()) ? 1 : 0);
            if (s.deleted) {
                ++deletedCount;
                overRun += (s.count > 0 && s.runs.load() > s.count) ? 1 : 0;
            } else {
                lost += s.runs.load() != s.count ? 1 : 0;
            }
        }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(overRun, 0);
        EXPECT_EQ(sameTick, 0);
        EXPECT_EQ(wrongTid, 0);
        EXPECT_EQ(ids.size(), slots.size()); // no id was handed out twice
        EXPECT_GT(deletedCount, 0);
        EXPECT_GT(ran, 0);
        EXPECT_LT(deletedCount, static_cast<int>(slots.size()));
        EXPECT_GT(ticks.load(), 1);
    }

    AtomicWallClock clock{static_cast<double>(Engine::DateTime::FromCivil(2026, 6, 1).ms)};
    std::vector<Slot> slots = std::vector<Slot>(kProducers * kTasksPerProducer);
    std::atomic<int> ticks{0};
    int tickCounterId = -1;
};

TEST_F(TaskTimerConcurrency, ProducersAddAndDeleteWhileAnotherThreadTicks) {
    TaskTimer timer;
    StartTickCounter(timer);
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop.load()) {
            clock.AdvanceMs(1);
            timer.Update();
        }
    });
    RunProducersAndCheck(timer, false);
    stop.store(true);
    ticker.join();
    EXPECT_EQ(TaskTimerTestAccess::ActiveTimeTasks(timer), 0u);
    EXPECT_EQ(TaskTimerTestAccess::ActiveFrameTasks(timer), 0u);
    CheckBooks();
}

TEST_F(TaskTimerConcurrency, ProducersAddAndDeleteWhileTheWorkerTicks) {
    auto timer = std::make_unique<TaskTimer>(1);
    StartTickCounter(*timer);
    RunProducersAndCheck(*timer, true);
    timer.reset(); // joins the worker
    CheckBooks();
}

} // namespace
} // namespace Zarn::Uti
