// zarn-sim: the game's real rules on the real package, headless on the fixed-step clock, as fast
// as they run. One executable with a subcommand per report (see Subcommand.h).
#include "app/zarn-sim/Subcommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <map>

int main(int argc, char** argv) {
    CLI::App app{"zarn-sim: battles, idle rewards, summons and the campaign, simulated headless"};
    app.require_subcommand(1, 1);
    std::map<CLI::App*, Sim::Runner> runners;
    for (const Sim::Subcommand& sub : Sim::AllSubcommands()) {
        CLI::App* cmd = app.add_subcommand(sub.name, sub.description);
        runners[cmd] = sub.add(*cmd);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    for (auto& [cmd, run] : runners) {
        if (cmd->parsed()) {
            try {
                return run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "zarn-sim %s: %s\n", cmd->get_name().c_str(), e.what());
                return 1;
            }
        }
    }
    return 2;
}
