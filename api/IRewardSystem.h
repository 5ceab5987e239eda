// Reward resolution: rolls the weighted boxes of a stage-clear reward and of an idle reward, lists
// everything an idle reward could give, and opens fixed bags and hero debris. Entry ids above
// 1000000 are items, above 100000 (up to 1000000) equipment; other ids give nothing.
#pragma once

#include "api/Forward.h"
#include "api/RewardRecords.h"
#include "api/RowList.h"
#include "framework/Roles.h"

#include <optional>

namespace Zarn::Manager {

class IRewardSystem : public Framework::ISystem {
public:
    // Exp 0 and what the five boxes of the row pay (each box whose chance comes up, drawn its
    // number of times), stacked into one item list and one equipment list.
    virtual Data::StageReward GetStageReward(const cfg::reward::Reward& reward) = 0;
    // The three boxes of the idle reward row, one draw each when its chance comes up.
    virtual Data::LayRewardData GetLayRewardData(const cfg::layreward::LayReward& layReward) = 0;
    // Every entry of every box of the row that can pay out (chance not 0), once each.
    virtual Data::LayRewardData GetAllPossibleLayReward(const cfg::layreward::LayReward& layReward) = 0;
    // A fixed bag (type 3): one stack per entry of its option row, as listed; nothing for another
    // type (after "item type 异常") or a missing option row.
    virtual std::optional<Data::ItemList> GetBagItem(const Data::ItemData& itemData) = 0;
    // Hero debris (type 4): a new card for each id of its option row; nothing otherwise.
    virtual std::optional<Data::CardList> GetDebrisItem(const Data::ItemData& itemData) = 0;
    // A random bag (type 6): its entries as stacks; nothing otherwise.
    virtual std::optional<Data::ItemList> GetRandomBagItem(const Data::ItemData& itemData) = 0;
    // Random bags are not opened: always nothing.
    virtual std::optional<Data::ItemList> GetRandomBagReward(const Data::ItemData& itemData) = 0;
};

} // namespace Zarn::Manager
