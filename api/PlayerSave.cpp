#include "api/PlayerSave.h"

#include "api/DataStorage.h"
#include "api/IAccountData.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ZarnBase.h"

namespace Zarn {

bool SavePlayerState(ZarnBase& reg) {
    // Each model's save is a batch of its own; inside this one the three land together.
    auto batch = reg.GetUtility<Data::DataStorage>().BeginSave("game");
    reg.GetModel<Data::IInventoryData>().SaveData();
    reg.GetModel<Data::IAccountData>().SaveData();
    reg.GetModel<Data::IStageData>().SaveData();
    return batch.Commit();
}

} // namespace Zarn
