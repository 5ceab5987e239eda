// Equipment: the equipment table and what worn pieces add to a card.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IEquipmentSystem : public Framework::ISystem {
public:
    virtual Data::RowList<cfg::equip::Equip> EquipCfg() const = 0;
    virtual void SetEquipCfg(Data::RowList<cfg::equip::Equip> rows) = 0;
    // The first equipment row with that id, or nullptr.
    virtual const cfg::equip::Equip* GetEquipById(int id) const = 0;
    virtual int GetEquipAtk(const Data::CardData& card) = 0;
    virtual int GetEquipDef(const Data::CardData& card) = 0;
    virtual int GetEquipHp(const Data::CardData& card) = 0;
};

} // namespace Zarn::Manager
