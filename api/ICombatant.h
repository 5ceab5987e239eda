// What the parts of the game other than the battle see of a combatant: the interface attaches its
// health and energy bar, the idle road heals and removes its fighters. The combatant itself is
// battle/Character; find it behind a roster entry with
//   transform->gameObject()->GetComponent<Zarn::Game::ICombatant>().
#pragma once

#include "core/Enums.h"

namespace Engine {
class Transform;
}

namespace Zarn::UI {

// A health and energy bar above a fighter (the battle screen's StatusBar).
class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    // Health full, energy empty, shown.
    virtual void RefreshSlider() = 0;
    virtual void SetHide(bool hide) = 0;
    // Fills in 0..1; health at 0 or below also flickers.
    virtual void SetHpSlider(float val) = 0;
    virtual void SetEnergySlider(float val) = 0;
    // Back to the pool; the bar is not used again by its fighter.
    virtual void Restore() = 0;
};

} // namespace Zarn::UI

namespace Zarn::Game {

class ICombatant {
public:
    virtual ~ICombatant() = default;
    virtual Data::CampType Camp() const = 0;
    // The fighter's own transform (a bar follows it).
    virtual Engine::Transform& CombatantTransform() = 0;
    // The bar the interface made for it (not owned; the fighter gives it back when it leaves).
    virtual void SetStateBar(UI::IStatusBar* bar) = 0;
    // Hit points back to the maximum, energy 0 (between idle waves).
    virtual void ResetData() = 0;
    // Leaves the battle: its timers, effects and bar are given back, the object returns to the pool.
    virtual void Restore() = 0;
};

} // namespace Zarn::Game
