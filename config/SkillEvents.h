// The skill-event document "allSkillData" as the validator reads it: hero name -> animation name ->
// effect events in authored order. Only what the checks need is kept (time stamp and effect name);
// the battle's own reader owns the full record.
#pragma once

#include "config/ConfigError.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cfg {

struct SkillEventEntry {
    int timeStamp = 0; // seconds x 10000 from the animation's start
    std::string evtId; // effect template name; empty = skipped by the battle
};

struct HeroSkillEvents {
    std::string charaNam;
    std::map<std::string, std::vector<SkillEventEntry>> aniEvtArr;
};

using SkillEventDocument = std::map<std::string, HeroSkillEvents>;

// Animation lengths in seconds: hero name -> animation name -> seconds.
using AnimationDurations = std::map<std::string, std::map<std::string, double>>;

// Both throw ConfigError naming the document ("allSkillData: ...") and the path of the bad value.
SkillEventDocument ParseSkillEvents(std::string_view json);
AnimationDurations ParseAnimationDurations(std::string_view json);

} // namespace cfg
