// Start-up with the shipped package: from the first frame to StartGameEvt on the fixed step.
// Reports the wall time per start-up and the frames it took.
#include "api/Events.h"
#include "api/ZarnBase.h"
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRegistry.h"
#include "boot/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void BM_StartUpToStartGameEvt(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    // The profile goes to a temporary folder, never the real home folder.
    const TestSupport::TempDir home("zarn-bench");
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    Zarn::RegisterGameComponents();
    int64_t frames = 0;
    for (auto _ : state) {
        int64_t startFrame = -1;
        {
            Engine::World world(std::make_unique<Engine::FixedStepClock>(0.016f));
            Engine::GameObject* rootObj = world.CreateObject("GameRoot");
            rootObj->AddComponent<Zarn::Game::GameRoot>();
            Zarn::ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>(
                [&startFrame](const auto&) { startFrame = Engine::Time::frameCount(); });
            Engine::GameObject* bootObj = world.CreateObject("Boot");
            bootObj->SetActive(false);
            bootObj->AddComponent<Zarn::Boot>()->packageRoot = ZARN_ASSET_DIR;
            bootObj->SetActive(true);
            while (startFrame < 0 && world.frameCount() < 1000) {
                world.Step();
            }
            state.PauseTiming();
        }
        Zarn::ResetGameStatics();
        state.ResumeTiming();
        if (startFrame < 0) {
            state.SkipWithError("StartGameEvt was never sent");
            break;
        }
        frames = startFrame;
    }
    state.counters["frames"] = static_cast<double>(frames);
    Engine::Log::SetQuiet(false);
}

} // namespace

BENCHMARK(BM_StartUpToStartGameEvt)->Unit(benchmark::kMillisecond);
