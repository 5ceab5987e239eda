// The bag page an item of a given type is listed on (1 to 4; 10 for types the bag has no page
// for). The bag and the validator's check that every page has items share this one rule.
#pragma once

namespace cfg {

constexpr int BagPageOfItemType(int type) {
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
    case 5:
    case 6:
        return 3;
    case 4:
        return 4;
    default:
        return 10;
    }
}

} // namespace cfg
