// The start scene without a window: the scene root (GameRoot) and the boot object (Boot, editor
// simulation on a package folder) made in a world the caller owns, the way the game makes them,
// and a step loop that runs the start-up to its end. The simulator, the tests and the benchmarks
// start the real package this way (on the fixed-step clock, as fast as it runs).
//
//   Engine::World world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
//   Zarn::StartScene scene(world, ZARN_ASSET_DIR);
//   const Zarn::StartupReport report = scene.StepUntilStarted();
//   if (!report.started) { /* report.problem says why */ }
//
// The registry is the game's (InstallGameRegistry) and the game's components are registered;
// choose the save file (SetSaveFile) before making the scene.
#pragma once

#include "core/Enums.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class LogCapture;
class World;
} // namespace Engine

namespace Zarn {

class Boot;
namespace Game {
class GameRoot;
}

struct StartupReport {
    bool started = false;
    // Why the start-up stopped (the last error it logged, or what never arrived); "" when started.
    std::string problem;
    int64_t frames = 0; // frames stepped
};

class StartScene {
public:
    StartScene(Engine::World& world, std::filesystem::path packageRoot,
               Data::LangType language = Data::LangType::Chinese);
    ~StartScene();
    StartScene(const StartScene&) = delete;
    StartScene& operator=(const StartScene&) = delete;

    Game::GameRoot& Root() const { return *root_; }
    Zarn::Boot& BootObject() const { return *boot_; }

    // Steps until StartGameEvt has been sent, the skill-event document is read and the object pool
    // holds every template the start-up asked for. Stops early when the start-up's routines ended
    // without starting the game (a broken table), and after maxFrames at the latest.
    StartupReport StepUntilStarted(int maxFrames = 3000);

private:
    Engine::World& world_;
    Game::GameRoot* root_ = nullptr;
    Zarn::Boot* boot_ = nullptr;
    std::unique_ptr<Engine::LogCapture> log_; // the start-up's lines, for the problem text
};

} // namespace Zarn
