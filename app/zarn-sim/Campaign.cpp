// zarn-sim campaign: the designer's progression report. A simulated player (CampaignPlayer) plays
// the campaign from a new profile (or a copy of a save) on the real package, battles and rewards,
// and the report lists per stage the enemy waves, the team's level and power against the stage's,
// won or lost, attempts, idle hours waited, play time so far and what the player holds.
// With --seeds N it plays N seeds one after another (seed, seed + 1, ...), each in a process of
// its own, --jobs of them at once; the reports come out in seed order, each as it would alone
// (with --json one object a line).
#include "app/CountOption.h"
#include "app/zarn-sim/CampaignPlayer.h"
#include "app/zarn-sim/SimSupport.h"
#include "app/zarn-sim/Subcommand.h"

#include "api/IStageData.h"
#include "api/ZarnBase.h"
#include "engine/Clock.h"

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct CampaignOptions {
    std::string save;
    long long seed = 1;
    std::string policy = "balanced";
    int stages = 0;
    double maxIdleHours = 48.0;
    double sessionHours = 1.0;
    std::string svg;
    std::string package = ZARN_ASSET_DIR;
    bool json = false;
    int seeds = 1;
    int jobs = 1;
    bool progressBar = true; // off in the processes of a many-seed run
};

// Exit code 2 marks a rejected argument; a failed start-up or an unwritable SVG gives 1 instead.
int BadArgument(const std::string& message) {
    std::fprintf(stderr, "zarn-sim campaign: %s\n", message.c_str());
    return 2;
}

// Rounds to the nearest multiple of unit, which must not be zero: 1.237 with unit 0.01 gives
// round(123.7) = 124, so 1.24.
double Round(double v, double unit) {
    return std::round(v / unit) * unit;
}

nlohmann::ordered_json StageJson(const Sim::StageResult& r) {
    nlohmann::ordered_json j;
    j["id"] = r.id;
    j["chapter"] = r.chapter;
    j["stage"] = r.stage;
    j["boss"] = r.boss;
    j["won"] = r.won;
    j["attempts"] = r.attempts;
    j["idleHours"] = Round(r.idleHours, 0.01);
    j["playHours"] = Round(r.playHours, 0.001);
    j["teamLevel"] = Round(r.teamLevel, 0.1);
    j["teamPower"] = Round(r.teamPower, 0.1);
    j["enemyPower"] = Round(r.enemyPower, 0.1);
    j["teamPowerBare"] = Round(r.teamPowerBare, 0.1);
    j["equipAtkGain"] = Round(r.equipAtkGain, 0.0001);
    j["equipHpGain"] = Round(r.equipHpGain, 0.0001);
    j["summonShare"] = Round(r.summonShare, 0.0001);
    j["bestEquipQuality"] = r.bestEquipQuality;
    j["bestSetAtkGain"] = Round(r.bestSetAtkGain, 0.0001);
    j["bestSetHpGain"] = Round(r.bestSetHpGain, 0.0001);
    j["team"] = r.team;
    j["waves"] = nlohmann::ordered_json::array();
    for (const auto& wave : r.waves) {
        auto w = nlohmann::ordered_json::array();
        for (const auto& slot : wave) {
            w.push_back({{"hero", slot.hero}, {"quality", slot.quality}, {"level", slot.level}});
        }
        j["waves"].push_back(std::move(w));
    }
    j["lastLoss"] = r.lastLoss;
    j["held"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.held) {
        j["held"][k] = v;
    }
    return j;
}

// A wave is shown as its head count and its highest level, joined by slashes: waves of 5, 5 and 3
// enemies with top levels 12, 12 and 14 give 5xL12/5xL12/3xL14. An empty wave still adds 0xL0, so
// positions are kept and the test for a non-empty string works as the separator rule.
std::string WavesText(const Sim::StageResult& r) {
    std::string out;
    for (const auto& wave : r.waves) {
        if (!out.empty()) {
            out += "/";
        }
        int level = 0;
        for (const auto& s : wave) {
            level = std::max(level, s.level);
        }
        out += std::to_string(wave.size()) + "xL" + std::to_string(level);
    }
    return out;
}

