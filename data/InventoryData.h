// The inventory and its tables. Items, cards, equipment and their saving arrive with the
// inventory issue.
#pragma once

#include "api/IInventoryData.h"

namespace Zarn::Data {

class InventoryData final : public IInventoryData {
public:
    RowList<cfg::item::Item> ItemCfg() const override { return itemCfg_; }
    void SetItemCfg(RowList<cfg::item::Item> rows) override { itemCfg_ = rows; }
    RowList<cfg::card::Card> CardCfg() const override { return cardCfg_; }
    void SetCardCfg(RowList<cfg::card::Card> rows) override { cardCfg_ = rows; }
    RowList<cfg::cardBaseAttr::CardBaseAttr> CardBaseAttrCfg() const override { return cardBaseAttrCfg_; }
    void SetCardBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) override {
        cardBaseAttrCfg_ = rows;
    }
    const cfg::card::Card* GetCardCfg(int cardId) const override;
    // No saved inventory exists before the save store; nothing to load yet.
    void InitData() override {}
    void SaveData() override {}

protected:
    void OnInit() override;

private:
    RowList<cfg::item::Item> itemCfg_;
    RowList<cfg::card::Card> cardCfg_;
    RowList<cfg::cardBaseAttr::CardBaseAttr> cardBaseAttrCfg_;
};

} // namespace Zarn::Data
