// The five reward tables and their lookups by id.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IRewardData : public Framework::IModel {
public:
    // Each lookup gives the first row with that id (random bags: Boxid), or nullptr after the
    // game-log line "Not exist ... id: {0}".
    virtual RowList<cfg::reward::Reward> RewardCfg() const = 0;
    virtual void SetRewardCfg(RowList<cfg::reward::Reward> rows) = 0;
    virtual const cfg::reward::Reward* GetRewardById(int id) const = 0;
    virtual RowList<cfg::reward::RewardBox> RewardBoxCfg() const = 0;
    virtual void SetRewardBoxCfg(RowList<cfg::reward::RewardBox> rows) = 0;
    virtual const cfg::reward::RewardBox* GetRewardBoxById(int id) const = 0;
    virtual RowList<cfg::reward::RewardOptional> RewardOptionalCfg() const = 0;
    virtual void SetRewardOptionalCfg(RowList<cfg::reward::RewardOptional> rows) = 0;
    virtual const cfg::reward::RewardOptional* GetRewardOptional(int id) const = 0;
    virtual RowList<cfg::reward::RewardRandBox> RewardRandBoxCfg() const = 0;
    virtual void SetRewardRandBoxCfg(RowList<cfg::reward::RewardRandBox> rows) = 0;
    virtual const cfg::reward::RewardRandBox* GetRewardRandBox(int id) const = 0;
    virtual RowList<cfg::layreward::LayReward> LayRewardCfg() const = 0;
    virtual void SetLayRewardCfg(RowList<cfg::layreward::LayReward> rows) = 0;
    virtual const cfg::layreward::LayReward* GetLayReward(int id) const = 0;
};

} // namespace Zarn::Data
