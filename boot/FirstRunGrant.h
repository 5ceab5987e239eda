// The main city's first-run grant without the main city: the starting cards, items and equipment
// a new profile is given, in the main city's order, and the saved "FirstRun" mark. The headless
// runs (the simulator's campaign, tests) make it the way the main city does on its first show.
#pragma once

namespace Zarn {

// Grants the starting cards (1001, 1002, 1005, 1006, 1008), items and equipment and saves
// "FirstRun" = true, unless the save store already has "FirstRun". true when it granted.
bool GrantFirstRun();

} // namespace Zarn
