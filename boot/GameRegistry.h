// Hands the game's registrations to ZarnBase. Call it before the first registry lookup (the
// executables do so first thing; GameRoot's Awake does too); calling it again is harmless.
#pragma once

#include "api/ZarnBase.h"

namespace Zarn {

void InstallGameRegistry();

} // namespace Zarn
