// Steady-state frames must not touch the heap: operator new and the C allocator are counted.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "tests/support/AllocationCounter.h"
#include "util/IReusable.h"
#include "util/ObjectPool.h"
#include "util/RecycleObj.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Transform;
using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

// A pooled object that counts its notifications.
class Spark final : public Engine::Component, public ThirdPart::Utility::IReusable {
public:
    void OnSpawn() override { ++spawns; }
    void OnUnSpawn() override { ++unspawns; }
    int spawns = 0;
    int unspawns = 0;
};

// Each frame gives back what it spawned the frame before and spawns as many again.
class Spawner final : public Engine::Component {
public:
    explicit Spawner(Transform* where) : where_(where) {}
    void Update() override {
        for (GameObject*& obj : out_) {
            ObjectPool::Recycle(obj);
            obj = ObjectPool::Spawn("Spark", where_);
        }
    }
    void Fill(int n) { out_.assign(static_cast<size_t>(n), nullptr); }

private:
    Transform* where_;
    std::vector<GameObject*> out_;
};

// One-shot delays asked for every few frames: ended timers must be reused, not remade.
class QuickUser final : public Engine::Component {
public:
    void Update() override {
        if (++frame_ % 5 == 0) {
            TimerManager::QuickTimer(0.05f, [this] { ++fired; });
        }
    }
    int fired = 0;

private:
    int frame_ = 0;
};

// Short tweens and long-named timers started again and again: the drivers of finished tweens and
// the names of ended timers are reused.
class Restarter final : public Engine::Component {
public:
    void Update() override {
        if (++frame_ % 7 == 0) {
            Engine::Tweens::DoLocalMove(transform(), {1.f, 0.f, 0.f}, 0.05f).OnComplete([this] {
                ++tweened;
            });
            TimerManager::CreateTimer("Bulaimeiyuedui(Clone)_Action")->StartTiming(0.03f, false, [this] {
                ++timed;
            });
        }
    }
    int tweened = 0;
    int timed = 0;

private:
    int frame_ = 0;
};

TEST(FrameAllocation, CounterSeesCppAndCAllocations) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    TestSupport::AllocationScope scope;
    auto* v = new std::vector<int>(100);
    EXPECT_EQ(scope.Allocations(), 2);
    delete v;
    EXPECT_EQ(scope.Frees(), 2);

    void* volatile m = std::malloc(40);
    void* volatile c = std::calloc(4, 10);
    void* volatile r = std::realloc(m, 4000);
    EXPECT_EQ(scope.Allocations(), 5);
    std::free(r);
    std::free(c);
    EXPECT_GE(scope.Frees(), 4);
}

