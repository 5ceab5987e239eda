#include "systems/InventorySys.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void InventorySys::OnInit() {
    InitTrace::Note("InventorySys");
}

int InventorySys::GetAtk(const Data::CardData& /*card*/) {
    return 0;
}

int InventorySys::GetDef(const Data::CardData& /*card*/) {
    return 0;
}

int InventorySys::GetHp(const Data::CardData& /*card*/) {
    return 0;
}

} // namespace Zarn::Manager
