/*
 * Turns skill-event and animation-length JSON into plain maps, and looks up one animation's events
 * in the result. Each public parser parses the text, then walks it downwards, handing every level
 * a path that grows by the current key or index, so an error can name the exact spot. Whole
 * documents go hero by hero through the same reader that serves a single skill object, which reads
 * its animations and then their events. Objects with free-form keys are checked for repeats before
 * their entries are stored, because the maps would not report one.
 */
#include "config/SkillEvents.h"

#include "config/RowReader.h"
#include "util/MyLog.h"

#include <array>
#include <cmath>

namespace Zarn::Data {

// The result points into AniEvtArr, so it is good only while that entry exists. An animation
// listed with no events gives a pointer to an empty vector, not nullptr; names must match exactly,
// including case.
const std::vector<AniEvt>* SkillData::GetEvtLst(std::string_view skillName) const {
    // A walk of the few animations instead of a keyed find: asking allocates no key.
    for (const auto& [name, events] : AniEvtArr) {
        if (name == skillName) {
            return &events;
        }
    }
    if (Uti::MyLog::IsEnabled()) {
        Uti::MyLog::Log("not exist skillData key:" + std::string(skillName));
    }
    return nullptr;
}

} // namespace Zarn::Data

namespace cfg {

namespace {

using Zarn::Data::AniEvt;
using Zarn::Data::SkillData;

// ReadEvent addresses these by position, so the order here and the indexes there must change
// together: 3 is "x", 6 is "scaleY".
constexpr FieldKeys kEventKeys{
    std::array<std::string_view, 7>{"timeStamp", "evtType", "evtId", "x", "y", "scaleX", "scaleY"}};
constexpr FieldKeys kSkillDataKeys{std::array<std::string_view, 2>{"charaNam", "AniEvtArr"}};

// A string member that may be absent or null (both read as empty).
template <std::size_t N> std::string NullableString(const RowValues<N>& values, std::size_t i) {
    return !values.Has(i) || values.IsNull(i) ? std::string() : values.String(i);
}

// A number member that may be absent (keeping `fallback`), but not null.
template <std::size_t N> float OptionalFloat(const RowValues<N>& values, std::size_t i, float fallback) {
    return values.Has(i) ? values.Float(i) : fallback;
}

AniEvt ReadEvent(simdjson::dom::element element, const JsonPath& path) {
    const RowValues values(RowReader(ReadObject(element, path), path), kEventKeys);
    AniEvt event;
    event.timeStamp = values.Has(0) ? values.Int(0) : 0;
    event.evtType = NullableString(values, 1);
    event.evtId = NullableString(values, 2);
    event.x = OptionalFloat(values, 3, 0.f);
    event.y = OptionalFloat(values, 4, 0.f);
    event.scaleX = OptionalFloat(values, 5, 1.f);
    event.scaleY = OptionalFloat(values, 6, 1.f);
    values.Finish();
    return event;
}

std::map<std::string, std::vector<AniEvt>> ReadAnimations(simdjson::dom::element value,
                                                          const JsonPath& path) {
    std::map<std::string, std::vector<AniEvt>> animations;
    // Null has to be caught before ReadObject, which is asked for an object.
    if (value.is_null()) {
        return animations;
    }
    const simdjson::dom::object object = ReadObject(value, path);
    // Without this check a repeated animation name would reach the same vector below, and its
    // events would be appended to the first list.
    CheckUniqueKeys(object, path);
    for (const simdjson::dom::key_value_pair entry : object) {
        const JsonPath at = path.Member(entry.key);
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
    const RowValues values(RowReader(ReadObject(element, path), path), kSkillDataKeys);
    SkillData data;
    data.charaNam = NullableString(values, 0);
    // Absence is settled here and null inside ReadAnimations; both leave the map empty.
    if (values.Has(1)) {
        data.AniEvtArr = ReadAnimations(values.Value(1), path.Key(kSkillDataKeys[1]));
    }
    values.Finish();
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
        // emplace keeps the first entry and drops a later one with the same key, hence the
        // uniqueness check above.
        map.emplace(std::string(hero.key), ReadSkillData(hero.value, document.Member(hero.key)));
    }
    return map;
}

Zarn::Data::SkillData ParseSkillData(std::string_view json, std::string_view name) {
    // The parser owns the memory behind root, so it must live until the read ends; the returned
    // data holds its own strings.
    JsonParser parser;
    const simdjson::dom::element root = parser.Parse(json, name);
    return ReadSkillData(root, JsonPath::Document(name));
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
        // Creates the hero's entry even if no animations follow, so {"Ailier": {}} yields a hero
        // with an empty map.
        auto& lengths = durations[std::string(hero.key)];
        for (const simdjson::dom::key_value_pair animation : animations) {
            const JsonPath at = heroPath.Member(animation.key);
            double seconds = 0.0;
            // get_double also converts JSON integers, so 2 reads as 2.0; a string or null is an
            // error.
            if (animation.value.get_double().get(seconds) != simdjson::SUCCESS) {
                ThrowExpected(at, "a number", animation.value);
            }
            // Both ends are included: 0 and 1000000 pass, while -0.1 and 1000000.5 are refused.
            if (!(seconds >= 0.0 && seconds <= kMaxAnimationSeconds)) {
                ThrowExpected(at, "a length of 0 to 1000000 seconds", DescribeValue(animation.value));
            }
            lengths[std::string(animation.key)] = seconds;
        }
    }
    return durations;
}

} // namespace cfg
