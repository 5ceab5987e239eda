// One stack of one item. Stacks are shared objects (ItemDataPtr): the stacking rules of
// CommonUti may change a stack that is added and make it an entry of the list.
#pragma once

#include "api/Forward.h"
#include "config/Rows.h"
#include "util/ItemVal.h"

namespace Zarn::Data {

class ItemData {
public:
    int ItemId = 0;
    int Number = 0; // units in this stack

    // Empty (all zero, no row), as read back from the save store.
    ItemData() = default;
    // number units of the row's item. The row must outlive the stack (rows live with the tables).
    explicit ItemData(const cfg::item::Item& item, int number = 1);

    // The item's row. A stack without a bound row looks it up by ItemId in the inventory model
    // (through the registry, once it exists) and keeps it; nullptr when no row has the id.
    const cfg::item::Item* Item() const;
    // The item's name in the player's language (the row's name without a language text); "" without
    // a row.
    std::string GetDisplayName() const;
    // The row's description in the player's language ("" without a row).
    std::string GetDisplayDesc() const;
    void BindItem(const cfg::item::Item& item) { _Item = &item; }
    // The bag page of the item's type: 1..4 as they are, 5 and 6 give 3, any other type 10.
    int GetPageType() const;

private:
    mutable const cfg::item::Item* _Item = nullptr;
};

} // namespace Zarn::Data
