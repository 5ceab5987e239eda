// The main city's first-run grant: the starting cards, items and equipment a new profile is given,
// in their order, and the saved "FirstRun" mark. The main city makes it when it first runs; the
// headless runs (the simulator's campaign, tests) call it the same way without the screen.
#pragma once

#include <span>

namespace Zarn {

// The heroes the grant gives, by card id (the report measures what the others add).
std::span<const int> FirstRunCardIds();

// Grants the starting cards (1001, 1002, 1005, 1006, 1008), items and equipment and saves them
// with "FirstRun" = true in one transaction, unless the save store already has "FirstRun". true
// when it granted; false, with nothing granted, also when the store refused the transaction.
bool GrantFirstRun();

} // namespace Zarn
