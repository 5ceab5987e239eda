// Account rules: experience gains and level-ups.
#pragma once

#include "api/IAccountSystem.h"

namespace Zarn::Data {
class IAccountData;
}

namespace Zarn::Manager {

class AccountSystem final : public IAccountSystem {
public:
    void AddExp(int exp) override;
    Data::LevelExp GetLevelDataBeforeUpdate() const override { return before_; }
    Data::LevelExp GetUpgradeResults() const override { return after_; }
    // One level up.
    void LevelUp();

protected:
    void OnInit() override;

private:
    Data::IAccountData& GetAccountData();

    // Taken as AddExp begins, before any level is paid; the next call overwrites it.
    Data::LevelExp before_;
    // Its level is the number of levels gained, 0 if none; its experience and requirement are
    // those of the level reached.
    Data::LevelExp after_;
    Data::IAccountData* _accountData = nullptr;
};

} // namespace Zarn::Manager
