// Shared pieces of the start-up tests: temporary folders, a start scene on the fixed-step clock,
// and a fixture that leaves no registry, package or pool behind.
#pragma once

#include "api/InitTrace.h"
#include "api/ZarnBase.h"
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRegistry.h"
#include "boot/GameRoot.h"
#include "core/Global.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetPackage.h"
#include "tests/support/TempDir.h"
#include "ui/PopupTip.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace BootTest {

namespace fs = std::filesystem;
using TestSupport::TempDir;
using TestSupport::WriteText;

// A copy of the shipped package in dir.
inline void CopyShippedPackage(const fs::path& dir) {
    fs::copy(ZARN_ASSET_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

inline fs::path ConfigFile(const fs::path& packageRoot, std::string_view asset) {
    return packageRoot / "AssetRaw/Configs" / (std::string(asset) + ".json");
}

// The start scene: the root object with GameRoot and the boot object, on a fixed 16 ms step.
struct StartScene {
    explicit StartScene(const fs::path& packageRoot,
                        Zarn::Data::LangType language = Zarn::Data::LangType::Chinese)
        : world(std::make_unique<Engine::FixedStepClock>(0.016f)) {
        Zarn::RegisterGameComponents();
        Engine::GameObject* rootObj = world.CreateObject("GameRoot");
        rootObj->SetActive(false);
        gameRoot = rootObj->AddComponent<Zarn::Game::GameRoot>();
        gameRoot->languageCfg.LangType = language;
        rootObj->SetActive(true);
        Engine::GameObject* bootObj = world.CreateObject("Boot");
        bootObj->SetActive(false);
        boot = bootObj->AddComponent<Zarn::Boot>();
        boot->packageRoot = packageRoot;
        bootObj->SetActive(true);
    }
    Engine::World world;
    Zarn::Game::GameRoot* gameRoot = nullptr;
    Zarn::Boot* boot = nullptr;
};

// Points the profile's default save folder ($XDG_DATA_HOME) at a temporary folder while it lives,
// so that no test touches the real home folder.
class SaveHome {
public:
    SaveHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            old_ = old;
        }
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        Zarn::SetSaveFile({});
    }
    ~SaveHome() {
        if (old_) {
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    SaveHome(const SaveHome&) = delete;
    SaveHome& operator=(const SaveHome&) = delete;
    // Where the game's default profile lives now.
    fs::path ProfileFile() const { return dir_.path() / "zarn" / "profile.sqlite"; }
    const fs::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::optional<std::string> old_;
};

// Quiet logs, saves in a temporary folder; afterwards nothing of a run is left: scene, packages,
// pool, registry, hooks.
class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        saveHome = std::make_unique<SaveHome>();
        Zarn::InstallGameRegistry();
    }
    void TearDown() override {
        scene.reset();
        Zarn::ResetGameStatics();
        Zarn::Uti::MyLog::SetEnabled(false);
        Engine::Log::SetQuiet(false);
        saveHome.reset();
    }
    StartScene& MakeScene(const fs::path& packageRoot,
                          Zarn::Data::LangType language = Zarn::Data::LangType::Chinese) {
        scene = std::make_unique<StartScene>(packageRoot, language);
        return *scene;
    }
    std::unique_ptr<StartScene> scene;
    std::unique_ptr<SaveHome> saveHome;
};

} // namespace BootTest
