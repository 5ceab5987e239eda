// The account's level and experience (saved) and the level-up table.
#pragma once

#include "api/IAccountData.h"

namespace Zarn::Data {

class DataStorage;

class AccountData final : public IAccountData {
public:
    void LoadData() override;
    void SaveData() override;
    int AccountLevel() const override { return accountLevel_; }
    void SetAccountLevel(int level) override { accountLevel_ = level; }
    int Exp() const override { return exp_; }
    void SetExp(int exp) override { exp_ = exp; }
    RowList<cfg::accountlevelup::AccountLevelUp> LevelUpCfg() const override { return levelUpCfg_; }
    void SetLevelUpCfg(RowList<cfg::accountlevelup::AccountLevelUp> rows) override { levelUpCfg_ = rows; }
    int GetExpRequiredForUpgrade() const override { return GetExpRequiredForUpgrade(accountLevel_); }
    int GetExpRequiredForUpgrade(int level) const override;

protected:
    // Level 1, then the saved level and experience (the store is registered after the models but
    // is reachable here).
    void OnInit() override;

private:
    DataStorage& Storage() const;

    RowList<cfg::accountlevelup::AccountLevelUp> levelUpCfg_;
    int accountLevel_ = 1;
    int exp_ = 0;
};

} // namespace Zarn::Data
