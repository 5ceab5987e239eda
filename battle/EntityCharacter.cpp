/*
 * Keeps a combatant's hit points, energy and death flag within their limits and passes changes on
 * to the owner's callbacks. A stay on the field runs from Reset, through setting maxHp and the
 * callbacks, to InitValue, which opens forwarding, and ends with OnRecycle, which closes it.
 */
#include "battle/EntityCharacter.h"

#include "api/CardData.h"

#include <algorithm>

namespace Zarn::Game {

EntityCharacter::EntityCharacter() {
    // Each captures only `this`: held without a heap allocation.
    hp.Register([this](const int& v) {
        if (forwarding_ && onHpChange) {
            onHpChange(v);
        }
    });
    energy.Register([this](const int& v) {
        if (forwarding_ && onEnergyChange) {
            onEnergyChange(v);
        }
    });
    isDie.Register([this](const bool& v) {
        if (forwarding_ && onDie) {
            onDie(v);
        }
    });
}

// Forwarding closes first, and the values are set without events, so a reused object reports
// nothing while it is cleared. The callbacks are dropped too and must be assigned again.
void EntityCharacter::Reset() {
    forwarding_ = false;
    CardData.reset();
    maxHp = 0;
    hp.SetValueWithoutEvent(0);
    energy.SetValueWithoutEvent(0);
    isDie.SetValueWithoutEvent(false);
    maxEnergy = 100;
    atk = 0;
    def = 0;
    speed = 0;
    rangeType = Data::RangeType::Melee;
    onDie = nullptr;
    onHpChange = nullptr;
    onEnergyChange = nullptr;
}

// maxHp must be set before this call, since Reset leaves it at 0.
void EntityCharacter::InitValue() {
    hp.SetValueWithoutEvent(maxHp);
    energy.SetValueWithoutEvent(0);
    forwarding_ = true;
}

void EntityCharacter::ResetVal() {
    hp.SetValue(maxHp);
    energy.SetValue(0);
}

void EntityCharacter::OnRecycle() {
    forwarding_ = false;
}

void EntityCharacter::AddHp(int val) {
    if (hp.Value() != maxHp) {
        hp.SetValue(std::min(hp.Value() + val, maxHp));
    }
}

void EntityCharacter::ReduceHp(int val) {
    // A hit equal to the remaining points kills: 30 against 30 fails this test, while 29 leaves 1.
    if (val < hp.Value()) {
        hp.SetValue(hp.Value() - val);
    } else {
        hp.SetValue(0);
        isDie.SetValue(true);
    }
}

void EntityCharacter::AddEnergy(int val) {
    if (energy.Value() != maxEnergy) {
        // At 90 of 100, a gain of 20 stops at 100; at the cap nothing is set.
        energy.SetValue(std::min(energy.Value() + val, maxEnergy));
    }
}

void EntityCharacter::ReduceEnergy(int val) {
    if (val < energy.Value()) {
        energy.SetValue(energy.Value() - val);
    } else {
        energy.SetValue(0);
    }
}

} // namespace Zarn::Game
