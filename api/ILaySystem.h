// The idle battle road and its rewards.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

// Its operations arrive with the idle issue; the slot exists so the registry order holds.
class ILaySystem : public Framework::ISystem {};

} // namespace Zarn::Manager
