// Inventory operations. Item use, stacking and the attribute formula arrive with the inventory
// operations issue.
#pragma once

#include "api/IInventorySys.h"

namespace Zarn::Manager {

class InventorySys final : public IInventorySys {
public:
    // 0 until the card-attribute formula is built.
    int GetAtk(const Data::CardData& card) override;
    int GetDef(const Data::CardData& card) override;
    int GetHp(const Data::CardData& card) override;

protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
