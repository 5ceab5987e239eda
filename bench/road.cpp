// The idle battle road on the shipped package, headless on the fixed 60-Hz step:
//   BM_IdleRoad24h  24 hours of game time of the road (the first-run cards against the current
//                   stage's road wave), wave after wave; counters give the waves fought, the
//                   frames, the wall time, and how many times faster than the game's own clocks
//                   it runs: game time per wall time, and real time (the frames at 60 Hz, which
//                   the slow motion after every wave stretches) per wall time.
#include "api/IGlobalCfg.h"
#include "api/ILaySystem.h"
#include "api/ZarnBase.h"
#include "bench/HeadlessGame.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Game = BenchSupport::HeadlessGame;

void BM_IdleRoad24h(benchmark::State& state) {
    Game game;
    if (!game.started || !game.battle->SetRoster({}).empty()) {
        state.SkipWithError("the game did not start");
        return;
    }
    auto& registry = Zarn::ZarnBase::Interface();
    auto& lay = registry.GetSystem<Zarn::Manager::ILaySystem>();
    constexpr double kGameSeconds = 24.0 * 3600.0;
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    int64_t waves = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        lay.CreatBattleRoad(registry.GetModel<Zarn::Data::IGlobalCfg>().GameRoot());
        Zarn::Data::WaveState last = lay.WaveState();
        const double g0 = game.world->time();
        const double r0 = game.world->realtime();
        const auto t0 = std::chrono::steady_clock::now();
        while (game.world->time() - g0 < kGameSeconds) {
            game.world->Step();
            ++frames;
            const Zarn::Data::WaveState now = lay.WaveState();
            if (now == Zarn::Data::WaveState::Start && last != Zarn::Data::WaveState::Start) {
                ++waves;
            }
            last = now;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += game.world->time() - g0;
        realSeconds += game.world->realtime() - r0;
        state.PauseTiming();
        lay.QuitBattleRoad();
        state.ResumeTiming();
    }
    state.counters["waves"] = static_cast<double>(waves);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["wallSeconds"] = wallSeconds;
    state.counters["gameTimePerWallTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["realTimePerWallTime"] = wallSeconds > 0.0 ? realSeconds / wallSeconds : 0.0;
    state.counters["usPerFrame"] = frames > 0 ? wallSeconds * 1e6 / static_cast<double>(frames) : 0.0;
}

} // namespace

BENCHMARK(BM_IdleRoad24h)->Iterations(1)->Unit(benchmark::kSecond);
