// A combatant's live values: hit points, energy and death as bindable values, attack and defence,
// melee or ranged, and three forwarded actions that tell the combatant of every change.
//
// One object per combatant, reused when the pooled combatant returns: Reset() makes it as new.
// The forwarding listeners are registered once, when the object is made, and call the actions
// only once InitValue has run, which is what registering them there would do; so a combatant's
// return to the field allocates nothing.
#pragma once

#include "api/Forward.h"
#include "core/Enums.h"
#include "framework/BindableProperty.h"

#include <functional>

namespace Zarn::Game {

class EntityCharacter {
public:
    EntityCharacter();
    EntityCharacter(const EntityCharacter&) = delete;
    EntityCharacter& operator=(const EntityCharacter&) = delete;

    Data::CardDataPtr CardData;
    int maxHp = 0;
    Framework::BindableProperty<int> hp;
    Framework::BindableProperty<int> energy;
    Framework::BindableProperty<bool> isDie;
    int maxEnergy = 100;
    int atk = 0;
    int def = 0;
    int speed = 0; // never set or read
    Data::RangeType rangeType = Data::RangeType::Melee;
    std::function<void(bool)> onDie;
    std::function<void(int)> onHpChange;
    std::function<void(int)> onEnergyChange;

    // As a new object: no card, values 0, not dead, nothing forwarded.
    void Reset();
    // hp = maxHp and energy = 0 without notifying; later changes are forwarded from now on.
    void InitValue();
    // hp = maxHp and energy = 0, notifying (between idle waves).
    void ResetVal();
    // Stops forwarding (the combatant leaves).
    void OnRecycle();
    void AddHp(int val);
    // Hit points floored at 0; at 0 isDie becomes true (after the hit points were told).
    void ReduceHp(int val);
    // Capped at maxEnergy.
    void AddEnergy(int val);
    // Floored at 0.
    void ReduceEnergy(int val);
    int GetEnergy() const { return energy.Value(); }

private:
    bool forwarding_ = false;
};

} // namespace Zarn::Game
