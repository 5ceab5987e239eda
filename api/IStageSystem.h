// Stage rules: rewards of a cleared stage.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

// Its operations arrive with the stage issue; the slot exists so the registry order holds.
class IStageSystem : public Framework::ISystem {};

} // namespace Zarn::Manager
