#include "systems/EquipmentSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void EquipmentSystem::OnInit() {
    InitTrace::Note("EquipmentSystem");
}

const cfg::equip::Equip* EquipmentSystem::GetEquipById(int id) const {
    for (const auto& row : equipCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    return nullptr;
}

int EquipmentSystem::GetEquipAtk(const Data::CardData& /*card*/) {
    return 0;
}

int EquipmentSystem::GetEquipDef(const Data::CardData& /*card*/) {
    return 0;
}

int EquipmentSystem::GetEquipHp(const Data::CardData& /*card*/) {
    return 0;
}

} // namespace Zarn::Manager
