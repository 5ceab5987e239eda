/*
 * Gives interface components their models and systems through one lookup-and-keep helper, and
 * turns world positions into canvas positions. Each getter pairs one pointer field with a registry
 * lookup that runs when the field is still null. The canvas and the camera come from UIRoot's
 * static state instead, so the position code gives a usable result only once a root has woken.
 */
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
#include "ui/UIRoot.h"

namespace Zarn::UI {

namespace {

template <class I> I& Cached(I*& field, I& (*lookup)()) {
    if (field == nullptr) {
        field = &lookup();
    }
    return *field;
}

template <class I> I& Model() {
    return ZarnBase::Interface().GetModel<I>();
}
template <class I> I& System() {
    return ZarnBase::Interface().GetSystem<I>();
}

} // namespace

Data::IGlobalCfg& UIBase::GetGlobalCfg() {
    return Cached(_globalCfg, &Model<Data::IGlobalCfg>);
}
Data::IInventoryData& UIBase::GetInventoryData() {
    return Cached(_inventoryData, &Model<Data::IInventoryData>);
}
Data::IStageData& UIBase::GetStageData() {
    return Cached(_stageData, &Model<Data::IStageData>);
}
Data::IAccountData& UIBase::GetAccountData() {
    return Cached(_accountData, &Model<Data::IAccountData>);
}
Manager::IResourceSys& UIBase::GetResLoad() {
    return Cached(_resLoadSys, &System<Manager::IResourceSys>);
}
Manager::IUIEventSystem& UIBase::GetUIEventSys() {
    return Cached(_uiEventSystem, &System<Manager::IUIEventSystem>);
}
Manager::IGameSystem& UIBase::GetGameSys() {
    return Cached(_gameSystem, &System<Manager::IGameSystem>);
}
Manager::IInventorySys& UIBase::GetInventorySys() {
    return Cached(_inventorySys, &System<Manager::IInventorySys>);
}
Manager::IStageSystem& UIBase::GetStageSys() {
    return Cached(_stageSystem, &System<Manager::IStageSystem>);
}
Manager::IBattleSystem& UIBase::GetBattleSys() {
    return Cached(_battleSystem, &System<Manager::IBattleSystem>);
}
Manager::IRewardSystem& UIBase::GetRewardSys() {
    return Cached(_rewardSystem, &System<Manager::IRewardSystem>);
}
Manager::IAccountSystem& UIBase::GetAccountSys() {
    return Cached(_accountSystem, &System<Manager::IAccountSystem>);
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
