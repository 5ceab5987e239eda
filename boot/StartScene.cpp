/*
 * Builds the scene root and the boot object in a caller's world, then steps that world until the
 * start-up has succeeded, died or run out of frames. The constructor installs the registry and
 * components first, because the objects and the later event registration depend on them.
 * StepUntilStarted combines the start event, the skill document and the pool's contents into one
 * report, taking most failure texts from the captured log. The capture ends with that call, so the
 * method is meant for one run per scene.
 */
#include "boot/StartScene.h"

#include "api/Events.h"
#include "api/ICharacterData.h"
#include "api/ZarnBase.h"
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRegistry.h"
#include "boot/GameRoot.h"
#include "core/AssetNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "util/ObjectPool.h"

#include <span>
#include <string_view>

namespace Zarn {

namespace {

// The first template of the after-start lists that the pool does not hold yet; "" when all are in.
std::string_view MissingTemplate() {
    using ThirdPart::Utility::ObjectPool;
    for (std::string_view name : Ovra::Data::DynamicSpawnPathArr::DynamicSpawnArr) {
        if (!ObjectPool::ContainObj(name)) {
            return name;
        }
    }
    // The arrays may differ in length and therefore in type; spans give them the one type that a
    // braced list needs.
    for (const auto& list :
         {std::span<const std::string_view>(Ovra::Data::DollUIPathArr::DollUIArr),
          std::span<const std::string_view>(Ovra::Data::LiHuiPathArr::LiHuiArr),
          std::span<const std::string_view>(Ovra::Data::effect_prefabPathArr::effect_prefabArr),
          std::span<const std::string_view>(Ovra::Data::CharPrefabPathArr::CharPrefabArr)}) {
        for (std::string_view name : list) {
            if (!ObjectPool::ContainObj(name)) {
                return name;
            }
        }
    }
    return {};
}

} // namespace

// The world is held by reference and must outlive the scene. The log capture is created before the
// body runs, so it covers the installation as well.
StartScene::StartScene(Engine::World& world, std::filesystem::path packageRoot, Data::LangType language)
    : world_(world), log_(std::make_unique<Engine::LogCapture>()) {
    InstallGameRegistry();
    RegisterGameComponents();
    // Settings go in before the objects first become active, as the scene's template would set them.
    Engine::GameObject* rootObj = world.CreateObject("GameRoot");
    rootObj->SetActive(false);
    root_ = rootObj->AddComponent<Game::GameRoot>();
    root_->languageCfg.LangType = language;
    rootObj->SetActive(true);
    Engine::GameObject* bootObj = world.CreateObject("Boot");
    bootObj->SetActive(false);
    boot_ = bootObj->AddComponent<Boot>();
    boot_->PlayMode = Engine::EPlayMode::EditorSimulateMode;
    boot_->packageRoot = std::move(packageRoot);
    bootObj->SetActive(true);
}

// Defined here because the header only declares LogCapture, and unique_ptr needs the full type to
// delete it.
StartScene::~StartScene() = default;

StartupReport StartScene::StepUntilStarted(int maxFrames) {
    StartupReport report;
    bool gameStarted = false;
    // The handler writes to a local variable, so it must be unregistered before this method
    // returns.
    auto handle = ZarnBase::Interface().RegisterEvent<Event::StartGameEvt>(
        [&gameStarted](const Event::StartGameEvt&) { gameStarted = true; });
    auto& character = ZarnBase::Interface().GetModel<Data::ICharacterData>();
    const auto lastError = [this](std::string_view fallback) {
        if (!log_) {
            return std::string(fallback);
        }
        // Searches from the newest line backwards, so the most recent error explains the stop.
        for (auto it = log_->Lines().rbegin(); it != log_->Lines().rend(); ++it) {
            if (it->level == Engine::LogLevel::Error) {
                return it->text;
            }
        }
        return std::string(fallback);
    };
    for (; report.frames < maxFrames; ++report.frames) {
        world_.Step();
        // The start event alone is not enough, as the document and the templates may still be
        // loading.
        if (gameStarted && character.AllSkillCfg().has_value() && MissingTemplate().empty()) {
            report.started = true;
            // The break skips the loop's own increment, so the successful step is counted here:
            // success on the fifth step reports 5.
            ++report.frames;
            break;
        }
        // Having no routines counts as the end only from the fourth step on, which gives the
        // start-up time to launch its first ones.
        if (!gameStarted && report.frames > 2 && world_.RunningRoutineCount() == 0) {
            report.problem = lastError("the start-up ended without starting the game");
            break;
        }
    }
    handle.UnRegister();
    // The frames ran out. The conditions are checked in the loop's order, so the report names the
    // first one still unmet.
    if (!report.started && report.problem.empty()) {
        if (!gameStarted) {
            report.problem = lastError("the start-up did not finish");
        } else if (!character.AllSkillCfg().has_value()) {
            report.problem = lastError("the skill-event document \"allSkillData\" did not load");
        } else {
            report.problem = "the template \"" + std::string(MissingTemplate()) + "\" did not load";
        }
    }
    log_.reset();
    return report;
}

} // namespace Zarn
