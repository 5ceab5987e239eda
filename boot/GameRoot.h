// The scene root: stores itself and a fresh "EffectParent" in the global settings, applies the
// build-time language and pauses the game; ticks the game system each frame; saves the
// inventory, account and stage models (in that order, as one transaction) when the application
// quits (the window's close, SIGINT, SIGTERM) and when it loses the focus (the pause notice), so
// that a game killed while in the background loses nothing.
#pragma once

#include "api/ZarnBase.h"
#include "core/Global.h"
#include "engine/Component.h"

namespace Zarn::Data {
class IGlobalCfg;
}

namespace Zarn::Manager {
class IGameSystem;
class IResourceSys;
} // namespace Zarn::Manager

namespace Zarn::Game {

class GameRoot final : public Engine::Component, public ZarnController {
public:
    // The build-time language. Set it before the object first becomes active (a template does;
    // code makes the object inactive, adds the component, sets this, then activates it).
    Data::CreateLocalSetting languageCfg;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SaveModels();
    Data::IGlobalCfg& GetGlobalCfg();
    Manager::IGameSystem& GetGameSys();

    Data::IGlobalCfg* _globalCfg = nullptr;
    Manager::IGameSystem* _gameSystem = nullptr;
};

} // namespace Zarn::Game
