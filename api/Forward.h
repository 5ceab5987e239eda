// Records of later issues that interfaces and events name but do not need to see: held by
// pointer (events) or shared_ptr (shared selection state).
#pragma once

namespace Zarn::Data {
class CardData;       // a hero or enemy card (player state)
class EquipData;      // one piece of equipment (inventory)
class ItemData;       // one item stack (inventory)
class SelectedItem;   // the bag slot last picked
class ItemUseResult;  // what an item use produced
class GrowthMaterial; // growth materials picked for a card
} // namespace Zarn::Data

namespace Zarn::Game {
class Character; // a combatant on a battlefield
} // namespace Zarn::Game
