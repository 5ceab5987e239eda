// One frame with 1,000 active timers counting (plus the rest of an empty world's frame): with a
// per-frame callback each (stepped every frame), or waiting for their due time only.
#include "engine/Log.h"
#include "engine/World.h"
#include "util/TimerManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

void BM_FrameWithTimers(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    TimerManager::ResetStatics();
    Engine::World world;
    const int n = static_cast<int>(state.range(0));
    float sink = 0.f;
    int completions = 0;
    for (int i = 0; i < n; ++i) {
        UniTimer* t = TimerManager::CreateTimer("Bench_" + std::to_string(i));
        // Repeating, so the count stays constant; half count down, a third on the real clock.
        t->StartTiming(
            0.5f + 0.001f * static_cast<float>(i), i % 2 == 0, [&completions] { ++completions; },
            [&sink](float v) { sink += v; }, i % 3 == 0, true);
    }
    for (auto _ : state) {
        world.Step();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["timers"] = static_cast<double>(n);
    state.counters["completions"] = static_cast<double>(completions);
    state.SetItemsProcessed(state.iterations() * n);
    TimerManager::ResetStatics();
}
BENCHMARK(BM_FrameWithTimers)->Arg(1000)->Arg(0);

void BM_FrameWithWaitingTimers(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    TimerManager::ResetStatics();
    Engine::World world;
    const int n = static_cast<int>(state.range(0));
    int completions = 0;
    for (int i = 0; i < n; ++i) {
        UniTimer* t = TimerManager::CreateTimer("Bench_" + std::to_string(i));
        // Repeating, due times spread over a second and a half, a third on the real clock.
        t->StartTiming(
            0.5f + 0.001f * static_cast<float>(i), false, [&completions] { ++completions; }, {}, i % 3 == 0,
            true);
    }
    for (auto _ : state) {
        world.Step();
    }
    state.counters["timers"] = static_cast<double>(n);
    state.counters["completions"] = static_cast<double>(completions);
    state.SetItemsProcessed(state.iterations() * n);
    TimerManager::ResetStatics();
}
BENCHMARK(BM_FrameWithWaitingTimers)->Arg(1000);

// Handing out and ending a one-shot timer from the pool of ended ones.
void BM_QuickTimerReuse(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    TimerManager::ResetStatics();
    Engine::World world;
    for (int i = 0; i < 100; ++i) {
        TimerManager::QuickTimer(1.f, {})->TimeOut();
    }
    for (auto _ : state) {
        UniTimer* t = TimerManager::QuickTimer(1.f, {});
        t->TimeOut();
        benchmark::DoNotOptimize(t);
    }
    TimerManager::ResetStatics();
}
BENCHMARK(BM_QuickTimerReuse);

} // namespace
