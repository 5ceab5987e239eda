/*
 * Collects the subcommands that register themselves before main in one list, sorted again by name
 * after each insertion.
 */
#include "app/zarn-sim/Subcommand.h"

#include <algorithm>

namespace Sim {

namespace {

std::vector<Subcommand>& Table() {
    // Built on first use, so registrations in different source files may run in any order.
    static std::vector<Subcommand> table; // filled by static registrations before main
    return table;
}

} // namespace

Registration::Registration(const char* name, const char* description, AddFn add) {
    auto& table = Table();
    table.push_back({name, description, add});
    std::sort(table.begin(), table.end(),
              [](const Subcommand& a, const Subcommand& b) { return a.name < b.name; });
}

const std::vector<Subcommand>& AllSubcommands() {
    return Table();
}

} // namespace Sim
