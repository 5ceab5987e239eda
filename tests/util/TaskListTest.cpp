/*
 * Checks that TaskList::ExecuteTaskLst runs a shared list of actions one after another with a wait
 * before each, on either the real or the game clock. A test fills the list, starts the run, then
 * steps world_ so that the timers held by TimerManager can fire. Actions leave the caller's own
 * list as the run proceeds, so the tests read that list afterwards to see what is left. Waits are
 * given as one interval for the whole run or as a list of intervals, which the parameterised suite
 * covers.
 */
#include "TimerTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/TaskList.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::Time;
using ThirdPart::Utility::TaskActions;
using ThirdPart::Utility::TaskList;
using ThirdPart::Utility::TimerManager;

namespace {

constexpr float kDt = 1.f / 60.f;

class TaskListTest : public TimerTest::WorldTest {
protected:
    // n actions that write down the real clock when they run.
    std::shared_ptr<TaskActions> Recorders(int n, std::vector<float>& at) {
        auto actions = std::make_shared<TaskActions>();
        for (int i = 0; i < n; ++i) {
            // The closure holds `at` by reference, so the vector must outlive the run.
            actions->push_back([&at] { at.push_back(Time::realtime()); });
        }
        return actions;
    }

    // Each action ran on the first frame after its wait, counted from the one before it.
    static void ExpectWaits(const std::vector<float>& at, float start, const std::vector<float>& waits) {
        // A size mismatch ends this helper only, and it guards the indexing of `waits` below.
        ASSERT_EQ(at.size(), waits.size());
        float previous = start;
        for (size_t i = 0; i < at.size(); ++i) {
            SCOPED_TRACE(i);
            const float gap = at[i] - previous;
            // The gap must exceed the wait, but by no more than one frame. A wait of 0.16 s is 9.6
            // frames, so the action runs on the tenth, after about 0.1667 s. The 1e-5 absorbs
            // float rounding.
            EXPECT_GT(gap, waits[i]);
            EXPECT_LE(gap - kDt, waits[i] + 1e-5f);
            // Measuring from the actual run keeps one action's overrun out of the next check.
            previous = at[i];
        }
    }
};

TEST_F(TaskListTest, FixedIntervalRunsEachActionAfterItsWaitOnTheRealClock) {
    Time::SetTimeScale(0.f); // the real clock runs on regardless
    std::vector<float> at;
    auto actions = Recorders(3, at);
    const float start = Time::realtime();
    TaskList::ExecuteTaskLst(0.16f, actions, true);
    ASSERT_EQ(TimerManager::ActiveTimerLst().size(), 1u);
    EXPECT_EQ(TimerManager::ActiveTimerLst()[0]->gameObject()->name(), "ThirdPart.Utility.TaskList_3");
    // Starting a run takes nothing off the list yet.
    EXPECT_EQ(actions->size(), 3u);
    world_->RunFor(1.f);
    ExpectWaits(at, start, {0.16f, 0.16f, 0.16f});
    // The tolerance grows by a frame per action because each wait starts only when the previous
    // action has run, so the overruns add up.
    EXPECT_NEAR(at[0], 0.16f, 2 * kDt);
    EXPECT_NEAR(at[1], 0.32f, 3 * kDt);
    EXPECT_NEAR(at[2], 0.48f, 4 * kDt);
    EXPECT_TRUE(actions->empty());
    // Every step's timer went back to the pool.
    EXPECT_TRUE(TimerManager::ActiveTimerLst().empty());
    const Engine::Transform& root = TimerManager::TimerParent()->transform();
    // Three steps leave at most two timer objects behind, so a later step reuses an earlier timer.
    EXPECT_LE(root.childCount(), 2);
    for (int i = 0; i < root.childCount(); ++i) {
        EXPECT_FALSE(root.GetChild(i)->gameObject()->activeSelf());
    }
}

struct WaitCase {
    const char* label;
    std::vector<float> intervals;
    int actions;
    std::vector<float> expectedWaits; // empty: nothing runs
};

class TaskListWaitsTest : public TaskListTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TaskListWaitsTest, WaitsAreAlignedToTheEnd) {
    const WaitCase& c = GetParam();
    std::vector<float> at;
    auto actions = Recorders(c.actions, at);
    const std::vector<float> intervals = c.intervals;
    const float start = Time::realtime();
    TaskList::ExecuteTaskLst(intervals, actions, true);
    // Longer than the slowest case, whose waits add up to 1.2 s.
    world_->RunFor(3.f);
    ExpectWaits(at, start, c.expectedWaits);
    // Actions that never ran stay in the list: with no intervals, all three remain.
    EXPECT_EQ(actions->size(), static_cast<size_t>(c.actions) - c.expectedWaits.size());
}

