// The game. Opens a window (or, with --headless, draws off-screen), loads the game's scene
// "GameScene" from the package and runs the frame loop: the engine's phases, the start-up of the
// package and tables, the interface. Scripts (--script) drive it for tests; --screenshot writes
// the last frame.
//
// Ctrl+C, SIGTERM and the window's close button end the loop through the game's quit path, which
// saves the player's profile (--save FILE, or the default profile).
//
// Exit codes: 0 a normal end; 1 the start-up could not reach the start of the game (at once with
// --frames, --headless or --script; a window shows the reason and ends with 1 when closed), a
// script's check failed, or the screenshot could not be written; 2 bad options, a script that
// does not parse, or no display without --headless.
#include "api/ZarnBase.h"
#include "app/CountOption.h"
#include "boot/GameRegistry.h"
#include "boot/GameSystem.h"
#include "boot/PackageJudgement.h"
#include "boot/PlaceholderArt.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/AssetPackage.h"
#include "engine/platform/InputTape.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "util/UtiGeneral.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Milliseconds since the kernel started this process (before the shared libraries were loaded),
// from its start time in /proc/self/stat; the kernel keeps it in clock ticks, rounded down, so
// the figure errs long by less than a tick (10 ms). Empty where that cannot be read.
std::optional<double> MillisecondsSinceExec() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    // The name, field 2, is in parentheses and may hold spaces: count fields after its end.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            startTicks = std::stoull(field);
        }
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "zarn: %s\n", message.c_str());
    return 2;
}

