// The reward tables.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IRewardData : public Framework::IModel {
public:
    virtual RowList<cfg::reward::Reward> RewardCfg() const = 0;
    virtual void SetRewardCfg(RowList<cfg::reward::Reward> rows) = 0;
    virtual RowList<cfg::reward::RewardBox> RewardBoxCfg() const = 0;
    virtual void SetRewardBoxCfg(RowList<cfg::reward::RewardBox> rows) = 0;
    virtual RowList<cfg::reward::RewardOptional> RewardOptionalCfg() const = 0;
    virtual void SetRewardOptionalCfg(RowList<cfg::reward::RewardOptional> rows) = 0;
    virtual RowList<cfg::reward::RewardRandBox> RewardRandBoxCfg() const = 0;
    virtual void SetRewardRandBoxCfg(RowList<cfg::reward::RewardRandBox> rows) = 0;
    virtual RowList<cfg::layreward::LayReward> LayRewardCfg() const = 0;
    virtual void SetLayRewardCfg(RowList<cfg::layreward::LayReward> rows) = 0;
};

} // namespace Zarn::Data
