// The account: level and experience (saved under "Level" and "Exp"), and the level-up table.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IAccountData : public Framework::IModel {
public:
    // Reads the saved level and experience; a missing key is written from the current value.
    virtual void LoadData() = 0;
    // Writes "Level" and "Exp" in one transaction.
    virtual void SaveData() = 0;
    virtual int AccountLevel() const = 0;
    virtual void SetAccountLevel(int level) = 0;
    // Experience gathered inside the current level.
    virtual int Exp() const = 0;
    virtual void SetExp(int exp) = 0;
    // Row L - 1 is the row of level L; its exp is what rising from level L costs.
    virtual RowList<cfg::accountlevelup::AccountLevelUp> LevelUpCfg() const = 0;
    virtual void SetLevelUpCfg(RowList<cfg::accountlevelup::AccountLevelUp> rows) = 0;
    // The cost of rising from the current level / from level; 0 (with a warning) for a level the
    // table has no row for.
    virtual int GetExpRequiredForUpgrade() const = 0;
    virtual int GetExpRequiredForUpgrade(int level) const = 0;
};

} // namespace Zarn::Data
