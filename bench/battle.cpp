// The stage battle on the shipped package, headless on the fixed 60-Hz step:
//   BM_BattleFrame5v5   one frame of five companions fighting five enemies (the last wave of the
//                       boss stage 1030, nobody falling), the claw machine running, its doll pool
//                       grown to its size before the timing starts
//   BM_StageBattle60Hz  a whole stage battle (first-run cards, a catch whenever affordable),
//                       start to verdict; counters give its game time and the ratio of game time
//                       to wall time
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/ZarnBase.h"
#include "battle/Character.h"
#include "bench/HeadlessGame.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game = BenchSupport::HeadlessGame;

void BM_BattleFrame5v5(benchmark::State& state) {
    Game game;
    if (!game.started || !game.battle->SetStage(1030).empty() || !game.battle->SetRoster({}).empty()) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.battle->Seed(1);
    game.battle->Start();
    auto& character = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::ICharacterData>();
    const auto setHp = [](std::vector<Engine::Transform*>& roster, int hp) {
        for (Engine::Transform* t : roster) {
            t->gameObject()->GetComponent<Zarn::Game::Character>()->CharEntity.hp.SetValueWithoutEvent(hp);
        }
    };
    // Only a boss's last wave brings five monsters: the first two fall at the first blow.
    const Zarn::CatchPolicy never{Zarn::CatchPolicy::Kind::Never};
    for (int i = 0; i < 60 * 170 && character.EnemyTrans().size() != 5; ++i) {
        setHp(character.CompanionTrans(), 1 << 30);
        setHp(character.EnemyTrans(), 1);
        game.battle->Step(never);
    }
    if (character.CompanionTrans().size() != 5 || character.EnemyTrans().size() != 5) {
        state.SkipWithError("not five against five");
        return;
    }
    // Nobody falls: the fight goes on for as long as the benchmark runs.
    setHp(character.CompanionTrans(), 1 << 30);
    setHp(character.EnemyTrans(), 1 << 30);
    for (int i = 0; i < 600; ++i) {
        game.battle->Step(never); // into the thick of it
    }
    // The claw machine's dolls come from a pool that grows as new kinds of doll first appear:
    // fight on until it has stopped growing for a minute of game time, so that the timed frames
    // make nothing for the first time.
    size_t objects = game.world->ObjectCount();
    for (int calm = 0, i = 0; calm < 60 * 60 && i < 60 * 60 * 30; ++i, ++calm) {
        game.battle->Step(never);
        if (game.world->ObjectCount() > objects) {
            objects = game.world->ObjectCount();
            calm = 0;
        }
    }
    const size_t warmObjects = game.world->ObjectCount();
    for (auto _ : state) {
        game.battle->Step(never);
    }
    state.counters["fighters"] =
        static_cast<double>(character.CompanionTrans().size() + character.EnemyTrans().size());
    // Objects made during the timed frames (0 when the pool was warm).
    state.counters["objectsMadeTimed"] =
        static_cast<double>(game.world->ObjectCount()) - static_cast<double>(warmObjects);
}

void BM_StageBattle60Hz(benchmark::State& state) {
    Game game;
    const int stage = static_cast<int>(state.range(0));
    if (!game.started || !game.battle->SetStage(stage).empty() || !game.battle->SetRoster({}).empty()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const Zarn::CatchPolicy policy{};
    auto& battleSystem = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IBattleSystem>();
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int64_t battles = 0;
    int64_t won = 0;
    for (auto _ : state) {
        game.battle->Seed(static_cast<uint64_t>(battles + 1));
        const auto t0 = std::chrono::steady_clock::now();
        const double g0 = game.world->time();
        game.battle->Start();
        while (!game.battle->Decided() && game.world->time() - g0 < 600.0) {
            game.battle->Step(policy);
        }
        const auto t1 = std::chrono::steady_clock::now();
        gameSeconds += game.world->time() - g0;
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        won += game.battle->Summary().won ? 1 : 0;
        ++battles;
        state.PauseTiming();
        battleSystem.QuitBattle();
        state.ResumeTiming();
    }
    state.counters["gameSecondsPerBattle"] = gameSeconds / static_cast<double>(battles);
    state.counters["gameTimePerWallTime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["wonShare"] = static_cast<double>(won) / static_cast<double>(battles);
}

} // namespace

BENCHMARK(BM_BattleFrame5v5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageBattle60Hz)->Arg(1001)->Arg(1010)->Arg(1030)->Unit(benchmark::kMillisecond);
