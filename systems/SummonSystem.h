// Summoning. The draws arrive with the summoning issue.
#pragma once

#include "api/ISummonSystem.h"

namespace Zarn::Manager {

class SummonSystem final : public ISummonSystem {
public:
    Data::RowList<cfg::summon::Summon> SummonCfg() const override { return summonCfg_; }
    void SetSummonCfg(Data::RowList<cfg::summon::Summon> rows) override { summonCfg_ = rows; }
    Data::RowList<cfg::summonRate::SummonRate> SummonRateCfg() const override { return summonRateCfg_; }
    void SetSummonRateCfg(Data::RowList<cfg::summonRate::SummonRate> rows) override { summonRateCfg_ = rows; }

protected:
    void OnInit() override;

private:
    Data::RowList<cfg::summon::Summon> summonCfg_;
    Data::RowList<cfg::summonRate::SummonRate> summonRateCfg_;
};

} // namespace Zarn::Manager
