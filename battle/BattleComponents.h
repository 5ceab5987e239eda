// Registers the battle's scene components for templates: Character (the combatant's preset
// values), BattleRoom (its point roots), Grapple (the claw machine's speeds and parts), Trigger2d
// CatchAniEvent and CameraManager (the battlefield's camera). Safe to call again.
#pragma once

namespace Zarn::Game {

void RegisterBattleComponents();

} // namespace Zarn::Game
