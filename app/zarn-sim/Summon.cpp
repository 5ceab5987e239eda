// zarn-sim summon: the heroes that many draws from one summon pool give, against the pool's
// weights. The real package and draws run headless on a fresh profile; nothing is paid.
#include "app/CountOption.h"
#include "app/zarn-sim/SimSupport.h"
#include "app/zarn-sim/Subcommand.h"

#include "api/ZarnBase.h"

#include "api/CardData.h"
#include "api/IInventorySys.h"
#include "api/ISummonSystem.h"
#include "engine/Random.h"
#include "util/UtiGeneral.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long long kMaxDraws = 100000000;

// draws counts heroes, not calls: 100 with ten set means ten ten-draws. Pool, draws and seed are
// required options, so their zeros here do not act as defaults.
struct SummonOptions {
    int pool = 0;
    long long draws = 0;
    bool ten = false;
    long long seed = 0;
    bool json = false;
};

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "zarn-sim summon: %s\n", message.c_str());
    return 2;
}

// weight is the sum over the pool's rows for this name, and count is how often it was drawn; the
// report compares the two as shares.
struct HeroTally {
    std::string name;
    int64_t weight = 0;
    long long count = 0;
};

int RunSummon(const SummonOptions& opts) {
    if (opts.draws < 1 || opts.draws > kMaxDraws) {
        return BadArgument("--draws: expected a number of draws from 1 to " + std::to_string(kMaxDraws));
    }
    if (opts.ten && opts.draws % 10 != 0) {
        return BadArgument("--draws: with --ten, a multiple of 10 (each ten-draw gives ten heroes), not " +
                           std::to_string(opts.draws));
    }
    Sim::TempFolder folder;
    Engine::Random::InitState(static_cast<uint64_t>(opts.seed));
    Zarn::Uti::UtiGeneral::SeedRandom(static_cast<uint64_t>(opts.seed));
    Sim::HeadlessStart game(folder.path() / "profile.sqlite");
    if (const Zarn::StartupReport startup = game.Start(); !startup.started) {
        std::fprintf(stderr, "zarn-sim summon: the start-up stopped: %s\n", startup.problem.c_str());
        return 1;
    }
    auto& registry = Zarn::ZarnBase::Interface();
    auto& summon = registry.GetSystem<Zarn::Manager::ISummonSystem>();
    auto& inventory = registry.GetSystem<Zarn::Manager::IInventorySys>();

    const auto& pools = summon.GetAvailableSummonLst();
    int position = -1;
    std::string known;
    for (size_t i = 0; i < pools.size(); ++i) {
        known += (i > 0 ? ", " : "") + std::to_string(pools[i]->Id());
        if (pools[i]->Id() == opts.pool) {
            position = static_cast<int>(i);
        }
    }
    if (position < 0) {
        return BadArgument("--pool: no summon pool " + std::to_string(opts.pool) + " (the pools are " +
                           known + ")");
    }
    summon.PageIndex().SetValue(position);
    const auto* rate = summon.GetSelectedRate();
    if (rate == nullptr) {
        std::fprintf(stderr, "zarn-sim summon: pool %d cannot be drawn from (see the log above)\n",
                     opts.pool);
        return 1;
    }

    // One tally per hero, in the order the pool lists them.
    std::vector<HeroTally> heroes;
    int64_t total = 0;
    const auto tallyOf = [&heroes](const std::string& name) -> HeroTally& {
        for (auto& h : heroes) {
            if (h.name == name) {
                return h;
            }
        }
        return heroes.emplace_back(HeroTally{name});
    };
    for (size_t i = 0; i < rate->Weighted().size(); ++i) {
        const auto card = inventory.GetCardDataById(rate->Cardid()[i]);
        tallyOf(card ? card->GetCharName() : "card " + std::to_string(rate->Cardid()[i])).weight +=
            rate->Weighted()[i];
        total += rate->Weighted()[i];
    }
    long long drawn = 0;
    const auto count = [&](const Zarn::Data::CardDataPtr& card) {
        if (card) {
            ++tallyOf(card->GetCharName()).count;
            ++drawn;
        }
    };
    if (opts.ten) {
        for (long long i = 0; i < opts.draws / 10; ++i) {
            for (const auto& card : inventory.SummonTenHero()) {
                count(card);
            }
        }
    } else {
        for (long long i = 0; i < opts.draws; ++i) {
            count(inventory.SummonHero());
        }
    }

    if (opts.json) {
        nlohmann::ordered_json out;
        out["pool"] = opts.pool;
        out["mode"] = opts.ten ? "ten" : "single";
        out["seed"] = opts.seed;
        out["draws"] = drawn;
        out["heroes"] = nlohmann::ordered_json::object();
        for (const auto& h : heroes) {
            out["heroes"][h.name] = {
                {"count", h.count}, {"expected", static_cast<double>(h.weight) / static_cast<double>(total)}};
        }
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    std::printf("pool %d, %lld %s draws (seed %lld)\n", opts.pool, drawn, opts.ten ? "ten-draw" : "single",
                opts.seed);
    std::printf("%-20s %10s %9s %9s\n", "hero", "count", "share", "expected");
    for (const auto& h : heroes) {
        std::printf("%-20s %10lld %9.5f %9.5f\n", h.name.c_str(), h.count,
                    drawn > 0 ? static_cast<double>(h.count) / static_cast<double>(drawn) : 0.0,
                    static_cast<double>(h.weight) / static_cast<double>(total));
    }
    return 0;
}

Sim::Runner AddSummon(CLI::App& cmd) {
    auto opts = std::make_shared<SummonOptions>();
    cmd.add_option("--pool", opts->pool, "Summon pool (its id: 1, 2 or 3)")->required();
    cmd.add_option("--draws", opts->draws, "Heroes to draw")->required();
    cmd.add_flag("--ten", opts->ten,
                 "Draw ten at a time (the ten-draw's rule); --draws must be a multiple of 10");
    App::AddCountOption(cmd, "--seed", opts->seed, "Seed of the draws")->required();
    cmd.add_flag("--json", opts->json, "One JSON object instead of the table");
    return [opts] { return RunSummon(*opts); };
}

// Registers the subcommand as a side effect of static construction, so no central list needs an
// entry for it.
const Sim::Registration kSummon{
    "summon", "The heroes many draws from a summon pool give, against its weights", &AddSummon};

} // namespace
