// The scene root: stores itself and a fresh "EffectParent" in the global settings, applies the
// build-time language and pauses the game; ticks the game system each frame; saves on quit.
#pragma once

#include "core/Global.h"
#include "api/ZarnBase.h"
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
    void OnApplicationQuit() override;

private:
    Data::IGlobalCfg& GetGlobalCfg();
    Manager::IGameSystem& GetGameSys();

    Data::IGlobalCfg* _globalCfg = nullptr;
    Manager::IGameSystem* _gameSystem = nullptr;
};

} // namespace Zarn::Game
