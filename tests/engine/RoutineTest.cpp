/*
 * Checks when coroutines started on a component run, wait, resume and end, by stepping a World by
 * hand. The routines write frame numbers, times or stages through pointers into the test's locals,
 * and the test compares these after a known number of steps. A routine runs up to its first wait
 * inside StartCoroutine, and World steps carry it on from there. The locals therefore have to
 * outlive the routine, and several tests also check that no running routine is left behind.
 */
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Adds nothing to Component; it is there because a routine needs a host to start on and to end
// with.
struct Host : Component {};

// Leaves three entries if it runs to its end, so the length of the list tells how far a stopped
// routine came.
Routine Counter(std::vector<int64_t>* frames) {
    frames->push_back(Time::frameCount());
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
}

Routine WaitGame(float s, double* doneAt) {
    co_await WaitForSeconds{s};
    *doneAt = Time::timeAsDouble();
}

Routine WaitReal(float s, double* doneAt) {
    co_await WaitForSecondsRealtime{s};
    *doneAt = Time::realtimeAsDouble();
}

} // namespace

TEST(Routine, RunsAtOnceThenOncePerFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    // Brings the frame count to 1 before the start, which is why the first entry is 1.
    world.Step();
    std::vector<int64_t> frames;
    host->StartCoroutine(Counter(&frames));
    EXPECT_EQ(frames, (std::vector<int64_t>{1}));
    world.Step();
    world.Step();
    // The routine ends in frame 3, during the second step after its start; this further step must
    // add nothing.
    world.Step();
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST(Routine, GameTimeWaitStandsStillWhilePausedRealTimeDoesNot) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    double game = -1, real = -1;
    host->StartCoroutine(WaitGame(0.5f, &game));
    host->StartCoroutine(WaitReal(0.5f, &real));
    world.SetTimeScale(0.f);
    // Ten steps of 0.1 are one second of real time but no game time, so the real wait ends after
    // five of them and the other has not moved.
    world.StepFrames(10);
    EXPECT_EQ(game, -1);
    EXPECT_NEAR(real, 0.5, 1e-6);
    world.SetTimeScale(1.f);
    // Five steps bring the game time to 0.5; the sixth is to spare.
    world.StepFrames(6);
    EXPECT_NEAR(game, 0.5, 1e-6);
}

TEST(Routine, EndsWithItsHostAndCanBeStopped) {
    World world;
    GameObject* obj = world.CreateObject("host");
    auto* host = obj->AddComponent<Host>();
    std::vector<int64_t> frames;
    host->StartCoroutine(Counter(&frames));
    obj->SetActive(false); // deactivation ends routines
    world.StepFrames(3);
    EXPECT_EQ(frames.size(), 1u);

    // Activating the object again does not revive the old routine: the one entry counted below is
    // written by the new routine's start.
    obj->SetActive(true);
    frames.clear();
    RoutineHandle h = host->StartCoroutine(Counter(&frames));
    host->StopCoroutine(h);
    world.StepFrames(3);
    EXPECT_EQ(frames.size(), 1u);

    frames.clear();
    host->StartCoroutine(Counter(&frames));
    world.Destroy(obj); // the host lives to the end of this frame, so one more step runs
    world.StepFrames(3);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST(Routine, InactiveHostCannotStart) {
    World world;
    GameObject* obj = world.CreateObject("host");
    auto* host = obj->AddComponent<Host>();
    obj->SetActive(false);
    // Quiet does not keep the warning from the capture, which still counts it below.
    Engine::Log::SetQuiet(true);
    LogCapture cap;
    std::vector<int64_t> frames;
    EXPECT_FALSE(host->StartCoroutine(Counter(&frames)));
    Engine::Log::SetQuiet(false);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(cap.Count(LogLevel::Warning, "inactive"), 1);
}

TEST(Routine, WaitUntilAndEndOfFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    bool flag = false;
    int stage = 0;
    // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
    // coroutine's own frame, while captures stay in the closure and would dangle if that went
    // first.
    auto body = [](bool* f, int* st) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *st = 1;
        co_await WaitForEndOfFrame{};
        *st = 2;
    };
    host->StartCoroutine(body(&flag, &stage));
    world.StepFrames(3);
    EXPECT_EQ(stage, 0);
    flag = true;
    world.Step(); // predicate true in the routine step; end-of-frame wait resumes the same frame
    EXPECT_EQ(stage, 2);
}

TEST(Routine, StoppingItselfFromInsideIsSafe) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int after = 0;
    auto body = [](Host* h, int* a) -> Routine {
        co_await NextFrame{};
        // The routine is running while it is stopped, and a coroutine may not be destroyed until
        // it is suspended. It therefore goes on to the next await and ends there, before the
        // increment.
        h->StopAllCoroutines();
        co_await NextFrame{};
        ++*a;
    };
    host->StartCoroutine(body(host, &after));
    world.StepFrames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST(Routine, WaitUntilBuiltBeforeTheAwaitKeepsItsCapturesAlive) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    auto flag = std::make_shared<int>(0);
    int seen = 0;
    auto body = [](std::shared_ptr<int> f, int* out) -> Routine {
        // A named object, so the co_await works from an lvalue and the predicate holds its own
        // share of f beside the parameter.
        WaitUntil ready{[f] { return *f > 0; }};
        co_await ready;
        *out = *f;
    };
    host->StartCoroutine(body(flag, &seen));
    world.Step();
    *flag = 3;
    world.StepFrames(2);
    EXPECT_EQ(seen, 3);
    // Back to the test's own pointer. A leaked copy would leave the count higher, and releasing
    // one twice would spoil it.
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copies are released exactly once";
}

namespace {

// A plain-data operation like AssetHandle: done when the flag it points at is set.
struct FakeOperation {
    const bool* done = nullptr;
    // A null pointer reads as done, which is what lets the empty operation pass without a wait.
    bool IsDone() const { return done == nullptr || *done; }
};
static_assert(AsyncWaitable<FakeOperation>);

} // namespace

TEST(Routine, AwaitingAnOperationWaitsUntilItIsDone) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    bool done = false;
    std::vector<int64_t> resumed;
    auto body = [](const bool* d, std::vector<int64_t>* out) -> Routine {
        const FakeOperation op{d};
        co_await op; // an lvalue
        out->push_back(Time::frameCount());
        co_await FakeOperation{d}; // a temporary, already done: no frame passes
        co_await FakeOperation{};  // an empty operation reads as done
        out->push_back(Time::frameCount());
    };
    world.Step();
    host->StartCoroutine(body(&done, &resumed));
    world.StepFrames(3);
    EXPECT_TRUE(resumed.empty());
    done = true;
    const int64_t frame = world.frameCount();
    world.Step();
    // Both entries carry the same number because awaiting something already done does not give up
    // the frame.
    EXPECT_EQ(resumed, (std::vector<int64_t>{frame + 1, frame + 1}));
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
}
