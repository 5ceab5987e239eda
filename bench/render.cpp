// Drawing off-screen with the software renderer (540 x 960): a frame of 200 sprites and 50
// labels through the whole draw walk, against the same quads sent by bare SDL geometry calls in
// the same run (the ratio is the cost of the walk, layout and batching on top of SDL), and the
// engine's own part of the frame (the same frame without rasterising: with the software
// rasteriser the ratio stays near 1 whatever the engine does); the same frame in a window on the
// device's own renderer when there is a display (skipped without one); the text
// work of an unchanged frame; and the time from process start to the first drawn frame of the
// game executable.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child runs with this process's environment.
extern char** environ;

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

struct Scene {
    explicit Scene(bool window = false) : world(std::make_unique<FixedStepClock>(1.f / 60.f)) {
        backend = window ? SdlRenderBackend::CreateWindow("bench", 540, 960, &error)
                         : SdlRenderBackend::CreateOffscreen(540, 960, &error);
        if (!backend) {
            return;
        }
        renderer = std::make_unique<Renderer>(world, *backend);
        world.CreateObject("UICamera")->AddComponent<Camera>();
        GameObject* canvas = world.CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateUIObject("Sprite" + std::to_string(i), &canvas->transform());
            go->rectTransform()->SetAnchoredPosition(
                {-480.f + 60.f * static_cast<float>(i % 17), 900.f - 70.f * static_cast<float>(i / 17)});
            go->rectTransform()->SetSizeDelta({96.f, 96.f});
            go->AddComponent<Image>()->SetSprite("public_item_bg_" + std::to_string(i % 8));
        }
        const char* texts[] = {"Coins 1234", "金币 1234", "เหรียญทอง 1234",
                               "Lv.25 <color=#FFA500>Gold</color>"};
        for (int i = 0; i < 50; ++i) {
            GameObject* go = world.CreateUIObject("Label" + std::to_string(i), &canvas->transform());
            go->rectTransform()->SetAnchoredPosition(
                {-270.f + 540.f * static_cast<float>(i % 2), 100.f - 36.f * static_cast<float>(i / 2)});
            go->rectTransform()->SetSizeDelta({500.f, 40.f});
            auto* t = go->AddComponent<Text>();
            t->SetText(texts[i % 4]);
            t->SetFontSize(30);
            t->SetColor(Color::White());
        }
        world.StepFrames(3); // warm: glyphs and sprites made, lists grown
    }

    // The last frame's commands again, straight to SDL (same batches, same textures).
    void BareBatches() {
        SDL_Renderer* r = backend->renderer();
        renderer->drawList().ForEachCommand([&](const DrawList::CommandView& c) {
            if (c.clear) {
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                return;
            }
            SDL_Rect clip{};
            // SDL takes a null rectangle to mean no clipping, so a command without a clip also
            // clears the one left by the command before it.
            if (c.clip != nullptr) {
                clip = {c.clip->x, c.clip->y, c.clip->w, c.clip->h};
            }
            SDL_RenderSetClipRect(r, c.clip != nullptr ? &clip : nullptr);
            // A negative page means the batch has no texture; SDL then fills the triangles with
            // the vertex colours alone.
            SDL_Texture* tex =
                c.page >= 0 ? backend->NativeTexture(renderer->atlas().Texture(c.page)) : nullptr;
            // The cast needs the draw list's vertex to have the same memory layout as SDL_Vertex.
            // A change to either one's fields breaks the replay without a compile error.
            SDL_RenderGeometry(r, tex, reinterpret_cast<const SDL_Vertex*>(c.vertices.data()),
                               static_cast<int>(c.vertices.size()), c.indices.data(),
                               static_cast<int>(c.indices.size()));
        });
        // SDL may queue draw calls until the present, so it belongs inside the timed replay.
        SDL_RenderPresent(r);
    }
    // The same quads, one geometry call each.
    void BarePerQuad() {
        SDL_Renderer* r = backend->renderer();
        renderer->drawList().ForEachCommand([&](const DrawList::CommandView& c) {
            if (c.clear) {
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                return;
            }
            SDL_Texture* tex =
                c.page >= 0 ? backend->NativeTexture(renderer->atlas().Texture(c.page)) : nullptr;
            // Six indices make one quad (two triangles). The indices count from the start of the
            // command's vertices, so the whole vertex array goes with each call and only the index
            // pointer moves: 18 indices give three calls, at 0, 6 and 12.
            for (size_t i = 0; i + 6 <= c.indices.size(); i += 6) {
                SDL_RenderGeometry(r, tex, reinterpret_cast<const SDL_Vertex*>(c.vertices.data()),
                                   static_cast<int>(c.vertices.size()), c.indices.data() + i, 6);
            }
        });
        SDL_RenderPresent(r);
    }

    std::string error;
    // Members are destroyed in reverse order, so the renderer goes before the backend and the
    // world it was built on. Keep this order of declaration.
    World world;
    std::unique_ptr<SdlRenderBackend> backend;
    std::unique_ptr<Renderer> renderer;
};

