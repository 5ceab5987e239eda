// The simulator's subcommands. Each lives in its own source file and registers itself:
//
//   namespace {
//   Sim::Runner AddIdle(CLI::App& cmd) {
//       auto opts = std::make_shared<IdleOptions>();
//       cmd.add_option("--hours", opts->hours, "...")->required();
//       return [opts] { return RunIdle(*opts); };
//   }
//   const Sim::Registration kIdle{"idle", "Rewards of idle time on the road", &AddIdle};
//   } // namespace
//
// The runner runs after a successful parse and returns the process's exit code: 0 done, 1 the
// run itself failed (a start-up that stopped, a broken package), 2 bad arguments.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Sim {

using Runner = std::function<int()>;
using AddFn = Runner (*)(CLI::App& cmd);

struct Registration {
    Registration(const char* name, const char* description, AddFn add);
};

struct Subcommand {
    std::string name;
    std::string description;
    AddFn add;
};

// Every registered subcommand, by name.
const std::vector<Subcommand>& AllSubcommands();

} // namespace Sim
