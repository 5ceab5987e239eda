// The base of the game's interface components: a controller of the registry with cached access
// to the models and systems the screens use, sprites by name, and the interface position over a
// world position.
#pragma once

#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/UnRegister.h"

#include <functional>
#include <string_view>
#include <type_traits>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace Zarn::Data {
class IAccountData;
class IGlobalCfg;
class IInventoryData;
class IStageData;
} // namespace Zarn::Data

namespace Zarn::Manager {
class IAccountSystem;
class IBattleSystem;
class IGameSystem;
class IInventorySys;
class IResourceSys;
class IRewardSystem;
class IStageSystem;
class IUIEventSystem;
} // namespace Zarn::Manager

namespace Zarn::UI {

class UIBase : public Engine::Component, public ZarnController {
public:
    // Looked up in the registry on first use and kept (components are never replaced).
    Data::IGlobalCfg& GetGlobalCfg();
    Data::IInventoryData& GetInventoryData();
    Data::IStageData& GetStageData();
    Data::IAccountData& GetAccountData();
    Manager::IResourceSys& GetResLoad();
    Manager::IUIEventSystem& GetUIEventSys();
    Manager::IGameSystem& GetGameSys();
    Manager::IInventorySys& GetInventorySys();
    Manager::IStageSystem& GetStageSys();
    Manager::IBattleSystem& GetBattleSys();
    Manager::IRewardSystem& GetRewardSys();
    Manager::IAccountSystem& GetAccountSys();

    // The main canvas's rectangle (nullptr while the scene has no interface root).
    Engine::RectTransform* GetCanvasRectTrans();
    // Loads the sprite by name and puts it on the image (at once when it is cached).
    void SetSprite(Engine::Image* image, std::string_view spriteName);
    // Where an interface element goes to stand over a world position: the point seen through the
    // interface camera, in the main canvas's local units, times the canvas's horizontal scale;
    // depth 0. Zero when the scene has no interface camera or canvas.
    Engine::Vec3 SetUIPosWithWorld(Engine::Vec3 worldPos);

    // Hears event E while the screen lives: fn(screen, event), or fn(screen) for a handler that does
    // not read the event, with `owner` the screen as its own class (pass `this`). The handler is
    // dropped when the screen's object is destroyed, and skipped should the screen be gone first.
    template <class E, class C, class Fn> void OnEvent(C* owner, Fn fn) {
        const Engine::ObjectRef<C> self(owner);
        TieToObject(RegisterEvent<E>([self, fn](const E& e) {
            if (C* c = self.Get()) {
                if constexpr (std::is_invocable_v<const Fn&, C&, const E&>) {
                    std::invoke(fn, *c, e);
                } else {
                    std::invoke(fn, *c);
                }
            }
        }));
    }

private:
    // Drops the registration when this component's object is destroyed.
    void TieToObject(const Framework::UnRegisterHandle& handle);

    bool _hasCanvasRectTrans = false;
    Engine::ObjectRef<Engine::GameObject> _canvasRectTrans; // the main canvas's object
    Data::IGlobalCfg* _globalCfg = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    Data::IStageData* _stageData = nullptr;
    Data::IAccountData* _accountData = nullptr;
    Manager::IResourceSys* _resLoadSys = nullptr;
    Manager::IUIEventSystem* _uiEventSystem = nullptr;
    Manager::IGameSystem* _gameSystem = nullptr;
    Manager::IInventorySys* _inventorySys = nullptr;
    Manager::IStageSystem* _stageSystem = nullptr;
    Manager::IBattleSystem* _battleSystem = nullptr;
    Manager::IRewardSystem* _rewardSystem = nullptr;
    Manager::IAccountSystem* _accountSystem = nullptr;
};

} // namespace Zarn::UI
