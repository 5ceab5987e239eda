#include "boot/GameRoot.h"

#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/PlayerSave.h"
#include "boot/GameRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/Cached.h"

namespace Zarn::Game {

Data::IGlobalCfg& GameRoot::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

Manager::IGameSystem& GameRoot::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}

void GameRoot::Awake() {
    // Must come before GetGlobalCfg, whose lookup needs the installer in place.
    InstallGameRegistry();
    auto& globalCfg = GetGlobalCfg(); // the first lookup builds the registry
    globalCfg.SetGameRoot(&transform());
    Engine::GameObject* effectParent = world().CreateObject("EffectParent", &transform());
    globalCfg.SetEffectParent(&effectParent->transform());
    globalCfg.SetCurLanguage(languageCfg.LangType);
    GetGameSys().PauseGame();
}

void GameRoot::Update() {
    GetGameSys().TestGameTime();
}

void GameRoot::SaveModels() {
    SavePlayerState(ZarnBase::Interface());
}

void GameRoot::OnApplicationPause(bool paused) {
    // Coming back from a pause writes nothing.
    if (paused) {
        SaveModels();
    }
}

void GameRoot::OnApplicationQuit() {
    SaveModels();
}

} // namespace Zarn::Game
