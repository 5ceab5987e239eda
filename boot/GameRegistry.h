// Hands the game's registrations to ZarnBase. Call it before the first registry lookup (the
// executables do so first thing; GameRoot's Awake does too); calling it again is harmless.
#pragma once

#include "api/ZarnBase.h"

#include <filesystem>

namespace Zarn {

void InstallGameRegistry();

// The player's models, the global settings and the save store on `saveFile`: the part of the
// game's registrations that a test of the rules needs before it picks its systems.
void RegisterPlayerModels(ZarnBase& reg, const std::filesystem::path& saveFile);

// The profile's save file that the next registry opens (zarn --save FILE). Empty, the default:
// $XDG_DATA_HOME/zarn/profile.sqlite (~/.local/share/zarn/ without XDG_DATA_HOME).
void SetSaveFile(std::filesystem::path file);
const std::filesystem::path& SaveFile();

// Resets the session context: drops everything a game leaves in process-wide state (the registry,
// loaded assets, parsed skeletons, the object pool, the timers, the random sources, the interface
// root, the tips, the save-file choice...), so that the next game in the process (a test, a bench
// run) starts as a fresh process would. Call it once the world that used them is gone.
void ResetGameStatics();

} // namespace Zarn