// The difficulty curve as an SVG: enemy power and team power by stage, idle hours as bars.
bool WriteSvg(const std::string& path, const std::vector<Sim::StageResult>& rows) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const double w = 900;
    const double h = 420;
    const double left = 60;
    const double bottom = 380;
    // Starting at 1.0 keeps the division by top in y defined when there are no rows or all powers
    // are zero.
    double top = 1.0;
    for (const auto& r : rows) {
        // Both curves share one maximum, so their heights can be compared directly.
        top = std::max({top, r.enemyPower, r.teamPower});
    }
    // Spreads the rows over the width between the margins: 11 rows give (900 - 60 - 20) / 10 = 82
    // pixels apart. One row would divide by zero, so it gets step 0 and sits at the left edge.
    const double step = rows.size() > 1 ? (w - left - 20) / static_cast<double>(rows.size() - 1) : 0.0;
    const auto x = [&](size_t i) { return left + step * static_cast<double>(i); };
    // SVG y grows downwards, so the value is subtracted from the baseline: 0 lands at 380 and top
    // lands at 30.
    const auto y = [&](double v) { return bottom - v / top * (bottom - 30); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"18\" font-size=\"14\">power by stage: enemy (red), team (blue); "
        << "idle hours waited (grey bars, 12 h = full height)</text>\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Six idle hours give half of the 350 pixel plot height, 175; anything above 12 hours is
        // cut off at full height.
        const double bar = std::min(rows[i].idleHours / 12.0, 1.0) * (bottom - 30);
        out << "<rect x=\"" << x(i) - 3 << "\" y=\"" << bottom - bar << "\" width=\"6\" height=\"" << bar
            << "\" fill=\"#bbb\"/>\n";
    }
    for (const auto& [colour, pick] : {std::pair{"#c00", 0}, std::pair{"#03c", 1}}) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < rows.size(); ++i) {
            out << x(i) << "," << y(pick == 0 ? rows[i].enemyPower : rows[i].teamPower) << " ";
        }
        out << "\"/>\n";
    }
    out << "<line x1=\"" << left << "\" y1=\"" << bottom << "\" x2=\"" << w - 20 << "\" y2=\"" << bottom
        << "\" stroke=\"black\"/>\n";
    // Labelling one stage in five keeps the ids from running into one another on a long campaign.
    for (size_t i = 0; i < rows.size(); i += 5) {
        out << "<text x=\"" << x(i) - 12 << "\" y=\"" << bottom + 16 << "\" font-size=\"10\">" << rows[i].id
            << "</text>\n";
    }
    out << "<text x=\"4\" y=\"" << y(top) + 4 << "\" font-size=\"10\">" << std::lround(top) << "</text>\n";
    out << "</svg>\n";
    return static_cast<bool>(out);
}

