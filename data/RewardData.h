// The five reward tables and their lookups.
#pragma once

#include "api/IRewardData.h"

namespace Zarn::Data {

// Setters swap in a whole table, and lookups read whichever table is set at that moment. They
// return pointers to the table's own rows, so a pointer must not be kept beyond the life of those
// rows.
class RewardData final : public IRewardData {
public:
    RowList<cfg::reward::Reward> RewardCfg() const override { return rewardCfg_; }
    void SetRewardCfg(RowList<cfg::reward::Reward> rows) override { rewardCfg_ = rows; }
    // Gives nullptr for an unknown id and logs the miss, as the other four lookups do.
    const cfg::reward::Reward* GetRewardById(int id) const override;
    RowList<cfg::reward::RewardBox> RewardBoxCfg() const override { return rewardBoxCfg_; }
    void SetRewardBoxCfg(RowList<cfg::reward::RewardBox> rows) override { rewardBoxCfg_ = rows; }
    const cfg::reward::RewardBox* GetRewardBoxById(int id) const override;
    RowList<cfg::reward::RewardOptional> RewardOptionalCfg() const override { return rewardOptionalCfg_; }
    void SetRewardOptionalCfg(RowList<cfg::reward::RewardOptional> rows) override {
        rewardOptionalCfg_ = rows;
    }
    const cfg::reward::RewardOptional* GetRewardOptional(int id) const override;
    RowList<cfg::reward::RewardRandBox> RewardRandBoxCfg() const override { return rewardRandBoxCfg_; }
    void SetRewardRandBoxCfg(RowList<cfg::reward::RewardRandBox> rows) override { rewardRandBoxCfg_ = rows; }
    // The argument is matched against the row's Boxid, so pass a box id here.
    const cfg::reward::RewardRandBox* GetRewardRandBox(int id) const override;
    RowList<cfg::layreward::LayReward> LayRewardCfg() const override { return layRewardCfg_; }
    void SetLayRewardCfg(RowList<cfg::layreward::LayReward> rows) override { layRewardCfg_ = rows; }
    const cfg::layreward::LayReward* GetLayReward(int id) const override;

protected:
    void OnInit() override;

private:
    // Each lookup scans its own table, so the same id may appear in several tables without a
    // clash.
    RowList<cfg::reward::Reward> rewardCfg_;
    RowList<cfg::reward::RewardBox> rewardBoxCfg_;
    RowList<cfg::reward::RewardOptional> rewardOptionalCfg_;
    RowList<cfg::reward::RewardRandBox> rewardRandBoxCfg_;
    RowList<cfg::layreward::LayReward> layRewardCfg_;
};

} // namespace Zarn::Data
