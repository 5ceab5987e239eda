// zarn-skill-editor [--package DIR] [--headless] [--script FILE] [--screenshot FILE]
// The designer's tool for the skill events of the heroes' animations: it opens the package's source
// folder (the editor mode), lets the designer choose a hero template, play its animations and place
// timed effect events on them, and saves the package's own "allSkillData.json".
//
// Exit codes: 0 a normal end; 1 the package or its document cannot be used, a script's check
// failed or a command was refused, or the screenshot could not be written; 2 bad options, a
// script that does not parse, or no display without --headless.
#include "app/zarn-skill-editor/EditorView.h"
#include "app/zarn-skill-editor/ImGuiBridge.h"
#include "config/ConfigError.h"
#include "editor/EditorScript.h"
#include "editor/SkillEditor.h"
#include "engine/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SdlBackend.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace {

constexpr int kWidth = 1180;
constexpr int kHeight = 720;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "zarn-skill-editor: %s\n", message.c_str());
    return 2;
}

// The file of a font family with Chinese glyphs (the warnings and the event type are Chinese),
// or "" (ImGui's own font then).
std::string ChineseFontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return {};
    }
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// Every Chinese character the editor can show.
constexpr const char* kChineseText = "特效请先选择需要添加事件的角色和动画！！！未找到事件表删除：，";

bool WriteShot(Engine::SdlRenderBackend& backend, const std::string& file) {
    Engine::Bitmap frame;
    std::string error;
    if (!backend.ReadPixels(frame) || !frame.SavePng(file, &error)) {
        std::fprintf(stderr, "zarn-skill-editor: cannot write the screenshot %s: %s\n", file.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zarn-skill-editor: the skill events of the heroes' animations"};
    std::string package = ZARN_ASSET_DIR;
    bool headless = false;
    std::string scriptFile;
    std::string screenshot;
    app.add_option("--package", package,
                   "The content package's source folder (default: the source tree's assets/)");
    app.add_flag("--headless", headless,
                 "Draw off-screen (needs no display); ends after the script or one frame");
    app.add_option("--script", scriptFile, "Run the editor commands of FILE, then end");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG to FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (app.count("--screenshot") > 0 && screenshot.empty()) {
        return Refuse("--screenshot: expected a file name");
    }

    // A script is read and checked before anything runs.
    std::vector<Zarn::Editor::ScriptCommand> commands;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        if (!in) {
            return Refuse("--script: cannot read " + scriptFile);
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = Zarn::Editor::ParseEditorScript(text);
        if (const auto* error = std::get_if<Zarn::Editor::ScriptError>(&parsed)) {
            return Refuse(scriptFile + ":" + std::to_string(error->line) + ": " + error->message);
        }
        commands = std::move(std::get<0>(parsed));
    }

    std::unique_ptr<Zarn::Editor::SkillEditor> editor;
    try {
        editor = std::make_unique<Zarn::Editor::SkillEditor>(package);
    } catch (const cfg::ConfigError& e) {
        std::fprintf(stderr, "zarn-skill-editor: %s\n", e.what());
        return 1;
    }

    std::string why;
    std::unique_ptr<Engine::SdlRenderBackend> backend =
        headless ? Engine::SdlRenderBackend::CreateOffscreen(kWidth, kHeight, &why)
                 : Engine::SdlRenderBackend::CreateWindow("zarn-skill-editor", kWidth, kHeight, &why);
    if (!backend) {
        if (headless) {
            std::fprintf(stderr, "zarn-skill-editor: cannot draw off-screen: %s\n", why.c_str());
            return 1;
        }
        return Refuse("cannot open a window (" + why + "). Run with --headless to draw off-screen.");
    }
    if (backend->IsWindow()) {
        SDL_StartTextInput();
    }

    Zarn::Editor::ImGuiBridge bridge(*backend, ChineseFontFile(), 16.f, kChineseText);
    Zarn::Editor::EditorView view;
    Zarn::Editor::FigureView figure;

    int exitCode = 0;
    std::size_t next = 0;
    int settle = 0; // frames still to draw before a screenshot is taken (ImGui lays out in a frame)
    std::string shot;
    bool running = true;
    auto last = std::chrono::steady_clock::now();
    std::string title;
    for (int frame = 0; running; ++frame) {
        float dt = 1.f / 60.f;
        if (backend->IsWindow()) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                if (event.type == SDL_QUIT) {
                    editor->RequestQuit(); // with unsaved changes it asks first
                }
                bridge.HandleEvent(event);
            }
        }
        if (settle == 0 && next < commands.size()) {
            std::string message;
            const auto& command = commands[next++];
            switch (Zarn::Editor::RunEditorCommand(*editor, command, &message)) {
            case Zarn::Editor::StepResult::Failed:
                std::fprintf(stderr, "zarn-skill-editor: %s:%d: %s\n", scriptFile.c_str(), command.line,
                             message.c_str());
                exitCode = 1;
                running = false;
                break;
            case Zarn::Editor::StepResult::Screenshot:
                shot = message;
                settle = 2;
                break;
            case Zarn::Editor::StepResult::Quit:
            case Zarn::Editor::StepResult::Done:
                break;
            }
        }
        editor->Advance(dt);

        bridge.NewFrame(dt);
        view.Build(*editor);
        backend->Clear({18, 20, 26, 255}, nullptr);
        figure.Draw(*editor, *backend, view.PreviewArea());
        bridge.Render();
        if (settle > 0 && --settle == 0 && !WriteShot(*backend, shot)) {
            exitCode = 1;
            running = false;
        }
        if (backend->IsWindow()) {
            if (std::string now = view.Title(*editor); now != title) {
                title = now;
                SDL_SetWindowTitle(backend->window(), title.c_str());
            }
        }
        const bool scriptDone = next >= commands.size() && settle == 0;
        if (editor->QuitConfirmed() || (headless && scriptDone && frame >= 1) ||
            (!scriptFile.empty() && scriptDone && !backend->IsWindow())) {
            running = false;
        }
        if (!running && !screenshot.empty() && !WriteShot(*backend, screenshot)) {
            exitCode = 1;
        }
        backend->Present();
    }
    return exitCode;
}
