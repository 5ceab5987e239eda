// A started game on a new profile in a temporary folder, headless on the fixed 60-Hz step, with
// the battle screen's headless part (it gives fighters their bars, as in the game); everything
// goes with it. The battle and road benchmarks run on it.
#pragma once

#include "api/ZarnBase.h"
#include "boot/GameRegistry.h"
#include "boot/HeadlessBattle.h"
#include "boot/StartScene.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/support/TempDir.h"

#include <memory>

namespace BenchSupport {

class HeadlessGame {
public:
    HeadlessGame() {
        Engine::Log::SetQuiet(true);
        Zarn::SetSaveFile(dir_ / "profile.sqlite");
        world = std::make_unique<Engine::World>(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
        scene = std::make_unique<Zarn::StartScene>(*world, ZARN_ASSET_DIR);
        started = scene->StepUntilStarted().started;
        if (started) {
            battle = std::make_unique<Zarn::HeadlessBattle>(*world, false);
        }
    }
    ~HeadlessGame() {
        battle.reset();
        scene.reset();
        world.reset();
        Zarn::ResetGameStatics();
        Engine::Log::SetQuiet(false);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    const TestSupport::TempDir dir_{"zarn-bench"};
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Zarn::StartScene> scene;
    std::unique_ptr<Zarn::HeadlessBattle> battle;
    bool started = false;
};

} // namespace BenchSupport
