// The real package started headless for the idle and summon reports: the start scene (scene root
// and boot object) on the fixed-step clock, stepped until the start-up has handed out the tables,
// on a profile of its own in a temporary folder. The engine's log is kept off standard output;
// its warnings are written to standard error afterwards.
#pragma once

#include "api/Events.h"
#include "api/ZarnBase.h"
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRegistry.h"
#include "boot/GameRoot.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Sim {

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarn-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder under " +
                                     std::filesystem::temp_directory_path().string());
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class HeadlessGame {
public:
    // saveFile: the profile the game runs on (made when missing).
    explicit HeadlessGame(const std::filesystem::path& saveFile,
                          const std::filesystem::path& package = ZARN_ASSET_DIR)
        : world_(std::make_unique<Engine::FixedStepClock>(1.f / 60.f)) {
        Engine::Log::SetQuiet(true);
        Zarn::SetSaveFile(saveFile);
        Engine::Application::SetDataPath(package.string());
        Zarn::InstallGameRegistry();
        Zarn::RegisterGameComponents();
        Engine::GameObject* rootObj = world_.CreateObject("GameRoot");
        rootObj->SetActive(false);
        rootObj->AddComponent<Zarn::Game::GameRoot>()->languageCfg = Zarn::Data::CreateLocalSetting{};
        rootObj->SetActive(true);
        Engine::GameObject* bootObj = world_.CreateObject("Boot");
        bootObj->SetActive(false);
        auto* boot = bootObj->AddComponent<Zarn::Boot>();
        boot->PlayMode = Engine::EPlayMode::EditorSimulateMode;
        boot->packageRoot = package;
        bootObj->SetActive(true);
    }
    ~HeadlessGame() {
        for (const Engine::LogLine& line : log_.Lines()) {
            if (line.level != Engine::LogLevel::Info) {
                std::fprintf(stderr, "%s\n", line.text.c_str());
            }
        }
        Engine::Log::SetQuiet(false);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Steps frames until the start-up has sent StartGameEvt; false when it has not after
    // maxFrames (a broken package: the log says why).
    bool Start(int maxFrames = 600) {
        Framework::UnRegisterHandle handle =
            Zarn::ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>(
                [this](const Zarn::Event::StartGameEvt&) { started_ = true; });
        for (int i = 0; i < maxFrames && !started_; ++i) {
            world_.Step();
        }
        handle.UnRegister();
        return started_;
    }

    Engine::World& World() { return world_; }

private:
    Engine::LogCapture log_; // made first: sees the start-up's lines, reports them last
    Engine::World world_;
    bool started_ = false;
};

} // namespace Sim
