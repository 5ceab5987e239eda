/*
 * Looks up reward rows by id in five tables. Each lookup hands its table, the accessor of its key
 * column and a log prefix to one shared template, which scans from the front. A miss is logged and
 * gives nullptr, so callers must test the result.
 */
#include "data/RewardData.h"

#include "api/InitTrace.h"
#include "util/MyLog.h"

#include <string>
#include <string_view>

namespace Zarn::Data {

namespace {

// The first row whose key is id, else nullptr after the game-log line message + id.
template <class Row, class Key>
const Row* Find(RowList<Row> rows, int id, Key key, std::string_view message) {
    for (const Row& row : rows) {
        // Calls the accessor through a member pointer, which lets one loop serve row types whose
        // key columns have different names.
        if ((row.*key)() == id) {
            return &row;
        }
    }
    Uti::MyLog::Log(std::string(message) + std::to_string(id));
    return nullptr;
}

} // namespace

void RewardData::OnInit() {
    InitTrace::Note("RewardData");
}

const cfg::reward::Reward* RewardData::GetRewardById(int id) const {
    return Find(rewardCfg_, id, &cfg::reward::Reward::Id, "Not exist reward id: ");
}

const cfg::reward::RewardBox* RewardData::GetRewardBoxById(int id) const {
    return Find(rewardBoxCfg_, id, &cfg::reward::RewardBox::Id, "Not exist rewardBox id: ");
}

const cfg::reward::RewardOptional* RewardData::GetRewardOptional(int id) const {
    return Find(rewardOptionalCfg_, id, &cfg::reward::RewardOptional::Id, "Not exist RewardOptional id: ");
}

const cfg::reward::RewardRandBox* RewardData::GetRewardRandBox(int id) const {
    // This table is keyed by Boxid, not Id; if several rows share a box id, only the first is
    // returned.
    return Find(rewardRandBoxCfg_, id, &cfg::reward::RewardRandBox::Boxid, "Not exist RewardRandBox id: ");
}

const cfg::layreward::LayReward* RewardData::GetLayReward(int id) const {
    return Find(layRewardCfg_, id, &cfg::layreward::LayReward::Id, "Not exist LayReward id: ");
}

} // namespace Zarn::Data
