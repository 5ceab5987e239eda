#include "api/SkillData.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace Zarn::Data {

void to_json(nlohmann::json& j, const AniEvt& e) {
    j = nlohmann::json{
        {"timeStamp", e.timeStamp}, {"evtType", e.evtType}, {"evtId", e.evtId}, {"x", e.x}, {"y", e.y},
        {"scaleX", e.scaleX},       {"scaleY", e.scaleY}};
}

void to_json(nlohmann::json& j, const SkillData& s) {
    j = nlohmann::json{{"charaNam", s.charaNam}, {"AniEvtArr", s.AniEvtArr}};
}

void to_json(nlohmann::json& j, const NamedList<std::vector<AniEvt>>& animations) {
    j = nlohmann::json::object();
    for (const auto& [name, events] : animations) {
        j[name] = events;
    }
}

void to_json(nlohmann::json& j, const SkillDataMap& map) {
    j = nlohmann::json::object();
    for (const auto& [hero, data] : map) {
        j[hero] = data;
    }
}

void from_json(const nlohmann::json& j, SkillData& s) {
    // Dumped back to text because the parser takes text, not a tree.
    s = cfg::ParseSkillData(j.dump(), "SkillData");
}

void from_json(const nlohmann::json& j, SkillDataMap& map) {
    map = cfg::ParseSkillEvents(j.dump());
}

std::string JsonText(const SkillDataMap& map) {
    return cfg::WriteSkillEvents(map);
}

std::optional<SkillDataMap> ParseSkillDataMap(std::string_view json) {
    try {
        return cfg::ParseSkillEvents(json);
    } catch (const cfg::ConfigError& e) {
        // Only ConfigError becomes an empty result.
        Engine::Log::Warning(e.what());
        return std::nullopt;
    }
}

} // namespace Zarn::Data
