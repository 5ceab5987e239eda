// zarn-sim idle: what a claim of idle rewards pays after some hours away. The real package and
// rules run headless on a wall clock that the report moves forward; a given save is read from a
// copy, so the player's profile is never changed.
#include "app/CountOption.h"
#include "app/zarn-sim/SimSupport.h"
#include "app/zarn-sim/Subcommand.h"

#include "api/ZarnBase.h"

#include "api/EquipData.h"
#include "api/ILaySystem.h"
#include "api/IStageData.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/Clock.h"
#include "util/UtiGeneral.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// At this limit the advance is 3.6e12 milliseconds, which int64_t holds with much room to spare.
constexpr double kMaxHours = 1000000.0; // beyond a century the calendar stops being a game's

// hours stays text because a fraction such as "5/60" is accepted and is parsed only when the
// report runs. A stage of 0 keeps the profile's own stage, and an empty save means a fresh
// profile.
struct IdleOptions {
    std::string hours;
    int stage = 0;
    long long seed = 1;
    std::string save;
    bool json = false;
};

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "zarn-sim idle: %s\n", message.c_str());
    return 2;
}

// Accepts the text only when all of it is one finite number. from_chars stops at the first
// character it cannot use, so "5h" leaves the pointer short of the end and is refused, as are a
// leading space or plus sign. It does read "inf" and "nan", hence the isfinite test.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || res.ec != std::errc{} || res.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Hours as a decimal ("24", "0.0833") or a fraction ("5/60"), turned into whole milliseconds.
std::optional<int64_t> ParseHoursMs(const std::string& text) {
    const auto slash = text.find('/');
    double numerator = 0;
    double denominator = 1;
    if (slash == std::string::npos) {
        const auto value = ParseNumber(text);
        if (!value) {
            return std::nullopt;
        }
        numerator = *value;
    } else {
        // The split is at the first slash, so "1/2/3" fails on its second part "2/3", and "/5"
        // fails on its empty first part. A denominator of zero or less is refused here, before it
        // is divided by below.
        const auto num = ParseNumber(std::string_view(text).substr(0, slash));
        const auto den = ParseNumber(std::string_view(text).substr(slash + 1));
        if (!num || !den || *den <= 0) {
            return std::nullopt;
        }
        numerator = *num;
        denominator = *den;
    }
    if (numerator < 0 || numerator / denominator > kMaxHours) {
        return std::nullopt;
    }
    // Multiplying before dividing keeps common fractions exact: 5/60 gives 18000000 / 60 = 300000
    // ms, while "0.0833" gives 299880 ms.
    return std::llround(numerator * 3600000.0 / denominator);
}

struct Stack {
    int id = 0;
    int64_t count = 0;
};

// Merges entries of the same id and keeps the order in which ids first appear: 2 of id 3, 1 of id
// 7, then 5 of id 3 give {3, 7}, {7, 1}. Null entries are skipped. idOf is passed in because items
// and equipment keep their id in different places.
template <class List, class IdOf> std::vector<Stack> Aggregate(const List& list, IdOf idOf) {
    std::vector<Stack> out;
    for (const auto& entry : list) {
        if (!entry) {
            continue;
        }
        const int id = idOf(*entry);
        auto it = std::find_if(out.begin(), out.end(), [id](const Stack& s) { return s.id == id; });
        if (it == out.end()) {
            out.push_back({id, entry->Number});
        } else {
            it->count += entry->Number;
        }
    }
    return out;
}

// Expects the output of Aggregate, where an id occurs once, so the first match is the whole total.
// An id that was not paid counts as 0.
int64_t CountOf(const std::vector<Stack>& stacks, int id) {
    for (const Stack& s : stacks) {
        if (s.id == id) {
            return s.count;
        }
    }
    return 0;
}

