// The account's level and experience and the level-up table.
#pragma once

#include "api/IAccountData.h"

namespace Zarn::Data {

class AccountData final : public IAccountData {
public:
    RowList<cfg::accountlevelup::AccountLevelUp> LevelUpCfg() const override { return levelUpCfg_; }
    void SetLevelUpCfg(RowList<cfg::accountlevelup::AccountLevelUp> rows) override { levelUpCfg_ = rows; }
    int Level() const override { return level_; }
    int Exp() const override { return exp_; }
    // Saving arrives with the save store; until then there is nothing to write to.
    void SaveData() override {}

protected:
    // Level 1; the saved level and experience are loaded here once the save store exists.
    void OnInit() override;

private:
    RowList<cfg::accountlevelup::AccountLevelUp> levelUpCfg_;
    int level_ = 0;
    int exp_ = 0;
};

} // namespace Zarn::Data
