#include "systems/AccountSystem.h"

#include "api/IAccountData.h"
#include "api/InitTrace.h"
#include "framework/Cached.h"

#include <limits>

namespace Zarn::Manager {

void AccountSystem::OnInit() {
    InitTrace::Note("AccountSystem");
}

Data::IAccountData& AccountSystem::GetAccountData() {
    return Framework::Cached(_accountData, *this);
}

void AccountSystem::LevelUp() {
    auto& account = GetAccountData();
    account.SetAccountLevel(account.AccountLevel() + 1);
}

void AccountSystem::AddExp(int exp) {
    auto& account = GetAccountData();
    before_ = Data::LevelExp(account.AccountLevel(), account.Exp(), account.GetExpRequiredForUpgrade());
    const int startLevel = account.AccountLevel();
    // Summed in 64 bits so the addition cannot overflow. With 80 stored, 50 gained and a
    // requirement of 100, the total of 130 pays for one level and leaves 30.
    int64_t total = int64_t{account.Exp()} + exp;
    // The last row of the table is the last level: no level-up looks past the table, and what is
    // gathered beyond that stays in the last level.
    const auto lastLevel = static_cast<int64_t>(account.LevelUpCfg().size());
    while (account.AccountLevel() >= 1 && account.AccountLevel() < lastLevel) {
        const int require = account.GetExpRequiredForUpgrade();
        if (total < require) {
            break;
        }
        total -= require;
        LevelUp();
    }
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    account.SetExp(static_cast<int>(total > kMax ? kMax : total < kMin ? kMin : total));
    after_ = Data::LevelExp(account.AccountLevel() - startLevel, account.Exp(),
                            account.GetExpRequiredForUpgrade());
}

} // namespace Zarn::Manager
