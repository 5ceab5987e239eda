// The skill-event document "allSkillData": per hero, the timed effect events of each animation.
// Stored as one JSON object mapping hero names to SkillData objects:
//   {"Ailier": {"charaNam": "Ailier", "AniEvtArr": {"attack1": [{"timeStamp": 3600,
//     "evtType": "Effect", "evtId": "effect_ailier_atk_pre", "x": 0.6, "y": 0.8,
//     "scaleX": 1.0, "scaleY": 1.0}]}}}
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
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

// Parses the document; nothing (after an engine warning naming the fault) when the text is not a
// JSON object of that shape.
std::optional<SkillDataMap> ParseSkillDataMap(std::string_view json);

void to_json(nlohmann::json& j, const AniEvt& e);
void from_json(const nlohmann::json& j, AniEvt& e);
void to_json(nlohmann::json& j, const SkillData& s);
void from_json(const nlohmann::json& j, SkillData& s);

} // namespace Zarn::Data