int PlayCampaign(const CampaignOptions& opts) {
    const Sim::CampaignPolicy* policy = Sim::FindPolicy(opts.policy);
    if (policy == nullptr) {
        std::string known;
        for (const auto& p : Sim::CampaignPolicies()) {
            known += (known.empty() ? "" : ", ") + p.name;
        }
        return BadArgument("--policy: no policy \"" + opts.policy + "\" (the policies are " + known + ")");
    }
    if (opts.stages < 0) {
        return BadArgument(
            "--stages: expected a number of stages, 1 or more (0 or none: the whole campaign)");
    }
    if (!(opts.maxIdleHours >= 0.0) || opts.maxIdleHours > 10000.0) {
        return BadArgument("--max-idle: expected hours from 0 to 10000");
    }
    if (!(opts.sessionHours >= 0.25) || opts.sessionHours > 24.0) {
        return BadArgument("--session: expected hours from 0.25 to 24");
    }
    if (!opts.save.empty() && !Sim::ReportProfile::IsSaveFile(opts.save)) {
        return BadArgument("--save: no save file " + opts.save);
    }
    Sim::ReportProfile profile(opts.save);
    Engine::ManualWallClock& clock = profile.clock();

    Sim::HeadlessStart game(profile.path(), opts.package, false);
    if (const Zarn::StartupReport startup = game.Start(); !startup.started) {
        std::fprintf(stderr, "zarn-sim campaign: the start-up stopped: %s\n", startup.problem.c_str());
        return 1;
    }
    const int total =
        static_cast<int>(Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IStageData>().StageCfg().size());
    const int limit = opts.stages > 0 ? std::min(opts.stages, total) : total;
    const bool bar = opts.progressBar && !opts.json && isatty(STDERR_FILENO) != 0;

    Sim::CampaignPlayer player(game.World(), clock, *policy, static_cast<uint64_t>(opts.seed));
    player.SetSessionHours(opts.sessionHours);
    player.Begin();
    std::vector<Sim::StageResult> rows;
    while (!player.Finished() && static_cast<int>(rows.size()) < limit) {
        if (bar) {
            const int done = static_cast<int>(rows.size());
            const int width = 30;
            const int fill = done * width / std::max(limit, 1);
            std::fprintf(stderr, "\r[%s%s] %d/%d stage %d",
                         std::string(static_cast<size_t>(fill), '#').c_str(),
                         std::string(static_cast<size_t>(width - fill), '.').c_str(), done, limit,
                         player.CurrentStage());
            std::fflush(stderr);
        }
        rows.push_back(player.PlayStage(opts.maxIdleHours));
        if (!rows.back().won) {
            break;
        }
    }
    if (bar) {
        std::fprintf(stderr, "\r%*s\r", 60, "");
    }
    if (!opts.svg.empty() && !WriteSvg(opts.svg, rows)) {
        std::fprintf(stderr, "zarn-sim campaign: cannot write %s\n", opts.svg.c_str());
        return 1;
    }

    if (opts.json) {
        nlohmann::ordered_json out;
        out["policy"] = policy->name;
        out["seed"] = opts.seed;
        out["maxIdleHours"] = opts.maxIdleHours;
        out["sessionHours"] = opts.sessionHours;
        out["battles"] = player.Battles();
        out["finished"] = player.Finished();
        out["stages"] = nlohmann::ordered_json::array();
        for (const auto& r : rows) {
            out["stages"].push_back(StageJson(r));
        }
        out["playHours"] = Round(player.PlayHours(), 0.001);
        const Sim::CampaignPlayer::FirstWait& wait = player.FirstForcedWait();
        out["firstWait"] = wait.happened
                               ? nlohmann::ordered_json{{"stage", wait.stage},
                                                        {"stagesWon", wait.stagesWon},
                                                        {"minutes", Round(wait.playHours * 60.0, 0.01)}}
                               : nlohmann::ordered_json(nullptr);
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    std::printf("campaign by the policy %s (seed %lld): %s\n", policy->name.c_str(), opts.seed,
                policy->description.c_str());
    std::printf("%-6s %-4s %-20s %9s %9s %7s %4s %4s %6s %8s %8s %7s %6s %6s %7s %7s %6s\n", "stage", "boss",
                "waves", "enemyPow", "teamPow", "teamLv", "won", "try", "idleH", "playH", "coins", "diam",
                "eqAtk%", "eqHp%", "setAtk%", "setHp%", "summ%");
    for (const auto& r : rows) {
        const auto held = [&r](const char* k) {
            const auto it = r.held.find(k);
            return it != r.held.end() ? static_cast<long long>(it->second) : 0LL;
        };
        std::printf("%-6d %-4s %-20s %9.0f %9.0f %7.1f %4s %4d %6.1f %8.2f %8lld %7lld %6.1f %6.1f %7.1f "
                    "%7.1f %6.1f\n",
                    r.id, r.boss ? "B" : "", WavesText(r).c_str(), r.enemyPower, r.teamPower, r.teamLevel,
                    r.won ? "yes" : "no", r.attempts, r.idleHours, r.playHours, held("coins"),
                    held("diamonds"), 100.0 * r.equipAtkGain, 100.0 * r.equipHpGain, 100.0 * r.bestSetAtkGain,
                    100.0 * r.bestSetHpGain, 100.0 * r.summonShare);
    }
    if (const Sim::CampaignPlayer::FirstWait& wait = player.FirstForcedWait(); wait.happened) {
        std::printf("first forced wait: at stage %d, after %d stages won and %.1f minutes of play\n",
                    wait.stage, wait.stagesWon, wait.playHours * 60.0);
    } else {
        std::printf("first forced wait: none\n");
    }
    std::printf("%d battles, %.1f hours of play (battles and idle waits, %.1f days); %s\n", player.Battles(),
                player.PlayHours(), player.PlayHours() / 24.0,
                player.Finished() ? "the campaign is cleared"
                : rows.empty() || rows.back().won
                    ? "stopped at the stage limit"
                    : ("stuck at stage " + std::to_string(rows.back().id) + " after " +
                       std::to_string(static_cast<int>(opts.maxIdleHours)) +
                       " idle hours (last loss: " + rows.back().lastLoss + ")")
                          .c_str());
    return 0;
}

// One process per seed, at most opts.jobs at a time. Each writes its report into a file of its
// own; the reports are copied out in seed order. The worst exit code is the run's.
int PlayManySeeds(const CampaignOptions& opts) {
    struct Child {
        pid_t pid = -1;
        std::FILE* out = nullptr;
        int code = 0;
    };
    std::vector<Child> children(static_cast<size_t>(opts.seeds));
    const auto finish = [&](size_t i) {
        int status = 0;
        if (waitpid(children[i].pid, &status, 0) < 0 || !WIFEXITED(status)) {
            children[i].code = 1;
        } else {
            children[i].code = WEXITSTATUS(status);
        }
    };
    size_t started = 0, finished = 0;
    while (finished < children.size()) {
        while (started < children.size() && started - finished < static_cast<size_t>(opts.jobs)) {
            Child& c = children[started];
            c.out = std::tmpfile();
            if (c.out == nullptr) {
                std::fprintf(stderr, "zarn-sim campaign: cannot make a file for a report\n");
                c.code = 1;
                ++started;
                continue;
            }
            // Nothing buffered may go into the child with it (it would print it again).
            std::fflush(stdout);
            std::fflush(stderr);
            c.pid = fork();
            if (c.pid == 0) {
                CampaignOptions one = opts;
                one.seed = opts.seed + static_cast<long long>(started);
                one.seeds = 1;
                one.progressBar = false;
                int code = 1;
                if (dup2(fileno(c.out), STDOUT_FILENO) >= 0) {
                    try {
                        code = PlayCampaign(one);
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "zarn-sim campaign: %s\n", e.what());
                    }
                }
                std::fflush(stdout);
                std::fflush(stderr);
                _exit(code);
            }
            if (c.pid < 0) {
                std::fprintf(stderr, "zarn-sim campaign: cannot start a process for seed %lld\n",
                             opts.seed + static_cast<long long>(started));
                c.code = 1;
            }
            ++started;
        }
        // The oldest first: its report is the next to print.
        Child& c = children[finished];
        if (c.pid > 0) {
            finish(finished);
        }
        if (c.out != nullptr) {
            std::rewind(c.out);
            char buf[65536];
            size_t got = 0;
            while ((got = std::fread(buf, 1, sizeof buf, c.out)) > 0) {
                std::fwrite(buf, 1, got, stdout);
            }
            std::fclose(c.out);
            c.out = nullptr;
        }
        ++finished;
    }
    std::fflush(stdout);
    int worst = 0;
    for (const Child& c : children) {
        worst = std::max(worst, c.code);
    }
    return worst;
}

