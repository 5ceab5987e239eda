/*
 * Decides by a random draw whether a reward box pays out, and merges one set of idle rewards into
 * another, changing the target in place.
 */
#include "api/RewardRecords.h"

#include "api/ItemData.h"
#include "core/Consts.h"

namespace Zarn::Data {

bool BoxRate::TryGet(const Uti::CommonUti::RandomRange& random) const {
    // Without this exit a draw of 0 would pass as 0 >= 0.
    if (Rate == 0) {
        return false;
    }
    return Rate >= Uti::CommonUti::DrawIntuitive(random, 0, Consts::FloatToINT);
}

LayRewardData& LayRewardDataExpand::AddRewardData(LayRewardData& target, const LayRewardData& added) {
    Uti::CommonUti::AddItemDataLst(target.RewardItemLst, added.RewardItemLst);
    target.RewardEquipLst.insert(target.RewardEquipLst.end(), added.RewardEquipLst.begin(),
                                 added.RewardEquipLst.end());
    return target;
}

} // namespace Zarn::Data
