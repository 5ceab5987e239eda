#include "config/SkillEvents.h"

#include "config/RowReader.h"
#include "util/MyLog.h"

#include <array>
#include <cmath>

namespace Zarn::Data {

const std::vector<AniEvt>* SkillData::GetEvtLst(std::string_view skillName) const {
    auto it = AniEvtArr.find(std::string(skillName));
    if (it == AniEvtArr.end()) {
        Uti::MyLog::Log("not exist skillData key:" + std::string(skillName));
        return nullptr;
    }
    return &it->second;
}

} // namespace Zarn::Data

namespace cfg {

namespace {

using Zarn::Data::AniEvt;
using Zarn::Data::SkillData;

constexpr FieldKeys kEventKeys{
    std::array<std::string_view, 7>{"timeStamp", "evtType", "evtId", "x", "y", "scaleX", "scaleY"}};
constexpr FieldKeys kSkillDataKeys{std::array<std::string_view, 2>{"charaNam", "AniEvtArr"}};

// A string member that may be null.
std::string NullableString(const FieldValue& value) {
    return value.IsNull() ? std::string() : value.String();
}

AniEvt ReadEvent(simdjson::dom::element element, const JsonPath& path) {
    AniEvt event;
    RowReader(ReadObject(element, path), path)
        .ReadFields(
            kEventKeys,
            [&event](std::size_t field, const FieldValue& value) {
                switch (field) {
                case 0:
                    event.timeStamp = value.Int();
                    break;
                case 1:
                    event.evtType = NullableString(value);
                    break;
                case 2:
                    event.evtId = NullableString(value);
                    break;
                case 3:
                    event.x = value.Float();
                    break;
                case 4:
                    event.y = value.Float();
                    break;
                case 5:
                    event.scaleX = value.Float();
                    break;
                case 6:
                    event.scaleY = value.Float();
                    break;
                default:
                    break;
                }
            },
            MissingKeys::Allowed);
    return event;
}

std::map<std::string, std::vector<AniEvt>> ReadAnimations(const FieldValue& value) {
    std::map<std::string, std::vector<AniEvt>> animations;
    if (value.IsNull()) {
        return animations;
    }
    const simdjson::dom::object object = ReadObject(value.Raw(), value.Path());
    CheckUniqueKeys(object, value.Path());
    for (const simdjson::dom::key_value_pair entry : object) {
        const JsonPath at = value.Path().Member(entry.key);
        const simdjson::dom::array array = ReadArray(entry.value, at);
        std::vector<AniEvt>& events = animations[std::string(entry.key)];
        events.reserve(array.size());
        std::size_t index = 0;
        for (simdjson::dom::element element : array) {
            events.push_back(ReadEvent(element, at.Element(index++)));
        }
    }
    return animations;
}

SkillData ReadSkillData(simdjson::dom::element element, const JsonPath& path) {
    SkillData data;
    RowReader(ReadObject(element, path), path)
        .ReadFields(
            kSkillDataKeys,
            [&data](std::size_t field, const FieldValue& value) {
                if (field == 0) {
                    data.charaNam = NullableString(value);
                } else {
                    data.AniEvtArr = ReadAnimations(value);
                }
            },
            MissingKeys::Allowed);
    return data;
}

} // namespace

Zarn::Data::SkillDataMap ParseSkillEvents(std::string_view json) {
    JsonParser parser;
    const simdjson::dom::element root = parser.Parse(json, kSkillEventsAsset);
    const JsonPath document = JsonPath::Document(kSkillEventsAsset);
    const simdjson::dom::object heroes = ReadObject(root, document);
    CheckUniqueKeys(heroes, document);
    Zarn::Data::SkillDataMap map;
    for (const simdjson::dom::key_value_pair hero : heroes) {
        map.emplace(std::string(hero.key), ReadSkillData(hero.value, document.Member(hero.key)));
    }
    return map;
}

AnimationDurations ParseAnimationDurations(std::string_view json, std::string_view name) {
    JsonParser parser;
    const simdjson::dom::element root = parser.Parse(json, name);
    const JsonPath document = JsonPath::Document(name);
    const simdjson::dom::object heroes = ReadObject(root, document);
    CheckUniqueKeys(heroes, document);
    AnimationDurations durations;
    for (const simdjson::dom::key_value_pair hero : heroes) {
        const JsonPath heroPath = document.Member(hero.key);
        const simdjson::dom::object animations = ReadObject(hero.value, heroPath);
        CheckUniqueKeys(animations, heroPath);
        auto& lengths = durations[std::string(hero.key)];
        for (const simdjson::dom::key_value_pair animation : animations) {
            const JsonPath at = heroPath.Member(animation.key);
            double seconds = 0.0;
            if (animation.value.get_double().get(seconds) != simdjson::SUCCESS) {
                ThrowExpected(at, "a number", animation.value);
            }
            if (!(seconds >= 0.0 && seconds <= kMaxAnimationSeconds)) {
                ThrowExpected(at, "a length of 0 to 1000000 seconds", DescribeValue(animation.value));
            }
            lengths[std::string(animation.key)] = seconds;
        }
    }
    return durations;
}

} // namespace cfg
