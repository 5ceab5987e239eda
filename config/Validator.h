// The content validator's rules: every cross-reference between the tables and every coverage rule
// that the game relies on (rows for every reachable card level, consistent parallel lists, the ids
// the code names, a winnable start and a demanding end of the campaign). Each rule reports its
// violations with the table, the row and the field; the zarn-validate tool prints them.
#pragma once

#include "config/SkillEvents.h"
#include "config/Tables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cfg {

struct Violation {
    std::string table; // asset name, e.g. "reward_tbreward", or "allSkillData"
    std::string row;   // e.g. "id 1005"; empty for a rule about the table as a whole
    std::string field; // JSON key; empty when the whole row is at fault
    std::string message;

    std::string ToString() const;
};

struct RuleResult {
    std::string name;
    int violations = 0;
};

struct ValidationReport {
    std::vector<Violation> violations;
    std::vector<RuleResult> rules; // in the order they ran
    int referencesChecked = 0;
    bool durationsChecked = false; // skill-event times were compared with animation lengths
    int templatesChecked = 0;      // templates parsed and instantiated (CheckTemplates)

    bool Passed() const { return violations.empty(); }
    int RulesPassed() const;
    void Add(std::string table, std::string row, std::string field, std::string message);
    // Runs `check` as one rule named `name`: the violations it adds are counted against it.
    template <class F> void Rule(std::string name, F&& check) {
        const std::size_t before = violations.size();
        check();
        rules.push_back({std::move(name), static_cast<int>(violations.size() - before)});
    }
};

// The skill-event document as the validator got it: the map, or the error the game's reader raised
// for it (a document the game would drop is a violation).
struct SkillEventsRead {
    SkillEventsRead(Zarn::Data::SkillDataMap map) : document(std::move(map)) {}
    static SkillEventsRead Failed(std::string error);

    std::optional<Zarn::Data::SkillDataMap> document;
    std::string error; // set when document is empty
};

// Reads the document's text with the one reader (cfg::ParseSkillEvents); never throws.
SkillEventsRead ReadSkillEvents(std::string_view json);

// Balance limits, from the campaign report (zarn-sim campaign): a stage's power is the square law of
// config/Balance.h. The content generator refuses content that breaks them, and more.
struct BalanceLimits {
    size_t beginnerStages = 1;    // the first stages; the leap out of them has no step limit
    double maxStageStep = 1.08;   // a stage at most this multiple of the stage before (and above it)
    double maxBossStep = 1.25;    // a boss stage at most this multiple of the stage before
    double capHeadroom = 3.0;     // the best five heroes at the level cap: at least this times the last stage
    double bestQualityMin = 0.01; // each summon pool's best quality in at least this share of draws
    double bestQualityMax = 0.05; // and at most this share
};

// Runs every rule. `durations` may be null: event times are then only checked to be non-negative.
ValidationReport Validate(const Tables& tables, const SkillEventsRead& skillEvents,
                          const AnimationDurations* durations, const BalanceLimits& limits = {});

// The skill-event rule alone, as Validate runs it (the editor checks a document as it is edited):
// every hero has events on "attack1" and "skill1", each naming an effect asset, each within its
// animation when `durations` is given. Violations name the hero as the row and "animation[index]"
// as the field.
void CheckSkillEvents(const SkillEventsRead& skillEvents, const AnimationDurations* durations,
                      ValidationReport& report);

// (asset name, row count) of the 21 tables in build order.
std::vector<std::pair<std::string, std::size_t>> RowCounts(const Tables& tables);

} // namespace cfg
