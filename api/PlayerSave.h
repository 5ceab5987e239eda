// The player's state saved as one: the inventory, the account and the stage progress land in one
// transaction, so that a crash keeps all three from one moment (a trophy with the stage it was
// won at, a payment with what it bought). Quitting, losing the focus and showing the main city
// save through it; a caller that must land more keys in the same moment (the first-run grant with
// its mark) opens its own batch around it, which this one joins.
#pragma once

namespace Zarn {

class ZarnBase;

// true when all three were stored; false, reported by the save store utility, when nothing was.
bool SavePlayerState(ZarnBase& reg);

} // namespace Zarn
