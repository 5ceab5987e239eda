// The game. Until the window arrives, this runs the engine's frame loop headless: it builds the
// start scene (the scene root and the boot object in editor-simulation mode on the package
// folder) and runs the start-up; the engine's log goes to standard error.
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRegistry.h"
#include "boot/GameRoot.h"
#include "core/Global.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zarn: fairy-tale heroes collected as cards"};
    long long frames = -1;
    std::string package = ZARN_ASSET_DIR;
    std::string save;
    long long seed = -1;
    float fixedDt = 0.f;
    bool headless = false;
    app.add_option("--frames", frames, "Stop after N frames");
    app.add_option("--package", package, "Content package folder")->check(CLI::ExistingDirectory);
    app.add_option("--save", save,
                   "Save file of the player profile (default: $XDG_DATA_HOME/zarn/profile.sqlite, "
                   "~/.local/share/zarn/ without XDG_DATA_HOME)");
    app.add_option("--seed", seed, "Seed of the random sources");
    app.add_option("--fixed-dt", fixedDt, "Fixed frame step in seconds (runs as fast as it can)")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_flag("--headless", headless, "Render off-screen");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (app.count("--frames") > 0 && frames < 0) {
        std::fprintf(stderr, "--frames: expected a number of frames, 0 or more\n");
        return 2;
    }
    if (app.count("--seed") > 0 && seed < 0) {
        std::fprintf(stderr, "--seed: expected a number, 0 or more\n");
        return 2;
    }

    // Ctrl+C and a termination request end the loop, so the game quits through its quit path
    // (which saves).
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (app.count("--save") > 0) {
        std::error_code ec;
        if (save.empty() || std::filesystem::is_directory(save, ec)) {
            std::fprintf(stderr, "--save: expected a file, not a folder: %s\n", save.c_str());
            return 2;
        }
        Zarn::SetSaveFile(save);
    }

    Engine::Application::SetDataPath(package);
    if (seed >= 0) {
        Engine::Random::InitState(static_cast<uint64_t>(seed));
    } else {
        Engine::Random::InitFromTime();
    }

    std::unique_ptr<Engine::IFrameClock> clock;
    if (fixedDt > 0.f) {
        clock = std::make_unique<Engine::FixedStepClock>(fixedDt);
    } else {
        clock = std::make_unique<Engine::RealFrameClock>();
    }
    Engine::World world(std::move(clock));

    // The start scene. Settings go in before the objects first become active.
    Zarn::InstallGameRegistry();
    Zarn::RegisterGameComponents();
    Engine::GameObject* rootObj = world.CreateObject("GameRoot");
    rootObj->SetActive(false);
    rootObj->AddComponent<Zarn::Game::GameRoot>()->languageCfg = Zarn::Data::CreateLocalSetting{};
    rootObj->SetActive(true);
    Engine::GameObject* bootObj = world.CreateObject("Boot");
    bootObj->SetActive(false);
    auto* boot = bootObj->AddComponent<Zarn::Boot>();
    boot->PlayMode = Engine::EPlayMode::EditorSimulateMode;
    boot->packageRoot = package;
    bootObj->SetActive(true);

    Engine::Log::Info("zarn: no window yet; running the start-up in the headless frame loop" +
                      std::string(frames < 0 ? " (Ctrl+C stops it)" : ""));
    Engine::Log::Info("zarn: content package " + package);

    const auto frameBudget = std::chrono::microseconds(16667);
    while (!g_stop && (frames < 0 || world.frameCount() < frames)) {
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        if (fixedDt <= 0.f) {
            std::this_thread::sleep_until(start + frameBudget);
        }
    }
    world.SendApplicationQuit();
    Engine::Log::Info("zarn: stopped after " + std::to_string(world.frameCount()) + " frames");
    return 0;
}
