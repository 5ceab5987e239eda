// Hero development: levels, stars, quality.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IDevelopSystem : public Framework::ISystem {
public:
    virtual Data::RowList<cfg::cardLevelUp::CardLevelUp> CardLevelUpCfg() const = 0;
    virtual void SetCardLevelUpCfg(Data::RowList<cfg::cardLevelUp::CardLevelUp> rows) = 0;
};

} // namespace Zarn::Manager