void BM_Frame200Sprites50Labels_VsBareSdl(benchmark::State& state) {
    Scene s;
    if (!s.backend) {
        state.SkipWithError(("no off-screen renderer: " + s.error).c_str());
        return;
    }
    double ours = 0.0, bare = 0.0, perQuad = 0.0, engine = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.world.Step(); // the whole frame: phases, draw walk, text, batching, submit
        const auto t1 = Clock::now();
        s.BareBatches();
        const auto t2 = Clock::now();
        s.BarePerQuad();
        const auto t3 = Clock::now();
        s.renderer->SetRasteriseOnlyWhenRead(true);
        s.world.Step(); // the same frame, made but not rasterised
        s.renderer->SetRasteriseOnlyWhenRead(false);
        const auto t4 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bare += std::chrono::duration<double, std::milli>(t2 - t1).count();
        perQuad += std::chrono::duration<double, std::milli>(t3 - t2).count();
        engine += std::chrono::duration<double, std::milli>(t4 - t3).count();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["renderer_ms"] = ours / n;
    state.counters["engine_ms"] = engine / n;
    state.counters["bare_sdl_ms"] = bare / n;
    state.counters["bare_per_quad_ms"] = perQuad / n;
    state.counters["ratio"] = ours / bare;
    state.counters["batches"] = s.renderer->LastFrame().batches;
    state.counters["quads"] = static_cast<double>(s.renderer->LastFrame().vertices) / 4.0;
}
BENCHMARK(BM_Frame200Sprites50Labels_VsBareSdl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frame in a window on the device's renderer (a GPU where there is one; the window
// shows frames at the display's rate, so renderer_ms includes the wait for it).
void BM_Frame200Sprites50Labels_Window(benchmark::State& state) {
    Scene s(true);
    if (!s.backend) {
        state.SkipWithError(("no window here: " + s.error).c_str());
        return;
    }
    double ours = 0.0, engine = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.world.Step();
        const auto t1 = Clock::now();
        s.renderer->SetRasteriseOnlyWhenRead(true);
        s.world.Step();
        s.renderer->SetRasteriseOnlyWhenRead(false);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        engine += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["renderer_ms"] = ours / n;
    state.counters["engine_ms"] = engine / n;
    state.SetLabel(s.backend->RendererName());
}
BENCHMARK(BM_Frame200Sprites50Labels_Window)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Shaping and rasterising of frames in which nothing changed (the goal is 0).
void BM_UnchangedFrameTextWork(benchmark::State& state) {
    Scene s;
    if (!s.backend) {
        state.SkipWithError(("no off-screen renderer: " + s.error).c_str());
        return;
    }
    const TextStats before = s.renderer->text().Stats();
    int64_t frames = 0;
    for (auto _ : state) {
        s.world.Step();
        ++frames;
    }
    const TextStats after = s.renderer->text().Stats();
    state.counters["shapes_per_frame"] =
        static_cast<double>(after.shapes - before.shapes) / static_cast<double>(frames);
    state.counters["rasterised_per_frame"] =
        static_cast<double>(after.rasterised - before.rasterised) / static_cast<double>(frames);
    state.counters["layouts_per_frame"] =
        static_cast<double>(after.layouts - before.layouts) / static_cast<double>(frames);
}
BENCHMARK(BM_UnchangedFrameTextWork)->Unit(benchmark::kMillisecond);

// The game executable from process start to its first drawn frame and to its start screen being
// interactive (and out again), off-screen (argument 0) and in a window (1; skipped without a
// display), on the real clock as a player starts it. The game prints both times, which this reads
// from its standard error. The printed figures count from the process's start as the kernel
// records it (to a clock tick, so up to 10 ms long), the loading of shared libraries included;
// the *_from_spawn_ms figures count from the spawn to the moment each line arrives.
void BM_ZarnTimeToFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    state.SetLabel(window ? "window" : "off-screen");
    if (window && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display here (DISPLAY and WAYLAND_DISPLAY unset)");
        return;
    }
    struct Line {
        std::string key;
        double printed = 0.0, fromSpawn = 0.0;
    };
    Line lines[] = {{"first frame drawn "}, {"start screen interactive "}};
    double whole = 0.0;
    int runs = 0;
    std::remove("/tmp/zarn-bench-first-frame.sqlite"); // the first run is a new player's
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int pipefd[2];
        if (pipe(pipefd) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipefd[0]);
        // The profile goes to a temporary file, never the real home folder's.
        std::string exe = ZARN_EXE, save = "--save", profile = "/tmp/zarn-bench-first-frame.sqlite";
        std::string a1 = window ? "--frames" : "--headless", a2 = window ? "8" : "--frames", a3 = "8";
        std::vector<char*> argv = {exe.data(), a1.data(), a2.data()};
        if (!window) {
            argv.push_back(a3.data());
        }
        argv.push_back(save.data());
        argv.push_back(profile.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipefd[1]);
        std::string err;
        char buf[4096];
        ssize_t got = 0;
        std::optional<Clock::time_point> seen[2];
        while ((got = read(pipefd[0], buf, sizeof buf)) > 0) {
            err.append(buf, static_cast<size_t>(got));
            for (int i = 0; i < 2; ++i) {
                if (!seen[i] && err.find(lines[i].key) != std::string::npos) {
                    seen[i] = Clock::now();
                }
            }
        }
        close(pipefd[0]);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("zarn did not run: " + err.substr(0, 300)).c_str());
            return;
        }
        whole += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        for (int i = 0; i < 2; ++i) {
            const size_t at = err.find(lines[i].key);
            if (at == std::string::npos || !seen[i]) {
                state.SkipWithError(("zarn printed no \"" + lines[i].key + "\" line").c_str());
                return;
            }
            lines[i].printed += std::stod(err.substr(at + lines[i].key.size()));
            lines[i].fromSpawn += std::chrono::duration<double, std::milli>(*seen[i] - t0).count();
        }
        ++runs;
    }
    std::remove("/tmp/zarn-bench-first-frame.sqlite");
    if (runs > 0) {
        state.counters["first_frame_ms"] = lines[0].printed / runs;
        state.counters["first_frame_from_spawn_ms"] = lines[0].fromSpawn / runs;
        state.counters["interactive_ms"] = lines[1].printed / runs;
        state.counters["interactive_from_spawn_ms"] = lines[1].fromSpawn / runs;
        state.counters["whole_run_ms"] = whole / runs;
    }
}
BENCHMARK(BM_ZarnTimeToFirstFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
