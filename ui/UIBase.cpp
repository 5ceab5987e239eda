#include "ui/UIBase.h"

#include "api/IAccountData.h"
#include "api/IAccountSystem.h"
#include "api/IBattleSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IResourceSys.h"
#include "api/IRewardSystem.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "framework/Cached.h"
#include "ui/UIRoot.h"

namespace Zarn::UI {

void UIBase::TieToObject(const Framework::UnRegisterHandle& handle) {
    handle.UnRegisterWhenGameObjectDestroyed(*gameObject());
}

Data::IGlobalCfg& UIBase::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}
Data::IInventoryData& UIBase::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}
Data::IStageData& UIBase::GetStageData() {
    return Framework::Cached(_stageData, *this);
}
Data::IAccountData& UIBase::GetAccountData() {
    return Framework::Cached(_accountData, *this);
}
Manager::IResourceSys& UIBase::GetResLoad() {
    return Framework::Cached(_resLoadSys, *this);
}
Manager::IUIEventSystem& UIBase::GetUIEventSys() {
    return Framework::Cached(_uiEventSystem, *this);
}
Manager::IGameSystem& UIBase::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}
Manager::IInventorySys& UIBase::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}
Manager::IStageSystem& UIBase::GetStageSys() {
    return Framework::Cached(_stageSystem, *this);
}
Manager::IBattleSystem& UIBase::GetBattleSys() {
    return Framework::Cached(_battleSystem, *this);
}
Manager::IRewardSystem& UIBase::GetRewardSys() {
    return Framework::Cached(_rewardSystem, *this);
}
Manager::IAccountSystem& UIBase::GetAccountSys() {
    return Framework::Cached(_accountSystem, *this);
}

Engine::RectTransform* UIBase::GetCanvasRectTrans() {
    // The kept object is looked up again once it has been destroyed, for example with its scene. A
    // failed lookup leaves the flag false, so the next call tries again instead of keeping the
    // null.
    if (!_hasCanvasRectTrans || !_canvasRectTrans) {
        Engine::Canvas* canvas = UIRoot::MainCanvas();
        _canvasRectTrans = canvas != nullptr ? canvas->gameObject() : nullptr;
        _hasCanvasRectTrans = static_cast<bool>(_canvasRectTrans);
    }
    Engine::GameObject* go = _canvasRectTrans.Get();
    return go != nullptr ? go->rectTransform() : nullptr;
}

void UIBase::SetSprite(Engine::Image* image, std::string_view spriteName) {
    GetResLoad().SetImageAsync(image, spriteName);
}

Engine::Vec3 UIBase::SetUIPosWithWorld(Engine::Vec3 worldPos) {
    const Engine::Camera* cam = UIRoot::UICamera();
    Engine::RectTransform* canvas = GetCanvasRectTrans();
    if (cam == nullptr || canvas == nullptr) {
        return {};
    }
    // The same camera serves both steps, world to screen and screen to canvas; with two different
    // cameras the point would not land over the target.
    const Engine::Vec2 screen = Engine::RectTransformUtility::WorldToScreenPoint(cam, worldPos);
    Engine::Vec2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, screen, cam, local)) {
        return {};
    }
    // The horizontal scale is applied to both axes: local (100, 50) at scale 0.01 gives (1, 0.5,
    // 0).
    const float scale = canvas->localScale().x;
    return {local.x * scale, local.y * scale, 0.f};
}

} // namespace Zarn::UI
