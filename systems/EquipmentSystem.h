// Equipment: lookups, display texts, the equipment share of a hero's attributes, and the moves of
// the equipment popups.
#pragma once

#include "api/IEquipmentSystem.h"

namespace Zarn::Data {
class ICharacterData;
class IInventoryData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IInventorySys;

class EquipmentSystem final : public IEquipmentSystem {
public:
    Data::RowList<cfg::equip::Equip> EquipCfg() const override { return equipCfg_; }
    void SetEquipCfg(Data::RowList<cfg::equip::Equip> rows) override { equipCfg_ = rows; }
    const cfg::equip::Equip* GetEquipById(int id) const override;
    std::string GetAttrString(const Data::EquipData& equipData, int attrIndex = 1) override;
    std::map<int, int> GetAllAttr(const Data::CardData& card) override;
    int GetEquipAtk(const Data::CardData& card) override;
    int GetEquipDef(const Data::CardData& card) override;
    int GetEquipHp(const Data::CardData& card) override;
    std::string GetPositionStr(const Data::EquipData& equipData) override;
    std::string GetCareerStr(const Data::EquipData& equipData) override;
    Data::EquipDataPtr GetWornEquip(const Data::CardData& hero, int position) override;
    std::vector<EquipSelectEntry> GetEquipSelectLst(int type, const Data::CardData& hero,
                                                    const Data::EquipDataPtr& oldEquip) override;
    bool WearEquip(const Data::CardDataPtr& hero, const Data::EquipDataPtr& equip) override;
    bool ReplaceEquip(const Data::CardDataPtr& hero, const Data::EquipDataPtr& equip,
                      const Data::EquipDataPtr& oldEquip) override;
    bool TakeOffEquip(const Data::EquipDataPtr& equip) override;

protected:
    void OnInit() override;

private:
    // v + v x p of the worn totals of a flat attribute and its percentage.
    int GetEquipShare(const Data::CardData& card, int flatId, int percentId);
    // A worn total as the attribute dictionary reads it.
    float AttrValue(int id, int stored);

    Data::ICharacterData& GetCharacterData();
    Data::IInventoryData& GetInventoryData();
    IInventorySys& GetInventorySys();

    Data::RowList<cfg::equip::Equip> equipCfg_;
    Data::ICharacterData* _characterData = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    IInventorySys* _inventorySys = nullptr;
};

} // namespace Zarn::Manager
