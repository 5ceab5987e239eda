// Inventory operations and a card's own attributes.
#pragma once

#include "api/Forward.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IInventorySys : public Framework::ISystem {
public:
    // The card's attack, defence and hit points without equipment.
    virtual int GetAtk(const Data::CardData& card) = 0;
    virtual int GetDef(const Data::CardData& card) = 0;
    virtual int GetHp(const Data::CardData& card) = 0;
};

} // namespace Zarn::Manager
