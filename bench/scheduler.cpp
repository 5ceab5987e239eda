// The task scheduler: ticks over 10,000 time tasks, and additions from several threads at once.
#include "util/TaskTimer.h"

#include "engine/Clock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Zarn::Uti::PETimeUnit;
using Zarn::Uti::TaskTimer;

constexpr int kTasks = 10'000;

// Installs a manual wall clock for the life of a benchmark.
struct ClockScope {
    ClockScope() { Engine::Clock::SetSource(&clock); }
    ~ClockScope() { Engine::Clock::SetSource(nullptr); }
    Engine::ManualWallClock clock;
};

// 10,000 tasks, none due: the tick walks the list and takes no lock.
void BM_TickNoneDue(benchmark::State& state) {
    ClockScope scope;
    TaskTimer timer;
    for (int i = 0; i < kTasks; ++i) {
        timer.AddTimeTask([](int) {}, 1, PETimeUnit::Hour, 0);
    }
    timer.Update(); // takes them into the active list
    for (auto _ : state) {
        scope.clock.AdvanceMs(1);
        timer.Update();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TickNoneDue);

// 10,000 endless tasks with a period of range(0) ms, their due times spread evenly over it; the
// clock moves 1 ms a tick, so 10,000 / period of them are due in each tick.
void BM_TickSomeDue(benchmark::State& state) {
    ClockScope scope;
    TaskTimer timer;
    const auto period = static_cast<int>(state.range(0));
    const Engine::DateTime base = Engine::Clock::UtcNow();
    int runs = 0;
    for (int i = 0; i < kTasks; ++i) {
        // Added (period - phase) ms in the past, so its first run is `phase` ms after base.
        const int phase = 1 + i % period;
        scope.clock.SetUtc({base.ms - (period - phase)});
        timer.AddTimeTask([&runs](int) { ++runs; }, period, PETimeUnit::Millisecond, 0);
    }
    scope.clock.SetUtc(base);
    timer.Update();
    for (auto _ : state) {
        scope.clock.AdvanceMs(1);
        timer.Update();
    }
    state.counters["due_per_tick"] =
        benchmark::Counter(static_cast<double>(runs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TickSomeDue)->Arg(1000)->Arg(100)->Arg(10);

// Threads add 10,000 time tasks in all to one scheduler at once.
void BM_AddFromThreads(benchmark::State& state) {
    static std::unique_ptr<ClockScope> scope;
    static std::unique_ptr<TaskTimer> timer;
    if (state.thread_index() == 0) {
        scope = std::make_unique<ClockScope>();
        timer = std::make_unique<TaskTimer>();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(timer->AddTimeTask([](int) {}, 1, PETimeUnit::Second));
    }
    if (state.thread_index() == 0) {
        state.counters["tasks"] =
            benchmark::Counter(static_cast<double>(state.iterations() * state.threads()));
        timer.reset();
        scope.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddFromThreads)->Threads(1)->Iterations(kTasks)->UseRealTime();
BENCHMARK(BM_AddFromThreads)->Threads(4)->Iterations(kTasks / 4)->UseRealTime();

} // namespace
