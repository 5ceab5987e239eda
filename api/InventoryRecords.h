// The small records the bag and growth screens pass around: the picked bag stack, what an item
// use produced, and the growth materials picked for a card.
#pragma once

#include "api/Forward.h"
#include "core/Enums.h"
#include "framework/BindableProperty.h"

namespace Zarn::Data {

// The stack the player tapped in the bag.
class SelectedItem {
public:
    // slot: the widget that was tapped (not owned, may be null); itemData: the package's own stack.
    SelectedItem(UI::ISlotItem* slot, ItemDataPtr itemData);

    int AmountUsed = 0; // units the player has chosen to use

    UI::ISlotItem* SelectedSlot() const { return _selectedSlot; }
    const ItemDataPtr& GetItemData() const { return _itemData; }
    int GetItemNum() const;
    // The row's type; 0 when the stack has no row.
    int GetItemType() const;
    // SetNum for types 3, 4 and 6, Select for type 5, Normal for every other type.
    InfoType GetInfoType() const;

private:
    UI::ISlotItem* _selectedSlot = nullptr;
    ItemDataPtr _itemData;
};

// What an item use or a reward claim produced, for the reward popup.
class ItemUseResult {
public:
    ItemUseResult() = default;
    ItemUseResult(ItemList itemLst, CardList cardLst, EquipList equipLst);

    ItemList& GetRewardItem() { return _itemLst; }
    CardList& GetRewardCard() { return _cardLst; }
    EquipList& GetRewardEquip() { return _equipLst; }

private:
    ItemList _itemLst;
    CardList _cardLst;
    EquipList _equipLst;
};

// The materials chosen on the growth popup. One object lives with the global settings model and
// is cleared, never replaced, so listeners of SelectedCount stay registered.
class GrowthMaterial {
public:
    CardList CardMatLst; // the package's own card objects
    ItemList ItemMatLst; // units chosen, stacked by the item stacking rules
    bool Enough = false;
    Framework::BindableProperty<int> SelectedCount{0};

    // Sets SelectedCount to the cards plus the item stacks (not units) chosen, and returns it.
    int GetSelectedCount();
    // Units of the first chosen stack of that item, else 0.
    int GetContainItemNum(const ItemData& itemData) const;
    // The first chosen stack of that item, else nullptr.
    ItemDataPtr GetContainItem(const ItemData& itemData) const;
    void AddItemMat(ItemDataPtr itemData);
    void RemoveItemMat(const ItemData& itemData);
    // Adds the card unless it is null or chosen already (a card pays once); true when added.
    bool AddCardMat(CardDataPtr cardData);
    // Drops that card object; true when it was chosen (the count changes only then).
    bool RemoveCardMat(const CardDataPtr& cardData);
    bool HasCardMat(const CardDataPtr& cardData) const;
    void ClearData();
};

} // namespace Zarn::Data
