// An item or equipment id with a count: what one entry of a reward box or bag yields, before it
// becomes a stack. A plain pair; ids above 1000000 are items, ids above 100000 equipment.
#pragma once

namespace Zarn::Data {

struct ItemVal {
    int ItemId = 0;
    int Number = 0;

    ItemVal() = default;
    ItemVal(int itemId, int number) : ItemId(itemId), Number(number) {}
    bool operator==(const ItemVal&) const = default;
};

} // namespace Zarn::Data
