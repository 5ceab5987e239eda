// Summoning heroes from pools with weights.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class ISummonSystem : public Framework::ISystem {
public:
    virtual Data::RowList<cfg::summon::Summon> SummonCfg() const = 0;
    virtual void SetSummonCfg(Data::RowList<cfg::summon::Summon> rows) = 0;
    virtual Data::RowList<cfg::summonRate::SummonRate> SummonRateCfg() const = 0;
    virtual void SetSummonRateCfg(Data::RowList<cfg::summonRate::SummonRate> rows) = 0;
};

} // namespace Zarn::Manager
