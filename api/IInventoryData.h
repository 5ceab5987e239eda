// The inventory: item stacks, the card package, the card group and equipment (saved), and the
// item, card and base-attribute tables.
//
// Invariants kept by the inventory operations: a card of CardGroup is the same object as one of
// CardPackage (an entry may be empty); a piece of EquipHasHolder has Number 1 and a Holder; a
// piece of EquipInPkg has none; the stacks of one limited item hold at most its Overlay each,
// and an unlimited item (Overlay 0) has a single stack.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "framework/Roles.h"

#include <string>
#include <string_view>

namespace Zarn::Data {

class IInventoryData : public Framework::IModel {
public:
    // Loads the saved lists (called by the start-up once the three tables are in). A missing key
    // is written at once from the current value; a stored value that does not fit is reported and
    // the current value kept.
    virtual void InitData() = 0;
    // Writes "Item", "CardGroup", "CardPackage", "Equip", "EquipHasHolder", "EquipHolderLst", in
    // that order, in one transaction. Group and holder positions are taken from the package now.
    virtual void SaveData() = 0;

    virtual RowList<cfg::item::Item> ItemCfg() const = 0;
    virtual void SetItemCfg(RowList<cfg::item::Item> rows) = 0;
    // The item row with that id, or nullptr.
    virtual const cfg::item::Item* GetItemById(int id) const = 0;
    // A new stack of num units of that item. An unknown id gives a stack without a row (warned).
    virtual ItemDataPtr GetItemData(int id, int num = 1) const = 0;
    virtual ItemList& ItemInPkg() = 0;
    virtual void SetItemInPkg(ItemList items) = 0;
    // The first stack of that item in the package, or nullptr.
    virtual ItemDataPtr GetItemDataInPkg(int id) const = 0;
    virtual int GetCoinNum() const = 0;
    virtual int GetDiamondNum() const = 0;
    virtual int GetCardExp() const = 0;
    virtual int GetLikability() const = 0;
    virtual int GetTicketNor() const = 0;
    virtual int GetTicketRace() const = 0;
    virtual int GetTicketLimit() const = 0;
    virtual int GetTicketSp() const = 0;
    // Units of the first stack of that item only; 0 when there is none.
    virtual int GetItemCount(int itemId) const = 0;
    // Nominal capacity of the card package (100); shown, never enforced.
    virtual int PkgSize() const = 0;
    virtual void SetPkgSize(int size) = 0;
    // "<color=#00AD43>{cards}</color>/{PkgSize}"
    virtual std::string GetPkgLimitStr() const = 0;

    virtual CardList& CardPackage() = 0;
    virtual void SetCardPackage(CardList cards) = 0;
    // Sorts the package itself (higher quality first, then higher level) and returns it.
    virtual CardList& GetSortedCardInPkg() = 0;
    // The first card whose hero name (GetCharName) equals charName exactly, or nullptr.
    virtual CardDataPtr GetPkgCardByCharName(std::string_view charName) const = 0;
    // nullptr for an empty name; else the first card whose row res equals the name in lower case.
    virtual CardDataPtr GetCardDataByName(std::string_view cardName) const = 0;
    virtual CardList& CardGroup() = 0;
    virtual void SetCardGroup(CardList group) = 0;
    // Entries of CardGroup that hold a card.
    virtual int GetCardGroupCount() const = 0;

    virtual RowList<cfg::card::Card> CardCfg() const = 0;
    virtual void SetCardCfg(RowList<cfg::card::Card> rows) = 0;
    // The card row with that id, or nullptr.
    virtual const cfg::card::Card* GetCardById(int id) const = 0;
    virtual RowList<cfg::cardBaseAttr::CardBaseAttr> CardBaseAttrCfg() const = 0;
    virtual void SetCardBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) = 0;
    // The first base-attribute row with that quality and level, or nullptr.
    virtual const cfg::cardBaseAttr::CardBaseAttr* GetCardBaseAttr(int quality, int level) const = 0;

    virtual EquipList& EquipInPkg() = 0;
    virtual void SetEquipInPkg(EquipList pieces) = 0;
    virtual EquipList& EquipHasHolder() = 0;
    virtual void SetEquipHasHolder(EquipList pieces) = 0;
};

} // namespace Zarn::Data