// The last interval belongs to the last action. With {0.3, 0.1} and four actions the first
// interval is repeated for the extra ones, giving 0.3, 0.3, 0.3, 0.1. With four intervals and two
// actions the leading two are dropped, leaving 0.1 and 0.2.
INSTANTIATE_TEST_SUITE_P(
    Lists, TaskListWaitsTest,
    ::testing::Values(WaitCase{"TwoWaitsThreeActions", {0.5f, 0.2f}, 3, {0.5f, 0.5f, 0.2f}},
                      WaitCase{"AsManyWaitsAsActions", {0.1f, 0.3f, 0.2f}, 3, {0.1f, 0.3f, 0.2f}},
                      WaitCase{"FewerWaits", {0.3f, 0.1f}, 4, {0.3f, 0.3f, 0.3f, 0.1f}},
                      WaitCase{"MoreWaits", {0.9f, 0.4f, 0.1f, 0.2f}, 2, {0.1f, 0.2f}},
                      WaitCase{"NoWaits", {}, 3, {}}),
    [](const ::testing::TestParamInfo<WaitCase>& p) { return std::string(p.param.label); });

TEST_F(TaskListTest, GameClockStandsStillWhilePaused) {
    std::vector<float> at;
    auto actions = Recorders(2, at);
    Time::SetTimeScale(0.f);
    // Passing false selects the game clock. At time scale 0 it stands still, so a second of frames
    // brings the first wait no nearer its end.
    TaskList::ExecuteTaskLst(0.1f, actions, false);
    world_->RunFor(1.f);
    EXPECT_TRUE(at.empty());
    Time::SetTimeScale(1.f);
    world_->RunFor(0.5f);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(TaskListTest, ActionAddedWhileRunningRunsInItsTurn) {
    std::vector<std::string> ran;
    auto actions = std::make_shared<TaskActions>();
    // The action keeps its own shared_ptr to the list that contains it, and this cycle lasts until
    // the action is taken off the list.
    actions->push_back([&, actions] {
        ran.push_back("a");
        actions->push_back([&] { ran.push_back("late"); });
    });
    actions->push_back({}); // an empty slot is skipped
    actions->push_back([&] { ran.push_back("b"); });
    TaskList::ExecuteTaskLst(0.05f, actions, true);
    world_->RunFor(1.f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_TRUE(actions->empty());
}

TEST_F(TaskListTest, ARunThatFindsTheListEmptyStops) {
    std::vector<float> at;
    auto actions = Recorders(3, at);
    TaskList::ExecuteTaskLst(0.1f, actions, true);
    // Past the first wait of 0.1 s but short of the second, so a timer is still pending when the
    // list is cleared.
    world_->RunFor(0.15f);
    ASSERT_EQ(at.size(), 1u);
    actions->clear();
    world_->RunFor(1.f);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_TRUE(TimerManager::ActiveTimerLst().empty());
    TaskList::ExecuteTaskLst(0.1f, nullptr, true); // nothing to run
    EXPECT_TRUE(TimerManager::ActiveTimerLst().empty());
}

} // namespace
