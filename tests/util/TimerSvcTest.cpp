/*
 * Checks TimerSvc, a component that owns a TaskTimer and ticks it once per world frame. InitSvc
 * must come first: it creates the scheduler and makes the component the one returned by
 * TimerSvc::Instance(). The tests move a manual wall clock and step the world, then look at the
 * runs, the engine log and the instance.
 */
#include "util/TimerSvc.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Zarn::Uti {
namespace {

class TimerSvcTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Engine::Clock::SetSource(&clock);
        svc = world.CreateObject("TimerSvc")->AddComponent<TimerSvc>();
        svc->InitSvc();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the world goes away later, with no
        // clock source set.
        Engine::Clock::SetSource(nullptr);
        Engine::Log::SetQuiet(false);
    }
    // One frame after moving the wall clock by `ms`.
    void Frame(double ms) {
        // The clock moves before the step, so the tick in this frame already sees the new time.
        clock.AdvanceMs(ms);
        world.Step();
    }

    Engine::ManualWallClock clock{Engine::DateTime::FromCivil(2026, 7, 1, 12, 0, 0)};
    Engine::World world;
    // Points to the component that InitSvc was called on, and is not deleted by the fixture.
    TimerSvc* svc = nullptr;
};

TEST_F(TimerSvcTest, InitSvcMakesTheInstanceAndItsScheduler) {
    EXPECT_EQ(TimerSvc::Instance(), svc);
    ASSERT_NE(svc->pt(), nullptr);
}

TEST_F(TimerSvcTest, EachFrameTicksTheScheduler) {
    std::vector<int64_t> frames;
    svc->pt()->AddFrameTask([&](int) { frames.push_back(world.frameCount()); }, 1, 2);
    // The frame count has already gone up when the task runs, so a delay of 1 gives the next
    // frame's number. The count of 2 leaves the last two of the four steps without a run.
    const int64_t first = world.frameCount() + 1;
    for (int i = 0; i < 4; ++i) {
        world.Step();
    }
    EXPECT_EQ(frames, (std::vector<int64_t>{first, first + 1}));
}

TEST_F(TimerSvcTest, TimeTasksRunByTheWallClockAndCanBeDeleted) {
    std::vector<double> runs;
    const double start = clock.UtcMilliseconds();
    const int id = svc->AddTimeTask([&](int) { runs.push_back(clock.UtcMilliseconds() - start); }, 2,
                                    PETimeUnit::Second, 0);
    for (int i = 0; i < 50; ++i) {
        Frame(100); // 5 s
    }
    EXPECT_EQ(runs, (std::vector<double>{2000, 4000}));
    EXPECT_DOUBLE_EQ(svc->GetNowTime(), clock.UtcMilliseconds());
    // Deleted at 5 s, between the runs due at 4 and 6 s, so not even one more run follows.
    svc->DelTask(id);
    for (int i = 0; i < 50; ++i) {
        Frame(100);
    }
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(TimerSvcTest, SchedulerFaultsGoToTheEngineLog) {
    Engine::LogCapture capture;
    svc->AddTimeTask([](int) { throw std::runtime_error("task broke"); }, 10);
    // The unknown unit is reported by the call itself, whereas the exception above waits for the
    // frame that runs the task.
    svc->AddTimeTask(nullptr, 10, static_cast<PETimeUnit>(5));
    Frame(10);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "task broke"), 1);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "Add Task TimeUnit Type Error..."), 1);
}

TEST_F(TimerSvcTest, InstanceIsClearedWhenTheServiceIsDestroyed) {
    world.Destroy(svc->gameObject());
    world.Step();
    EXPECT_EQ(TimerSvc::Instance(), nullptr);
}

TEST_F(TimerSvcTest, UseBeforeInitSvcIsLoggedAndSchedulesNothing) {
    Engine::LogCapture capture;
    auto* early = world.CreateObject("Early")->AddComponent<TimerSvc>();
    EXPECT_EQ(early->pt(), nullptr);
    // Without a scheduler the call returns -1 in place of an id.
    EXPECT_EQ(early->AddTimeTask([](int) {}, 1), -1);
    early->DelTask(1);
    world.Step();
    // The count covers the whole test: reading pt(), the add, the delete and the frame log two
    // errors between them.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "InitSvc has not been called"), 2);
    EXPECT_EQ(TimerSvc::Instance(), svc); // still the one that was initialised
}

} // namespace
} // namespace Zarn::Uti