// When the scene itself cannot be loaded, a camera and a canvas with the reason, so that a window
// still tells the player why the game does not start.
void ShowStartUpFailure(Engine::World& world, const std::string& why) {
    world.CreateObject("UICamera")
        ->AddComponent<Engine::Camera>()
        ->SetBackgroundColor({0.07f, 0.09f, 0.14f, 1.f});
    Engine::GameObject* canvas = world.CreateUIObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    Engine::GameObject* label = world.CreateUIObject("StartUpFailure", &canvas->transform());
    label->rectTransform()->SetSizeDelta({1000.f, 1200.f});
    auto* text = label->AddComponent<Engine::Text>();
    text->SetText("The start-up stopped: " + why);
    text->SetFontSize(36);
    text->SetColor({1.f, 0.42f, 0.36f, 1.f});
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
}

} // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    CLI::App app{"zarn: fairy-tale heroes collected as cards"};
    std::string framesText;
    std::string package = ZARN_ASSET_DIR;
    std::string save;
    std::string seedText;
    double fixedDt = 0.0;
    bool headless = false;
    std::string screenshot;
    std::string scriptFile;
    std::string recordFile;
    std::string replayFile;
    app.add_option("--frames", framesText, "Stop after N frames (0 or more)");
    app.add_option("--package", package, "Content package folder")->check(CLI::ExistingDirectory);
    app.add_option("--save", save,
                   "Save file of the player profile (default: $XDG_DATA_HOME/zarn/profile.sqlite, "
                   "~/.local/share/zarn/ without XDG_DATA_HOME)");
    app.add_option("--seed", seedText,
                   "Seed of the random sources (0 or more; the clock's time when absent)");
    app.add_option("--fixed-dt", fixedDt,
                   "Fixed frame step in seconds, 0.0001 to 1 (runs as fast as it can)");
    app.add_flag("--headless", headless, "Draw off-screen (540 x 960); needs no display");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG to FILE");
    app.add_option("--script", scriptFile, "Replay a script of input and checks from FILE (ends the run)")
        ->check(CLI::ExistingFile);
    app.add_option("--record", recordFile,
                   "Write the seed, the frame step and every frame's input and wall clock to FILE, "
                   "with the state hash at the end");
    app.add_option("--replay", replayFile,
                   "Play FILE (from --record) again with its seed and step; exit 1 unless the state "
                   "hash matches")
        ->check(CLI::ExistingFile)
        ->excludes("--script")
        ->excludes("--seed")
        ->excludes("--fixed-dt");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    const bool framesGiven = app.count("--frames") > 0;
    long long frames = -1;
    if (framesGiven && !App::ParseCount(framesText, frames)) {
        return Refuse(std::string("--frames: ") + App::kCountExpected);
    }
    long long seed = -1;
    if (app.count("--seed") > 0 && !App::ParseCount(seedText, seed)) {
        return Refuse(std::string("--seed: ") + App::kCountExpected);
    }
    // NaN passes every range check: test that the step is a number inside the range.
    if (app.count("--fixed-dt") > 0 && !(std::isfinite(fixedDt) && fixedDt >= 0.0001 && fixedDt <= 1.0)) {
        return Refuse("--fixed-dt: expected seconds from 0.0001 to 1");
    }
    if (app.count("--screenshot") > 0 && screenshot.empty()) {
        return Refuse("--screenshot: expected a file name");
    }
    if (app.count("--save") > 0) {
        std::error_code ec;
        if (save.empty() || std::filesystem::is_directory(save, ec)) {
            return Refuse("--save: expected a file, not a folder: " + save);
        }
    }

    if (app.count("--record") > 0 && recordFile.empty()) {
        return Refuse("--record: expected a file name");
    }
    // A replay is read and checked before anything runs; it brings its seed and step.
    std::optional<Engine::InputTape> tape;
    if (!replayFile.empty()) {
        std::string error;
        tape = Engine::InputTape::ReadFile(replayFile, &error);
        if (!tape) {
            return Refuse("--replay: " + error);
        }
        if (tape->seed > static_cast<uint64_t>(INT64_MAX)) {
            return Refuse(replayFile + ": the seed does not fit 63 bits");
        }
        seed = static_cast<long long>(tape->seed);
        fixedDt = tape->dt;
    }
    // A recorded run needs a seed and a fixed step it can write down.
    if (!recordFile.empty()) {
        if (!(fixedDt > 0.0)) {
            return Refuse("--record: needs --fixed-dt (a replay steps the same clock)");
        }
        if (seed < 0) {
            seed = static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count() &
                                          INT64_MAX);
        }
    }

    // A script is read and checked before anything runs.
    std::optional<std::vector<Engine::ScriptCommand>> commands;
    if (!scriptFile.empty()) {
        std::string error;
        commands = Engine::ReadScript(scriptFile, &error);
        if (!commands) {
            return Refuse("--script: " + error);
        }
    }

    // The package is judged as zarn-validate judges it, on a thread of its own while the window and
    // the renderer are made; its scene is made (and the game plays) only once the judgement holds.
    std::future<Zarn::FolderJudgement> judging = Zarn::JudgePackageFolderAsync(package);

    std::string why;
    std::unique_ptr<Engine::SdlRenderBackend> backend =
        headless ? Engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, &why)
                 : Engine::SdlRenderBackend::CreateWindow("Zarn", kWidth, kHeight, &why);
    if (!backend) {
        if (headless) {
            std::fprintf(stderr, "zarn: cannot draw off-screen: %s\n", why.c_str());
            return 1;
        }
        return Refuse("cannot open the game window (" + why + "). Run with --headless to draw off-screen.");
    }

    // Ctrl+C and a termination request end the loop, so the game quits through its quit path
    // (which saves).
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (app.count("--save") > 0) {
        Zarn::SetSaveFile(save);
    }

    Engine::Application::SetDataPath(package);
    if (seed >= 0) {
        Zarn::Uti::UtiGeneral::SeedAllRandom(static_cast<uint64_t>(seed));
    } else {
        Zarn::Uti::UtiGeneral::SeedAllRandomFromTime();
    }
    std::unique_ptr<Engine::IFrameClock> clock;
    if (fixedDt > 0.0) {
        clock = std::make_unique<Engine::FixedStepClock>(static_cast<float>(fixedDt));
    } else {
        clock = std::make_unique<Engine::RealFrameClock>();
    }
    // With a fixed step the wall clock moves with the frames too, so a script or a monkey run takes
    // the same way on a busy machine as on a quiet one (a replay brings its own readings). Made
    // before the world, so it outlives everything that reads it.
    const auto putBack = [](Engine::SteppedWallClock* c) {
        if (&Engine::Clock::Source() == c) {
            Engine::Clock::SetSource(nullptr);
        }
        delete c;
    };
    std::unique_ptr<Engine::SteppedWallClock, decltype(putBack)> steppedClock(nullptr, putBack);
    if (fixedDt > 0.0 && !tape) {
        steppedClock.reset(new Engine::SteppedWallClock(Engine::Clock::Source(), fixedDt * 1000.0));
        Engine::Clock::SetSource(steppedClock.get());
    }
    Engine::World world(std::move(clock));
    // A replay's wall clock goes in before anything reads the clock: the registry's first lookup
    // loads the profile, and a fresh one starts its idle clock from now.
    std::unique_ptr<Engine::InputPlayer> player;
    if (tape) {
        player = std::make_unique<Engine::InputPlayer>(world, std::move(*tape));
    }
    Zarn::InstallGameRegistry();

    // Drawing, then (in the input phase, in this order) the window's events, the script, the
    // interface's event system.
    Engine::Renderer renderer(world, *backend);
    // Off-screen, only the frames a screenshot takes are rasterised: the rest cost the walk.
    renderer.SetRasteriseOnlyWhenRead(headless);
    auto* game = dynamic_cast<Zarn::Manager::GameSystem*>(
        &Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>());
    renderer.sprites().SetPlaceholderRule(
        Zarn::GamePlaceholderArt([game]() { return game != nullptr ? game->Tables() : nullptr; }));
    renderer.sprites().SetDefaultInlineSheet(std::string(Zarn::kDamageDigitSheet));
    renderer.sprites().SetLoader([](std::string_view name) -> Engine::AssetPtr {
        Engine::AssetPackage* pkg = Engine::AssetSystem::DefaultPackage();
        if (pkg == nullptr || !pkg->IsReady() || !pkg->Contains(name)) {
            return nullptr;
        }
        return pkg->LoadAssetSync(name);
    });
    std::unique_ptr<Engine::SdlPlatform> platform;
    if (backend->IsWindow()) {
        platform = std::make_unique<Engine::SdlPlatform>(world, renderer);
    }
    std::unique_ptr<Engine::ScriptRunner> runner;
    if (commands) {
        runner = std::make_unique<Engine::ScriptRunner>(world, &renderer, std::move(*commands), scriptFile);
    }
    Engine::EventSystem events(world, renderer);
    if (runner) {
        runner->SetEventSystem(&events);
    }
    std::unique_ptr<Engine::InputRecorder> recorder;
    if (!recordFile.empty()) {
        recorder = std::make_unique<Engine::InputRecorder>(world, static_cast<uint64_t>(seed), fixedDt);
    }
    std::string sceneError;
    const bool sceneLoaded = Zarn::LoadJudgedScene(world, judging.get(), &sceneError);
    if (!sceneLoaded) {
        ShowStartUpFailure(world, sceneError);
    }

    Engine::Log::Info(
        "zarn: content package " + package + "; drawing " +
        (backend->IsWindow() ? "in a window (" + backend->RendererName() + ")" : std::string("off-screen")));

    // The start-up's failure ends a run that nobody watches; a window keeps showing it.
    const bool unattended = headless || framesGiven || runner != nullptr || player != nullptr;
    int exitCode = 0;
    bool failureSeen = false;
    if (!sceneLoaded) {
        failureSeen = true;
        std::fprintf(stderr, "zarn: the start-up stopped: %s\n", sceneError.c_str());
    }
    bool sheetsLoaded = false;
    const auto frameBudget = std::chrono::microseconds(16667);
    while (!g_stop && !(failureSeen && unattended) && (frames < 0 || world.frameCount() < frames)) {
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        if (steppedClock) {
            steppedClock->Step();
        }
        if (world.frameCount() == 1) {
            const double sinceMain =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
                    .count();
            char text[128];
            if (const std::optional<double> sinceExec = MillisecondsSinceExec()) {
                std::snprintf(text, sizeof text,
                              "zarn: first frame drawn %.1f ms after start (%.1f ms after main)", *sinceExec,
                              sinceMain);
            } else {
                std::snprintf(text, sizeof text, "zarn: first frame drawn %.1f ms after main", sinceMain);
            }
            Engine::Log::Info(text);
        }
        if (platform && platform->quitRequested()) {
            break;
        }
        if (game != nullptr && game->startUpState() == Zarn::Manager::GameSystem::StartUpState::Failed &&
            !failureSeen) {
            failureSeen = true;
            std::fprintf(stderr, "zarn: the start-up stopped: %s\n", game->startUpError().c_str());
            if (unattended) {
                exitCode = 1;
                break;
            }
        }
        if (!sheetsLoaded && game != nullptr &&
            game->startUpState() == Zarn::Manager::GameSystem::StartUpState::Started) {
            sheetsLoaded = true;
            if (const std::optional<double> sinceExec = MillisecondsSinceExec()) {
                char text[96];
                std::snprintf(text, sizeof text, "zarn: start screen interactive %.1f ms after start",
                              *sinceExec);
                Engine::Log::Info(text);
            }
            // Sprite sheets of the package: "<name>.sheet" beside the image "<name>".
            if (Engine::AssetPackage* pkg = Engine::AssetSystem::DefaultPackage()) {
                for (const Engine::ManifestEntry& e : pkg->ActiveManifest().Entries()) {
                    if (e.name.size() > 6 && e.name.ends_with(".sheet")) {
                        renderer.sprites().LoadSheet(e.name.substr(0, e.name.size() - 6));
                    }
                }
            }
        }
        if (runner && runner->finished()) {
            if (runner->failed()) {
                std::fprintf(stderr, "zarn: %s\n", runner->failure().c_str());
                exitCode = 1;
            }
            break;
        }
        if (player && player->finished()) {
            break;
        }
        if (fixedDt <= 0.0) {
            std::this_thread::sleep_until(start + (platform ? platform->FrameBudget() : frameBudget));
        }
    }
    // The state hash is taken where the run stopped, before the screenshot's extra drawing.
    if (recorder) {
        const Engine::InputTape recorded = recorder->Finish();
        std::ofstream out(recordFile, std::ios::binary | std::ios::trunc);
        out << recorded.ToText();
        out.close();
        if (!out) {
            std::fprintf(stderr, "zarn: cannot write the replay %s\n", recordFile.c_str());
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    if (player) {
        const uint64_t hash = Engine::SceneStateHash(world);
        if (world.frameCount() != player->tape().endFrame || hash != player->tape().hash) {
            std::fprintf(stderr,
                         "zarn: %s: the replay ends at frame %lld with state hash %016llx; the recording "
                         "ended at frame %lld with %016llx\n",
                         replayFile.c_str(), static_cast<long long>(world.frameCount()),
                         static_cast<unsigned long long>(hash),
                         static_cast<long long>(player->tape().endFrame),
                         static_cast<unsigned long long>(player->tape().hash));
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    if (!screenshot.empty()) {
        renderer.RequestCapture();
        renderer.DrawFrame();
        std::string error;
        if (renderer.Captured() == nullptr || !renderer.Captured()->SavePng(screenshot, &error)) {
            std::fprintf(stderr, "zarn: cannot write the screenshot %s: %s\n", screenshot.c_str(),
                         error.c_str());
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    if (failureSeen && exitCode == 0) {
        exitCode = 1; // the window showed why; the exit code says so too
    }
    world.SendApplicationQuit();
    Engine::Log::Info("zarn: stopped after " + std::to_string(world.frameCount()) + " frames");
    return exitCode;
}
