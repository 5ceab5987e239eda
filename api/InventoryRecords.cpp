#include "api/InventoryRecords.h"

#include "api/CardData.h"
#include "api/ItemData.h"
#include "util/CommonUti.h"

#include <algorithm>

namespace Zarn::Data {

SelectedItem::SelectedItem(UI::ISlotItem* slot, ItemDataPtr itemData)
    : _selectedSlot(slot), _itemData(std::move(itemData)) {}

int SelectedItem::GetItemNum() const {
    return _itemData ? _itemData->Number : 0;
}

// Type 0 covers both a missing stack and a missing row; GetInfoType then falls through to Normal.
int SelectedItem::GetItemType() const {
    const auto* row = _itemData ? _itemData->Item() : nullptr;
    return row != nullptr ? row->Type() : 0;
}

InfoType SelectedItem::GetInfoType() const {
    switch (GetItemType()) {
    case 3:
    case 4:
    case 6:
        return InfoType::SetNum;
    case 5:
        return InfoType::Select;
    default:
        return InfoType::Normal;
    }
}

ItemUseResult::ItemUseResult(ItemList itemLst, CardList cardLst, EquipList equipLst)
    : _itemLst(std::move(itemLst)), _cardLst(std::move(cardLst)), _equipLst(std::move(equipLst)) {}

// Recounts from the lists: two cards and one stack of five units give 3.
int GrowthMaterial::GetSelectedCount() {
    SelectedCount.SetValue(static_cast<int>(CardMatLst.size() + ItemMatLst.size()));
    return SelectedCount.Value();
}

// Matches on ItemId alone and skips null entries. The result is the list's own stack, so changing
// its Number changes the selection.
ItemDataPtr GrowthMaterial::GetContainItem(const ItemData& itemData) const {
    for (const auto& stack : ItemMatLst) {
        if (stack && stack->ItemId == itemData.ItemId) {
            return stack;
        }
    }
    return nullptr;
}

int GrowthMaterial::GetContainItemNum(const ItemData& itemData) const {
    const ItemDataPtr stack = GetContainItem(itemData);
    return stack ? stack->Number : 0;
}

void GrowthMaterial::AddItemMat(ItemDataPtr itemData) {
    Uti::CommonUti::AddItemData(ItemMatLst, std::move(itemData));
    SelectedCount.SetValue(SelectedCount.Value() + 1);
}

void GrowthMaterial::RemoveItemMat(const ItemData& itemData) {
    Uti::CommonUti::RemoveItemData(ItemMatLst, itemData);
    SelectedCount.SetValue(SelectedCount.Value() - 1);
}

bool GrowthMaterial::HasCardMat(const CardDataPtr& cardData) const {
    return std::find(CardMatLst.begin(), CardMatLst.end(), cardData) != CardMatLst.end();
}

bool GrowthMaterial::AddCardMat(CardDataPtr cardData) {
    if (!cardData || HasCardMat(cardData)) {
        return false;
    }
    CardMatLst.push_back(std::move(cardData));
    SelectedCount.SetValue(SelectedCount.Value() + 1);
    return true;
}

bool GrowthMaterial::RemoveCardMat(const CardDataPtr& cardData) {
    auto it = std::find(CardMatLst.begin(), CardMatLst.end(), cardData);
    if (it == CardMatLst.end()) {
        return false;
    }
    CardMatLst.erase(it);
    SelectedCount.SetValue(SelectedCount.Value() - 1);
    return true;
}

// The count is reset last, so its listeners find both lists empty and Enough already false.
void GrowthMaterial::ClearData() {
    CardMatLst.clear();
    ItemMatLst.clear();
    Enough = false;
    SelectedCount.SetValue(0);
}

} // namespace Zarn::Data
