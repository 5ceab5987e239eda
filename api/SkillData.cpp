#include "api/SkillData.h"

#include "engine/Log.h"
#include "util/MyLog.h"

#include <exception>

namespace Zarn::Data {

namespace {

// A string member that may be absent or null.
std::string OptionalString(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return {};
    }
    return it->get<std::string>();
}

template <class T> T OptionalNumber(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return fallback;
    }
    return it->get<T>();
}

} // namespace

const std::vector<AniEvt>* SkillData::GetEvtLst(std::string_view skillName) const {
    auto it = AniEvtArr.find(std::string(skillName));
    if (it == AniEvtArr.end()) {
        Uti::MyLog::Log("not exist skillData key:" + std::string(skillName));
        return nullptr;
    }
    return &it->second;
}

void to_json(nlohmann::json& j, const AniEvt& e) {
    j = nlohmann::json{
        {"timeStamp", e.timeStamp}, {"evtType", e.evtType}, {"evtId", e.evtId}, {"x", e.x}, {"y", e.y},
        {"scaleX", e.scaleX},       {"scaleY", e.scaleY}};
}

void from_json(const nlohmann::json& j, AniEvt& e) {
    if (!j.is_object()) {
        throw nlohmann::json::type_error::create(302, "an event must be an object", &j);
    }
    e.timeStamp = OptionalNumber<int>(j, "timeStamp", 0);
    e.evtType = OptionalString(j, "evtType");
    e.evtId = OptionalString(j, "evtId");
    e.x = OptionalNumber<float>(j, "x", 0.f);
    e.y = OptionalNumber<float>(j, "y", 0.f);
    e.scaleX = OptionalNumber<float>(j, "scaleX", 1.f);
    e.scaleY = OptionalNumber<float>(j, "scaleY", 1.f);
}

void to_json(nlohmann::json& j, const SkillData& s) {
    j = nlohmann::json{{"charaNam", s.charaNam}, {"AniEvtArr", s.AniEvtArr}};
}

void from_json(const nlohmann::json& j, SkillData& s) {
    if (!j.is_object()) {
        throw nlohmann::json::type_error::create(302, "skill data must be an object", &j);
    }
    s.charaNam = OptionalString(j, "charaNam");
    s.AniEvtArr.clear();
    auto it = j.find("AniEvtArr");
    if (it != j.end() && !it->is_null()) {
        s.AniEvtArr = it->get<std::map<std::string, std::vector<AniEvt>>>();
    }
}

std::optional<SkillDataMap> ParseSkillDataMap(std::string_view json) {
    try {
        const auto doc = nlohmann::json::parse(json.begin(), json.end());
        if (!doc.is_object()) {
            Engine::Log::Warning("allSkillData: expected a JSON object of hero names");
            return std::nullopt;
        }
        return doc.get<SkillDataMap>();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("allSkillData: ") + e.what());
        return std::nullopt;
    }
}

} // namespace Zarn::Data