TEST(FrameAllocation, SteadyStateFramesDoNotAllocate) {
    TimerManager::ResetStatics();
    ObjectPool::ResetStatics();
    Engine::World world;

    // A hundred repeating timers on both clocks, with progress and completion callbacks.
    int completions = 0;
    float progress = 0.f;
    for (int i = 0; i < 100; ++i) {
        UniTimer* t = TimerManager::CreateTimer("Repeat_" + std::to_string(i));
        t->StartTiming(
            0.05f + 0.01f * static_cast<float>(i % 10), i % 2 == 0, [&completions] { ++completions; },
            [&progress](float v) { progress += v; }, i % 3 == 0, true);
    }

    // Endless tweens on twenty objects.
    GameObject* stage = world.CreateObject("Stage");
    float pulse = 0.f;
    for (int i = 0; i < 20; ++i) {
        GameObject* obj = world.CreateObject("Mover", &stage->transform());
        Engine::Tweens::DoLocalMove(obj->transform(), {1.f, 2.f, 0.f}, 0.3f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
        Engine::Tweens::DoScale(obj->transform(), 2.f, 0.25f).SetLoops(-1).SetUpdate(true);
        Engine::Tweens::DoValue(
            0.f, 1.f, 0.2f, [&pulse](float v) { pulse = v; }, obj)
            .SetLoops(-1);
    }

    // Pool spawns that reuse their instances, and self-recycling effects.
    ObjectPool::AddPrefab("Spark", [](Engine::World& w, Transform* parent) {
        GameObject* obj = w.CreateObject("Spark", parent);
        obj->AddComponent<Spark>();
        // Something tied to the object's life: going back to the pool must leave it alone.
        obj->AddDestroyListener([] {});
        return obj;
    });
    ObjectPool::AddPrefab("Puff", [](Engine::World& w, Transform* parent) {
        GameObject* obj = w.CreateObject("Puff", parent);
        obj->AddComponent<ThirdPart::Utility::RecycleObj>()->recycleWait = 0.1f;
        return obj;
    });
    GameObject* panel = world.CreateObject("Panel");
    GameObject* driver = world.CreateObject("Driver");
    auto* spawner = driver->AddComponent<Spawner>(&panel->transform());
    spawner->Fill(8);
    auto* quick = driver->AddComponent<QuickUser>();
    auto* restarter = world.CreateObject("Restarter")->AddComponent<Restarter>();
    std::vector<GameObject*> puffs;
    for (int i = 0; i < 4; ++i) {
        puffs.push_back(ObjectPool::Spawn("Puff", &panel->transform()));
    }

    // A frame hook whose capture is too big for std::function's inline buffer.
    int hookRuns = 0;
    world.AddPhaseHook(Engine::FramePhase::Timers,
                       [tag = std::string(64, 'x'), &hookRuns] { hookRuns += tag.empty() ? 0 : 1; });

    // Warm up: every container reaches its steady size.
    world.StepFrames(120);
    const int quickBefore = quick->fired;
    const int tweenedBefore = restarter->tweened;
    const int timedBefore = restarter->timed;
    const int completionsBefore = completions;
    TestSupport::AllocationScope scope;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        world.Step();
        // Puffs give themselves back; send them out again from the pool.
        for (GameObject*& p : puffs) {
            if (!p->activeSelf()) {
                p = ObjectPool::Spawn("Puff", &panel->transform());
            }
        }
    }
    const long news = scope.Allocations();
    const long deletes = scope.Frees();

    EXPECT_EQ(news, 0) << "heap allocations in " << kFrames << " steady frames";
    EXPECT_EQ(deletes, 0);
    // The scene really did its work meanwhile.
    EXPECT_EQ(hookRuns, 120 + kFrames);
    EXPECT_GT(completions - completionsBefore, 100 * 10);
    EXPECT_GT(quick->fired - quickBefore, kFrames / 5 - 2);
    EXPECT_GT(restarter->tweened - tweenedBefore, kFrames / 7 - 2);
    EXPECT_GT(restarter->timed - timedBefore, kFrames / 7 - 2);
    EXPECT_LE(world.Tweens().ActiveCount(), 61u);
    EXPECT_EQ(ObjectPool::GetSubPool("Spark")->Count(), 8u);
    EXPECT_EQ(ObjectPool::GetSubPool("Puff")->Count(), 4u);
    int sparkSpawns = 0;
    for (size_t i = 0; i < 8; ++i) {
        sparkSpawns += ObjectPool::GetSubPool("Spark")->At(i)->GetComponent<Spark>()->spawns;
    }
    EXPECT_EQ(sparkSpawns, 8 * (120 + kFrames));
    EXPECT_LE(TimerManager::TimerParent()->transform().childCount(), 100 + 3);
    ObjectPool::ResetStatics();
    TimerManager::ResetStatics();
}

} // namespace

namespace {

class RoutineHost final : public Engine::Component {};

Engine::Routine Pause(int* ended) {
    co_await Engine::WaitForSeconds{0.05f};
    co_await Engine::NextFrame{};
    ++*ended;
}

} // namespace

// A routine started again and again (a wave's choreography) reuses the frame of the last one.
TEST(FrameAllocation, ARoutineStartedAgainReusesItsFrame) {
    Engine::World world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
    auto* host = world.CreateObject("host")->AddComponent<RoutineHost>();
    int ended = 0;
    host->StartCoroutine(Pause(&ended));
    world.StepFrames(10);
    ASSERT_EQ(ended, 1);
    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 50; ++i) {
            host->StartCoroutine(Pause(&ended));
            world.StepFrames(10);
        }
        EXPECT_EQ(scope.Allocations(), 0);
    }
    EXPECT_EQ(ended, 51);
}
