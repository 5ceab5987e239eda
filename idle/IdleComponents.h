// Registers the idle road's scene component for templates: BattleRoad (its two point roots).
// Safe to call again.
#pragma once

namespace Zarn::Game {

void RegisterIdleComponents();

} // namespace Zarn::Game
