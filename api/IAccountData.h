// The account: level and experience (saved), and the level-up table.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IAccountData : public Framework::IModel {
public:
    // Row L - 1 is the row of level L.
    virtual RowList<cfg::accountlevelup::AccountLevelUp> LevelUpCfg() const = 0;
    virtual void SetLevelUpCfg(RowList<cfg::accountlevelup::AccountLevelUp> rows) = 0;
    virtual int Level() const = 0;
    virtual int Exp() const = 0;
    // Writes the level and experience to the save store.
    virtual void SaveData() = 0;
};

} // namespace Zarn::Data