int RunCampaign(const CampaignOptions& opts) {
    if (opts.seeds < 1 || opts.seeds > 10000) {
        return BadArgument("--seeds: expected a number of seeds from 1 to 10000");
    }
    if (opts.jobs < 1 || opts.jobs > 256) {
        return BadArgument("--jobs: expected a number of processes from 1 to 256");
    }
    if (opts.seed >= 0 && opts.seed > LLONG_MAX - opts.seeds) {
        return BadArgument("--seeds: the last seed would not fit");
    }
    if (opts.seeds == 1) {
        return PlayCampaign(opts);
    }
    if (!opts.svg.empty()) {
        return BadArgument("--svg: one plot is written for one seed (without --seeds)");
    }
    // Refuse what every process would refuse, once, before any starts.
    if (opts.seed < 0) {
        return BadArgument("--seed: expected a number, 0 or more");
    }
    CampaignOptions probe = opts;
    probe.seeds = 1;
    if (Sim::FindPolicy(opts.policy) == nullptr || opts.stages < 0 || !(opts.maxIdleHours >= 0.0) ||
        opts.maxIdleHours > 10000.0 || !(opts.sessionHours >= 0.25) || opts.sessionHours > 24.0 ||
        (!opts.save.empty() && !Sim::ReportProfile::IsSaveFile(opts.save))) {
        return PlayCampaign(probe); // says what is wrong, exits with 2, plays nothing
    }
    return PlayManySeeds(opts);
}

Sim::Runner AddCampaign(CLI::App& cmd) {
    auto opts = std::make_shared<CampaignOptions>();
    cmd.add_option("--save", opts->save, "Profile to start from (a copy is used; the file is not changed)");
    App::AddCountOption(cmd, "--seed", opts->seed, "Seed of the battles and draws (default 1)");
    cmd.add_option("--policy", opts->policy, "How the player spends: balanced (default), tickets, nosummon");
    cmd.add_option("--stages", opts->stages, "Play at most this many stages (default: the whole campaign)");
    cmd.add_option("--max-idle", opts->maxIdleHours,
                   "Idle hours a stage may take before the player gives up (default 48)");
    cmd.add_option("--session", opts->sessionHours,
                   "Hours the player stays away when it waits for idle rewards (default 1; 12 for a "
                   "player who plays twice a day)");
    cmd.add_option("--svg", opts->svg, "Also write the difficulty curve as an SVG plot");
    cmd.add_option("--package", opts->package, "Content package folder")->check(CLI::ExistingDirectory);
    cmd.add_flag("--json", opts->json, "One JSON object instead of the table (no progress bar)");
    cmd.add_option("--seeds", opts->seeds,
                   "Play this many seeds, from --seed on, each in a process of its own (default 1); "
                   "the reports come in seed order, with --json one object a line");
    cmd.add_option("--jobs", opts->jobs, "Processes at once for --seeds (default 1)");
    return [opts] { return RunCampaign(*opts); };
}

const Sim::Registration kCampaign{"campaign", "The campaign played by a policy: the difficulty curve",
                                  &AddCampaign};

} // namespace
