// The skill-event document "allSkillData": per hero, the timed effect events of each animation, and
// its one reader, used by the game (which warns and plays without skill data when it throws) and by
// the validator (which reports the same error as a violation).
//
// Stored as one JSON object mapping hero names to SkillData objects:
//   {"Ailier": {"charaNam": "Ailier", "AniEvtArr": {"attack1": [{"timeStamp": 3600,
//     "evtType": "Effect", "evtId": "effect_ailier_atk_pre", "x": 0.6, "y": 0.8,
//     "scaleX": 1.0, "scaleY": 1.0}]}}}
// What the reader accepts, as the editor's serializer writes and reads it: a member that is absent
// keeps its default (an empty name, no animations, time 0, position 0, scale 1); a string member may
// be null (read as empty), and so may "AniEvtArr" (no animations); members it does not know are passed
// over. What it refuses, naming the path: any other type, a number that does not fit its field
// (timeStamp beyond int, a coordinate beyond float), a key given twice in one object, nesting deeper
// than the JSON reader's limit.
#pragma once

#include "config/ConfigError.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Data {

// One event on an animation's time line.
struct AniEvt {
    int timeStamp = 0;   // from the animation's start, in 0.1 ms (seconds x 10000, truncated)
    std::string evtType; // "Effect"; written by the editor, not read by the battle
    std::string evtId;   // effect template to spawn; an empty id is skipped (null reads as empty)
    float x = 0.f;
    float y = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    bool operator==(const AniEvt&) const = default;
};

class SkillData {
public:
    std::string charaNam;
    // Events per animation name, each list in authored order.
    std::map<std::string, std::vector<AniEvt>> AniEvtArr;

    const std::string& GetCharaName() const { return charaNam; }
    const std::map<std::string, std::vector<AniEvt>>& GetEvtDict() const { return AniEvtArr; }
    // The events of that animation; nullptr after logging "not exist skillData key:" + name.
    const std::vector<AniEvt>* GetEvtLst(std::string_view skillName) const;
    bool operator==(const SkillData&) const = default;
};

// Hero name -> skill data, the stored form of the document.
using SkillDataMap = std::map<std::string, SkillData>;

} // namespace Zarn::Data

namespace cfg {

// The document's asset name, which also starts every error message.
inline constexpr std::string_view kSkillEventsAsset = "allSkillData";

// Reads the document. Throws ConfigError naming the path of the fault:
//   allSkillData: "Ailier": key "AniEvtArr": "attack1": element 0: key "timeStamp": expected a number,
//   found a string
Zarn::Data::SkillDataMap ParseSkillEvents(std::string_view json);
// One SkillData object of the document, by the same rules; errors start with `name`.
Zarn::Data::SkillData ParseSkillData(std::string_view json, std::string_view name);

// Animation lengths in seconds: hero name -> animation name -> seconds (0 to kMaxAnimationSeconds).
inline constexpr double kMaxAnimationSeconds = 1e6;
using AnimationDurations = std::map<std::string, std::map<std::string, double>>;

// Reads {"Ailier": {"attack1": 0.8, ...}, ...}; throws ConfigError naming `name` and the path.
AnimationDurations ParseAnimationDurations(std::string_view json,
                                           std::string_view name = "animation durations");

} // namespace cfg
