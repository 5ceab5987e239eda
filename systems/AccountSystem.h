// Account rules. Experience gains and level-ups arrive with the account issue.
#pragma once

#include "api/IAccountSystem.h"

namespace Zarn::Manager {

class AccountSystem final : public IAccountSystem {
protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
