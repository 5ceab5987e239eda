// The game's real scene, drawn off-screen by the real renderer with the event system listening,
// on the fixed-step clock, with a real save file in a temporary folder. Restart() ends the run
// (the quit path saves) and starts the game again on the same save file.
#pragma once

#include "api/InitTrace.h"
#include "api/ZarnBase.h"
#include "boot/GameRegistry.h"
#include "boot/GameScene.h"
#include "boot/GameSystem.h"
#include "boot/PlaceholderArt.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetPackage.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ui/PanelBase.h"
#include "ui/PopupTip.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace UiTest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zarn-ui-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string ParentName(const Engine::GameObject* go) {
    return go->transform().parent() != nullptr ? go->transform().parent()->gameObject()->name() : "";
}

// One run of the game.
struct GameRun {
    explicit GameRun(const fs::path& package) : world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f)) {
        // The boot object reads the package at the application's data path, as the game sets it.
        Engine::Application::SetDataPath(package.string());
        std::string error;
        backend = Engine::SdlRenderBackend::CreateOffscreen(540, 960, &error);
        if (!backend) {
            ADD_FAILURE() << error;
            std::abort();
        }
        Engine::Input::Reset();
        renderer = std::make_unique<Engine::Renderer>(world, *backend);
        auto* game = dynamic_cast<Zarn::Manager::GameSystem*>(
            &Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>());
        renderer->sprites().SetPlaceholderRule(
            Zarn::GamePlaceholderArt([game]() { return game != nullptr ? game->Tables() : nullptr; }));
        events = std::make_unique<Engine::EventSystem>(world, *renderer);
        if (!Zarn::LoadGameScene(world, package, &error)) {
            ADD_FAILURE() << error;
        }
    }
    ~GameRun() {
        world.SendApplicationQuit();
        events.reset();
        Engine::Application::SetDataPath(ZARN_ASSET_DIR);
    }
    Engine::World world;
    std::unique_ptr<Engine::SdlRenderBackend> backend;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::EventSystem> events;
};

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        save = temp.path() / "profile.sqlite";
        Start();
    }
    void TearDown() override {
        Stop();
        Engine::Log::SetQuiet(false);
    }

    // A new game on the save file, stepped until it has started.
    void Start() {
        Zarn::SetSaveFile(save);
        Zarn::InstallGameRegistry();
        run = std::make_unique<GameRun>(ZARN_ASSET_DIR);
        for (int i = 0; i < 200 && Game().startUpState() != Zarn::Manager::GameSystem::StartUpState::Started;
             ++i) {
            run->world.Step();
        }
        ASSERT_EQ(Game().startUpState(), Zarn::Manager::GameSystem::StartUpState::Started)
            << Game().startUpError();
        Steps(2); // the pooled templates are in
    }
    void Stop() {
        run.reset();
        Zarn::ResetGameStatics();
    }
    void Restart() {
        Stop();
        Start();
    }

    Zarn::Manager::GameSystem& Game() {
        return dynamic_cast<Zarn::Manager::GameSystem&>(
            Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>());
    }
    Engine::World& World() { return run->world; }
    void Steps(int frames) { run->world.StepFrames(frames); }
    // An object of the scene by path; fails the test when there is none.
    Engine::GameObject* Find(std::string_view path) {
        Engine::GameObject* go = run->world.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T> T* Panel(std::string_view name) {
        for (Zarn::UI::PanelBase* p : Zarn::UI::UIRoot::UIBases()) {
            if (p->gameObject()->name() == name) {
                return dynamic_cast<T*>(p);
            }
        }
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }
    // The start screen's button, as the player presses it.
    void PressStart() {
        auto* start = Find("UIRoot/Canvas/Common/StartPanel/btnStart");
        ASSERT_TRUE(start->activeInHierarchy());
        ASSERT_TRUE(start->GetComponent<Engine::Button>()->Click());
        Steps(2);
    }

    TempDir temp;
    fs::path save;
    std::unique_ptr<GameRun> run;
};

} // namespace UiTest
