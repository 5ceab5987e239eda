// The bar above a fighter (pool names "Slider_StatusBar" for companions, "Slider_StatusBar_enemy"
// for enemies): a health fill and an energy fill, shown and hidden through its animator's bool
// "Show", flickering on the trigger "Flicker" when health reaches zero. Every frame it stands at
// the interface position of its fighter (SetUIPosWithWorld, a position in the canvas's world
// units); the template lifts the fills above the fighter's head. The fighter drives the fills (IStatusBar)
// and gives the bar back when it leaves the battle.
//
// Both battle kinds make their bars the same way: the battle screen under its "sliderParent", the
// world canvas under its "SliderParent" (the idle road):
//
//   RegisterEvent<Event::SpawnStatusBarEvt>([parent](const auto& evt) {
//       UI::StatusBar::Spawn(parent, evt);
//   });
#pragma once

#include "api/Events.h"
#include "api/ICombatant.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

namespace Engine {
class Animator;
class GameObject;
class Slider;
class Transform;
} // namespace Engine

namespace Zarn::UI {

class StatusBar final : public UIBase, public IStatusBar {
public:
    // Preset by the template.
    Engine::ObjectRef<Engine::Slider> hpSlider;
    Engine::ObjectRef<Engine::Slider> energySlider;
    Engine::ObjectRef<Engine::Animator> _showAni; // bool "Show", trigger "Flicker"

    // Takes the bar of the event's side from the pool under parent (scale one), makes it follow
    // the fighter, fills it (RefreshSlider) and hands it to the fighter (SetStateBar). nullptr
    // when the event has no fighter, parent is null or the pool has no such template.
    static StatusBar* Spawn(Engine::Transform* parent, const Event::SpawnStatusBarEvt& evt);

    void RefreshSlider() override;
    void SetHide(bool hide) override;
    void SetHpSlider(float val) override;
    void SetEnergySlider(float val) override;
    void Restore() override;

    // The fighter the bar follows (nullptr once it is gone or the bar went back to the pool).
    Engine::Transform* Target() const;
    // Hidden through the animator's "Show" (false without an animator).
    bool Hidden() const;
    float Hp() const;
    float Energy() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void Follow();

    bool _hasAni = false;
    Engine::ObjectRef<Engine::GameObject> target_; // set by Spawn
};

} // namespace Zarn::UI
