// Account rules: experience gains and level-ups.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

// Its operations arrive with the account issue; the slot exists so the registry order holds.
class IAccountSystem : public Framework::ISystem {};

} // namespace Zarn::Manager
