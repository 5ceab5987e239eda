// Records that interfaces and events name but do not need to see, and how they are held: the
// player's cards, stacks and pieces are shared objects (a card of the card group is the same
// object as one of the card package; a worn piece points at its wearer), so lists hold
// shared_ptr and identity means the same object.
#pragma once

#include <memory>
#include <vector>

namespace Zarn::Data {
class CardData;       // a hero or enemy card (player state)
class EquipData;      // a stack of equipment pieces, or one worn piece (inventory)
class ItemData;       // one item stack (inventory)
class SelectedItem;   // the bag slot last picked
class ItemUseResult;  // what an item use produced
class GrowthMaterial; // growth materials picked for a card

using CardDataPtr = std::shared_ptr<CardData>;
using CardList = std::vector<CardDataPtr>;
using ItemDataPtr = std::shared_ptr<ItemData>;
using ItemList = std::vector<ItemDataPtr>;
using EquipDataPtr = std::shared_ptr<EquipData>;
using EquipList = std::vector<EquipDataPtr>;
} // namespace Zarn::Data

namespace Zarn::Game {
class Character;  // a combatant on a battlefield (battle/)
class ICombatant; // what other folders see of it (api/ICombatant.h)
} // namespace Zarn::Game

namespace Zarn::UI {
class ISlotItem; // a bag slot widget
} // namespace Zarn::UI