int RunIdle(const IdleOptions& opts) {
    const std::optional<int64_t> advanceMs = ParseHoursMs(opts.hours);
    if (!advanceMs) {
        return BadArgument(
            "--hours: expected hours from 0 to 1000000, as a number (0.5) or a fraction (5/60), not \"" +
            opts.hours + "\"");
    }
    if (!opts.save.empty() && !Sim::ReportProfile::IsSaveFile(opts.save)) {
        return BadArgument("--save: no save file " + opts.save);
    }
    Sim::ReportProfile profile(opts.save);
    Engine::ManualWallClock& clock = profile.clock();
    Zarn::Uti::UtiGeneral::SeedAllRandom(static_cast<uint64_t>(opts.seed));

    Sim::HeadlessStart game(profile.path());
    if (const Zarn::StartupReport startup = game.Start(); !startup.started) {
        std::fprintf(stderr, "zarn-sim idle: the start-up stopped: %s\n", startup.problem.c_str());
        return 1;
    }
    auto& registry = Zarn::ZarnBase::Interface();
    auto& stageData = registry.GetModel<Zarn::Data::IStageData>();
    if (opts.stage != 0) {
        bool known = false;
        for (const auto& row : stageData.StageCfg()) {
            known = known || row.Id() == opts.stage;
        }
        if (!known) {
            return BadArgument("--stage: no stage has the id " + std::to_string(opts.stage));
        }
        stageData.CurStageId().SetValue(opts.stage);
    }

    clock.Advance(Engine::TimeSpan{*advanceMs});
    auto& lay = registry.GetSystem<Zarn::Manager::ILaySystem>();
    const Engine::DateTime last = lay.LastReceiveTime().Value();
    const Zarn::Data::LayRewardClaim claim = lay.ReceiveLayReward();
    // On the claim's own UTC time line: local times would stretch or shrink the span by a
    // daylight-saving change between the last claim and now.
    const Engine::TimeSpan elapsed = claim.Since;

    using Zarn::Data::Consts;
    const auto items = Aggregate(claim.Items, [](const Zarn::Data::ItemData& s) { return s.ItemId; });
    const auto equipment =
        Aggregate(claim.Equips, [](const Zarn::Data::EquipData& e) { return e.EquipVal.EquipId; });
    const int stage = stageData.CurStageId().Value();
    const double hours = static_cast<double>(*advanceMs) / 3600000.0;

    if (opts.json) {
        nlohmann::ordered_json out;
        out["hours"] = hours;
        out["stage"] = stage;
        out["seed"] = opts.seed;
        out["elapsedSeconds"] = elapsed.TotalSeconds();
        out["claimed"] = claim.Claimed;
        out["rolls"] = claim.Rolls;
        out["accountExp"] = claim.AccountExp;
        out["cardExp"] = CountOf(items, Consts::ITEM_KJY_ID);
        out["coins"] = CountOf(items, Consts::ITEM_COIN_ID);
        out["items"] = nlohmann::ordered_json::array();
        for (const Stack& s : items) {
            out["items"].push_back({{"id", s.id}, {"count", s.count}});
        }
        out["equipment"] = nlohmann::ordered_json::array();
        for (const Stack& s : equipment) {
            out["equipment"].push_back({{"id", s.id}, {"count", s.count}});
        }
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    std::printf("idle rewards of stage %d after %s h (seed %lld), %s since the last claim\n", stage,
                opts.hours.c_str(), opts.seed,
                Zarn::Uti::UtiGeneral::GetTimeString(static_cast<float>(elapsed.TotalSeconds())).c_str());
    if (!claim.Claimed) {
        std::printf("the clock reads before the last claim (%s): nothing is paid\n", last.ToString().c_str());
        return 0;
    }
    std::printf("rolls:              %d\n", claim.Rolls);
    std::printf("account experience: %lld\n", static_cast<long long>(claim.AccountExp));
    std::printf("card experience:    %lld\n", static_cast<long long>(CountOf(items, Consts::ITEM_KJY_ID)));
    std::printf("coins:              %lld\n", static_cast<long long>(CountOf(items, Consts::ITEM_COIN_ID)));
    std::printf("items:\n");
    for (const Stack& s : items) {
        std::printf("  %d x %lld\n", s.id, static_cast<long long>(s.count));
    }
    std::printf("equipment:\n");
    for (const Stack& s : equipment) {
        std::printf("  %d x %lld\n", s.id, static_cast<long long>(s.count));
    }
    return 0;
}

Sim::Runner AddIdle(CLI::App& cmd) {
    auto opts = std::make_shared<IdleOptions>();
    cmd.add_option("--hours", opts->hours,
                   "Hours since the last claim: a number (24, 0.5) or a fraction (5/60)")
        ->required();
    cmd.add_option("--stage", opts->stage,
                   "Stage whose idle rewards are earned (default: the save's current stage)");
    App::AddCountOption(cmd, "--seed", opts->seed, "Seed of the reward boxes' draws (default 1)");
    cmd.add_option("--save", opts->save,
                   "Profile to read (a copy is used; the file is not changed). Without it: a fresh profile");
    cmd.add_flag("--json", opts->json, "One JSON object instead of the text report");
    return [opts] { return RunIdle(*opts); };
}

// Nothing reads this object; constructing it before main is what adds the subcommand to the table.
const Sim::Registration kIdle{"idle", "What a claim of idle rewards pays after some hours", &AddIdle};

} // namespace
