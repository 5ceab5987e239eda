// Range checks of values read back from the save: the mend functions that DataStorage::Load takes.
// Each changes what cannot be used to what the game uses instead and returns why (empty when the
// value fits as it was stored); the store keeps the stored value aside.
//
//   storage.Load<int>(Consts::KExp, [](int& exp) { return SaveRange::AtLeast(exp, 0, 0); });
#pragma once

#include "api/Forward.h"

#include <cstdint>
#include <string>

namespace Zarn::Data {

struct LayRewardData;

namespace SaveRange {

// One saved stack holds at most this many full stacks of its item: far more than a bag stack
// (one full stack) or a claim's bank (144 rolls of three boxes) ever holds, and few enough that
// splitting it into the bag's stacks stays cheap.
inline constexpr int64_t kMaxFullStacks = 1000;

// value below least becomes use.
std::string AtLeast(int& value, int least, int use);
// value outside least..most becomes use.
std::string Within(int& value, int least, int most, int use);
// The most units a saved stack of the item may hold: its stack limit times kMaxFullStacks, or the
// int range for an item without a limit (or without a row).
int64_t MaxUnits(const ItemData& stack);
// Leaves out the stacks whose count is not 1..MaxUnits.
std::string Stacks(ItemList& stacks);
// Leaves out the equipment stacks of no piece; a negative enhancement level or experience becomes 0.
std::string Pieces(EquipList& pieces);
// Worn pieces keep their places (a list of wearers goes by position): each is one piece, and a
// negative enhancement level or experience becomes 0.
std::string WornPieces(EquipList& pieces);
// A card level below 1 becomes 1, a negative star count 0.
std::string Cards(CardList& cards);
// The bank of idle rewards: its item stacks and its equipment as above.
std::string Bank(LayRewardData& bank);

} // namespace SaveRange
} // namespace Zarn::Data
