// Inventory operations: adding and taking item stacks, consuming materials and cards, a card's
// base attributes and level cap, the card group from the formation, new cards and growth
// previews, moving equipment between the package and the heroes, and using an item from the bag.
#pragma once

#include "api/Forward.h"
#include "framework/Roles.h"

#include <memory>
#include <string>
#include <vector>

namespace Zarn::Manager {

class IInventorySys : public Framework::ISystem {
public:
    // By the stacking rules; the stack object may become the package's own entry.
    virtual void AddItemToPkg(Data::ItemDataPtr itemData) = 0;
    virtual void AddItemToPkg(const Data::ItemList& itemDataLst) = 0;
    // Takes itemData.Number units of the item out of the package by the removal rule.
    virtual void RemoveItemInPkg(const Data::ItemData& itemData) = 0;
    virtual void RemoveItemInPkg(const Data::ItemList& itemDataLst) = 0;
    // Pays material stacks: each stack's units leave the package, from as many of the item's
    // stacks as it takes (first stacks first; emptied stacks go). All or nothing: false, with the
    // package unchanged, when it holds too few units of any item or the units did not leave it.
    virtual bool CanUseItem(const Data::ItemList& itemLst) = 0;
    virtual bool UseItem(const Data::ItemList& itemLst) = 0;
    // The cap of the card's current ten-level tier (10, 20, ... 100; 10 beyond 100).
    virtual int GetMaxLevel(const Data::CardData& cardData) const = 0;
    // The card's attack, defence and hit points without equipment: the base row of its quality
    // and stored level through the card multipliers. 0, with a warning naming the card, when
    // the base table has no row for them.
    virtual int GetAtk(const Data::CardData& card) = 0;
    virtual int GetDef(const Data::CardData& card) = 0;
    virtual int GetHp(const Data::CardData& card) = 0;
    // One card per hero, the best copy of each (sorts the package).
    virtual Data::CardList GetNoRepeatCardLst() = 0;
    // Sets IsOn and appends the card to the card group (no duplicate check).
    virtual void AddCardToFormation(Data::CardDataPtr cardData) = 0;
    // Rebuilds the card group from the hero names of the formation places ("" = empty place).
    // When the names differ from the last call's, the idle road is rebuilt (if checkChange).
    virtual void SetCardGroup(const std::vector<std::string>& nameLst, bool checkChange) = 0;
    // A new card of that row (row quality, level 1, star 0, fresh attributes), in no list; nullptr
    // when no card row has the id.
    virtual Data::CardDataPtr GetCardDataById(int id) = 0;
    // A preview of the card after its next growth step, in no list; nullptr when the level-up
    // table has no row for the card's level.
    virtual Data::CardDataPtr GetUpgradedCard(const Data::CardData& cardData) = 0;
    // One card drawn from the selected summon pool's rate row: r uniform from 1 to the weight sum
    // S, the first entry whose weight is at least r (r loses each weight passed); a new card of that
    // entry's card id (row quality, level 1, star 0). nullptr, with a warning, when the pool cannot
    // be drawn from. The caller adds the card to the package.
    virtual Data::CardDataPtr SummonHero() = 0;
    // Ten cards: ten values uniform from 0 to S (0 takes the first entry), each walked as above.
    // Empty when the pool cannot be drawn from.
    virtual Data::CardList SummonTenHero() = 0;
    // Consumes cards: each leaves the card package, its place in the card group becomes empty and
    // the pieces it wore go back into the package. All or nothing: false, changing nothing, unless
    // every card is a distinct card of the package.
    virtual bool CanUseCard(const Data::CardList& cardLst) = 0;
    virtual bool UseCard(const Data::CardList& cardLst) = 0;
    // The worn pieces whose holder is that very card object, in list order.
    virtual Data::EquipList GetAllEquipment(const Data::CardData& cardData) const = 0;
    // Into the package, merged into an equal stack when there is one.
    virtual void AddEquipToPkg(Data::EquipDataPtr equipData) = 0;
    // Takes a worn piece off its holder and puts it into the package; nothing for a piece that is
    // not worn.
    virtual void RemoveEquipHolder(const Data::EquipDataPtr& equipData) = 0;
    virtual void RemoveEquipHolder(const Data::EquipList& equipLst) = 0;

    // Debris units one exchange takes: the settings row of the first candidate hero's quality
    // (100007 for 2, 100008 for 3). 0 when the debris cannot be exchanged (no candidate, another
    // quality, or a setting that is not a positive number).
    virtual int GetDebrisCost(const Data::ItemData& debris) = 0;

    // Confirms the use of the selected bag stack. A fixed box (type 3) gives the contents of its
    // option row times AmountUsed. Hero debris (type 4) is exchanged when AmountUsed is a whole
    // number of exchanges (GetDebrisCost): each gives one hero drawn evenly from the debris's
    // candidates (a single candidate is given as it is). The used units are removed, the gains
    // added to the package, and the result (also stored as the global settings' ItemUseRes)
    // returned. Random bags (6) and every other type change nothing: nullptr. A use that could not
    // take its units out of the package grants nothing (nullptr).
    virtual std::shared_ptr<Data::ItemUseResult> UseSelectedItem(Data::SelectedItem& selected) = 0;
};

} // namespace Zarn::Manager
