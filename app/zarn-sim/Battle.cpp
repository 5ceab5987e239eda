// zarn-sim battle: one stage battle of the real package, headless on the fixed-step clock.
//
//   zarn-sim battle --stage ID [--roster HERO,HERO,...] [--seed N] [--catch never|affordable|every:N]
//                   [--save FILE] [--package DIR] [--json]
//
// The formation defaults to the save's card group, or the first-run cards of a new profile. The
// save file is read, never written: the battle runs on a copy in a temporary folder (without
// --save, on a new profile there). The same arguments give the same summary, byte for byte.
#include "app/CountOption.h"
#include "app/zarn-sim/SimSupport.h"
#include "app/zarn-sim/Subcommand.h"

#include "boot/GameRegistry.h"
#include "boot/HeadlessBattle.h"
#include "boot/StartScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BattleOptions {
    int stage = 0;
    std::vector<std::string> roster;
    long long seed = 1;
    std::string catchPolicy = "affordable";
    std::string save;
    std::string package = ZARN_ASSET_DIR;
    bool json = false;
};

int BadArgument(const std::string& text) {
    std::fprintf(stderr, "zarn-sim battle: %s\n", text.c_str());
    return 2;
}

// "never", "affordable" or "every:N" with N seconds above 0.
bool ParsePolicy(const std::string& text, Zarn::CatchPolicy& policy) {
    if (text == "never") {
        policy.kind = Zarn::CatchPolicy::Kind::Never;
        return true;
    }
    if (text == "affordable") {
        policy.kind = Zarn::CatchPolicy::Kind::Affordable;
        return true;
    }
    constexpr std::string_view prefix = "every:";
    if (text.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string_view number = std::string_view(text).substr(prefix.size());
    float seconds = 0.f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    if (ec != std::errc{} || end != number.data() + number.size() || !(seconds > 0.f) || seconds > 1e6f) {
        return false;
    }
    policy.kind = Zarn::CatchPolicy::Kind::Every;
    policy.everySeconds = seconds;
    return true;
}

int RunBattle(const BattleOptions& opts) {
    Zarn::CatchPolicy policy;
    if (!ParsePolicy(opts.catchPolicy, policy)) {
        return BadArgument("--catch: expected never, affordable or every:N (N seconds above 0), not \"" +
                           opts.catchPolicy + "\"");
    }
    Sim::TempFolder temp;
    fs::path profile = temp.path() / "profile.sqlite";
    if (!opts.save.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(opts.save, ec)) {
            return BadArgument("--save: no save file at " + opts.save);
        }
        // The player's file stays untouched: the battle runs on a copy (with its journal, if any).
        profile = Sim::CopySave(opts.save, temp.path());
    }
    Sim::HeadlessStart game(profile, opts.package, false);
    if (const Zarn::StartupReport startup = game.Start(); !startup.started) {
        std::fprintf(stderr, "zarn-sim battle: the start-up stopped: %s\n", startup.problem.c_str());
        return 1;
    }
    Engine::World& world = game.World();
    Zarn::HeadlessBattle battle(world);
    battle.Seed(static_cast<uint64_t>(opts.seed));
    if (std::string why = battle.SetStage(opts.stage); !why.empty()) {
        return BadArgument("--stage: " + why);
    }
    if (std::string why = battle.SetRoster(opts.roster); !why.empty()) {
        return BadArgument("--roster: " + why);
    }
    const Zarn::BattleSummary summary = battle.Run(policy);
    const std::string out = opts.json ? summary.ToJson() + "\n" : summary.ToText();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

Sim::Runner AddBattle(CLI::App& cmd) {
    auto opts = std::make_shared<BattleOptions>();
    cmd.add_option("--stage", opts->stage, "Stage id to fight")->required();
    cmd.add_option("--roster", opts->roster, "Heroes of the formation, comma-separated (default: the save's)")
        ->delimiter(',');
    App::AddCountOption(cmd, "--seed", opts->seed, "Seed of the random sources (default 1)");
    cmd.add_option("--catch", opts->catchPolicy,
                   "Claw policy: never, affordable (default) or every:N seconds");
    cmd.add_option("--save", opts->save, "Save file to read (it is not changed)");
    cmd.add_option("--package", opts->package, "Content package folder")->check(CLI::ExistingDirectory);
    cmd.add_flag("--json", opts->json, "One JSON object instead of text");
    return [opts] { return RunBattle(*opts); };
}

const Sim::Registration kBattle{"battle", "One stage battle with a formation and a claw policy", &AddBattle};

} // namespace
