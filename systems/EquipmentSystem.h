// Equipment. Wearing, selecting and the bonuses of worn pieces arrive with the equipment issue.
#pragma once

#include "api/IEquipmentSystem.h"

namespace Zarn::Manager {

class EquipmentSystem final : public IEquipmentSystem {
public:
    Data::RowList<cfg::equip::Equip> EquipCfg() const override { return equipCfg_; }
    void SetEquipCfg(Data::RowList<cfg::equip::Equip> rows) override { equipCfg_ = rows; }
    const cfg::equip::Equip* GetEquipById(int id) const override;
    // 0 until worn equipment exists.
    int GetEquipAtk(const Data::CardData& card) override;
    int GetEquipDef(const Data::CardData& card) override;
    int GetEquipHp(const Data::CardData& card) override;

protected:
    void OnInit() override;

private:
    Data::RowList<cfg::equip::Equip> equipCfg_;
};

} // namespace Zarn::Manager
