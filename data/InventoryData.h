// The inventory: item stacks, the card package and group, equipment in the package and worn
// (all saved), and the item, card and base-attribute tables.
#pragma once

#include "api/IInventoryData.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zarn::Data {

// A forward declaration is enough here, since the header only names a reference to the type; the
// source file includes the full definition.
class DataStorage;

class InventoryData final : public IInventoryData {
public:
    InventoryData();
    ~InventoryData() override;

    void InitData() override;
    void SaveData() override;

    RowList<cfg::item::Item> ItemCfg() const override { return itemCfg_; }
    void SetItemCfg(RowList<cfg::item::Item> rows) override { itemCfg_ = rows; }
    const cfg::item::Item* GetItemById(int id) const override;
    // Makes a new stack and does not add it to the package.
    ItemDataPtr GetItemData(int id, int num = 1) const override;
    // Gives the stored list itself, so callers add and remove stacks directly.
    ItemList& ItemInPkg() override { return itemInPkg_; }
    void SetItemInPkg(ItemList items) override { itemInPkg_ = std::move(items); }
    ItemDataPtr GetItemDataInPkg(int id) const override;
    int GetCoinNum() const override;
    int GetDiamondNum() const override;
    int GetCardExp() const override;
    int GetLikability() const override;
    int GetTicketNor() const override;
    int GetTicketRace() const override;
    int GetTicketLimit() const override;
    int GetTicketSp() const override;
    int GetItemCount(int itemId) const override;
    int PkgSize() const override { return pkgSize_; }
    // Changes the stated size only; no card is removed when the package already holds more.
    void SetPkgSize(int size) override { pkgSize_ = size; }
    std::string GetPkgLimitStr() const override;

    CardList& CardPackage() override { return cardPackage_; }
    void SetCardPackage(CardList cards) override { cardPackage_ = std::move(cards); }
    // Reorders the stored package and returns it, so positions noted before the call no longer
    // apply.
    CardList& GetSortedCardInPkg() override;
    CardDataPtr GetPkgCardByCharName(std::string_view charName) const override;
    // Matches the card row's Res, whereas GetPkgCardByCharName matches the character's name. An
    // empty name finds nothing.
    CardDataPtr GetCardDataByName(std::string_view cardName) const override;
    CardList& CardGroup() override { return cardGroup_; }
    // Does not touch the IsOn flag of the cards that join or leave.
    void SetCardGroup(CardList group) override { cardGroup_ = std::move(group); }
    int GetCardGroupCount() const override;

    RowList<cfg::card::Card> CardCfg() const override { return cardCfg_; }
    void SetCardCfg(RowList<cfg::card::Card> rows) override { cardCfg_ = rows; }
    const cfg::card::Card* GetCardById(int id) const override;
    RowList<cfg::cardBaseAttr::CardBaseAttr> CardBaseAttrCfg() const override { return cardBaseAttrCfg_; }
    void SetCardBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) override;
    const cfg::cardBaseAttr::CardBaseAttr* GetCardBaseAttr(int quality, int level) const override;

    EquipList& EquipInPkg() override { return equipInPkg_; }
    void SetEquipInPkg(EquipList pieces) override { equipInPkg_ = std::move(pieces); }
    EquipList& EquipHasHolder() override { return equipHasHolder_; }
    // Holder pointers must already be set on the pieces, because saving derives the holder
    // positions from them.
    void SetEquipHasHolder(EquipList pieces) override { equipHasHolder_ = std::move(pieces); }

    // The base-attribute rows by quality, then level (nothing relies on their order).
    std::vector<const cfg::cardBaseAttr::CardBaseAttr*> SortCardBaseAttr() const;

protected:
    void OnInit() override;

private:
    DataStorage& Storage() const;
    // Relies on the item and card tables being set.
    void LoadData();
    // Positions in the package of each group entry, and of each worn piece's holder (-1: none).
    std::vector<int> CardGroupIdxLst() const;
    std::vector<int> EquipHolderLst() const;
    int PositionInPackage(const CardData* card) const;

    RowList<cfg::item::Item> itemCfg_;
    RowList<cfg::card::Card> cardCfg_;
    RowList<cfg::cardBaseAttr::CardBaseAttr> cardBaseAttrCfg_;
    // The first row of each (quality, level) in file order, made with the rows: every attribute
    // query of every card (battles, growth, the simulator) looks one up.
    std::unordered_map<uint64_t, const cfg::cardBaseAttr::CardBaseAttr*> cardBaseAttrIndex_;
    ItemList itemInPkg_;
    int pkgSize_ = 100;
    CardList cardPackage_;
    CardList cardGroup_;
    EquipList equipInPkg_;
    EquipList equipHasHolder_;
    // Set once the saved inventory has been read: until then the lists are empty stand-ins, and a
    // save (a quit during the start-up) would store them over the player's bag.
    bool loaded_ = false;
};

} // namespace Zarn::Data
