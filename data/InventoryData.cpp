#include "data/InventoryData.h"

#include "api/InitTrace.h"
#include "util/MyLog.h"

#include <string>

namespace Zarn::Data {

void InventoryData::OnInit() {
    InitTrace::Note("InventoryData");
}

const cfg::card::Card* InventoryData::GetCardCfg(int cardId) const {
    for (const auto& row : cardCfg_) {
        if (row.Id() == cardId) {
            return &row;
        }
    }
    Uti::MyLog::Log("wrong card id :" + std::to_string(cardId));
    return nullptr;
}

} // namespace Zarn::Data
