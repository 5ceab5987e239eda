// Registers the game's scene components for templates (with the engine's own components).
#pragma once

namespace Zarn {

// GameRoot (LangType), Boot (its settings), LocalText (setTextOnInit, isDynamic, key),
// StartUpNotice, the interface's components (ui/UIComponents.h), the utility components
// (util/UtilComponents.h) and the battle's (battle/BattleComponents.h: the combatant's preset
// values, the battle room, the claw machine). Safe to call again.
void RegisterGameComponents();

} // namespace Zarn
