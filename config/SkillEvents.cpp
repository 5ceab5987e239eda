#include "config/SkillEvents.h"

#include "config/RowReader.h"
#include "util/MyLog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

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

Zarn::Data::NamedList<std::vector<AniEvt>> ReadAnimations(simdjson::dom::element value,
                                                          const JsonPath& path) {
    Zarn::Data::NamedList<std::vector<AniEvt>> animations;
    if (value.is_null()) {
        return animations;
    }
    const simdjson::dom::object object = ReadObject(value, path);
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

// A JSON string as the content generator's writer has it: only the quote, the backslash and the
// control characters escaped, everything else (UTF-8, which the reader has checked) as it is.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                out += code;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float value, const std::string& where) {
    if (!std::isfinite(value)) {
        throw ConfigError(where + ": " + (std::isnan(value) ? "NaN" : "an infinity") +
                          " cannot be written as JSON");
    }
    out += FloatText(value);
}

} // namespace

std::string FloatText(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
    if (!std::isfinite(value)) {
        return std::string(sci);
    }
    // sci is [-]d[.ddd]e(+|-)XX: split it into sign, digits and the decimal exponent.
    const std::size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (const char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        digits.append(whole - digits.size(), '0');
        return out + digits + ".0";
    }
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string WriteSkillEvents(const Zarn::Data::SkillDataMap& map) {
    std::string out = "{";
    bool firstHero = true;
    for (const auto& [hero, data] : map) {
        out += firstHero ? "" : ",";
        firstHero = false;
        AppendString(out, hero);
        out += ":{\"charaNam\":";
        AppendString(out, data.charaNam);
        out += ",\"AniEvtArr\":{";
        bool firstAnimation = true;
        for (const auto& [animation, events] : data.AniEvtArr) {
            out += firstAnimation ? "" : ",";
            firstAnimation = false;
            AppendString(out, animation);
            out += ":[";
            for (std::size_t i = 0; i < events.size(); ++i) {
                const AniEvt& event = events[i];
                const std::string where = std::string(kSkillEventsAsset) + ": \"" + hero + "\": \"" +
                                          animation + "\": element " + std::to_string(i);
                out += i == 0 ? "{" : ",{";
                out += "\"timeStamp\":" + std::to_string(event.timeStamp) + ",\"evtType\":";
                AppendString(out, event.evtType);
                out += ",\"evtId\":";
                AppendString(out, event.evtId);
                out += ",\"x\":";
                AppendFloat(out, event.x, where);
                out += ",\"y\":";
                AppendFloat(out, event.y, where);
                out += ",\"scaleX\":";
                AppendFloat(out, event.scaleX, where);
                out += ",\"scaleY\":";
                AppendFloat(out, event.scaleY, where);
                out += "}";
            }
            out += "]";
        }
        out += "}}";
    }
    return out + "}";
}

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
