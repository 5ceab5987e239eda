// The inventory: items, cards, equipment (saved), and the item and card tables.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IInventoryData : public Framework::IModel {
public:
    virtual RowList<cfg::item::Item> ItemCfg() const = 0;
    virtual void SetItemCfg(RowList<cfg::item::Item> rows) = 0;
    virtual RowList<cfg::card::Card> CardCfg() const = 0;
    virtual void SetCardCfg(RowList<cfg::card::Card> rows) = 0;
    virtual RowList<cfg::cardBaseAttr::CardBaseAttr> CardBaseAttrCfg() const = 0;
    virtual void SetCardBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) = 0;
    // The first card row with that id, or nullptr.
    virtual const cfg::card::Card* GetCardCfg(int cardId) const = 0;
    // Loads the saved inventory; called once the tables are in.
    virtual void InitData() = 0;
    virtual void SaveData() = 0;
};

} // namespace Zarn::Data
