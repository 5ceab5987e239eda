#include "config/SkillEvents.h"

#include "config/RowReader.h"

#include <simdjson.h>

namespace cfg {

namespace {

simdjson::dom::element ParseRoot(simdjson::dom::parser& parser, std::string_view json,
                                 const std::string& name) {
    simdjson::dom::element root;
    if (auto error = parser.parse(json.data(), json.size()).get(root)) {
        throw ConfigError(name + ": not valid JSON: " + simdjson::error_message(error));
    }
    return root;
}

simdjson::dom::object AsObject(simdjson::dom::element value, const std::string& where) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        throw ConfigError(where + ": expected an object, found " + std::string(DescribeJsonType(value)));
    }
    return object;
}

} // namespace

SkillEventDocument ParseSkillEvents(std::string_view json) {
    const std::string name = "allSkillData";
    simdjson::dom::parser parser;
    SkillEventDocument document;
    for (auto [hero, value] : AsObject(ParseRoot(parser, json, name), name)) {
        const std::string heroWhere = name + ": \"" + std::string(hero) + "\"";
        RowReader reader(AsObject(value, heroWhere), heroWhere);
        HeroSkillEvents& events = document[std::string(hero)];
        events.charaNam = reader.String("charaNam");
        simdjson::dom::element animations;
        if (AsObject(value, heroWhere).at_key("AniEvtArr").get(animations) != simdjson::SUCCESS) {
            throw ConfigError(heroWhere + ": key \"AniEvtArr\": missing");
        }
        const std::string animWhere = heroWhere + ": key \"AniEvtArr\"";
        for (auto [animation, list] : AsObject(animations, animWhere)) {
            const std::string listWhere = animWhere + ": \"" + std::string(animation) + "\"";
            simdjson::dom::array array;
            if (list.get_array().get(array) != simdjson::SUCCESS) {
                throw ConfigError(listWhere + ": expected an array, found " +
                                  std::string(DescribeJsonType(list)));
            }
            std::vector<SkillEventEntry>& entries = events.aniEvtArr[std::string(animation)];
            std::size_t index = 0;
            for (simdjson::dom::element element : array) {
                const std::string where = listWhere + ": element " + std::to_string(index++);
                RowReader event(AsObject(element, where), where);
                SkillEventEntry entry;
                entry.timeStamp = event.Int("timeStamp");
                // A null effect name is allowed: the battle skips such an event.
                simdjson::dom::element id;
                if (AsObject(element, where).at_key("evtId").get(id) == simdjson::SUCCESS && !id.is_null()) {
                    entry.evtId = event.String("evtId");
                }
                entries.push_back(std::move(entry));
            }
        }
    }
    return document;
}

AnimationDurations ParseAnimationDurations(std::string_view json) {
    const std::string name = "animation durations";
    simdjson::dom::parser parser;
    AnimationDurations durations;
    for (auto [hero, value] : AsObject(ParseRoot(parser, json, name), name)) {
        const std::string where = name + ": \"" + std::string(hero) + "\"";
        for (auto [animation, seconds] : AsObject(value, where)) {
            double v = 0.0;
            if (seconds.get_double().get(v) != simdjson::SUCCESS) {
                throw ConfigError(where + ": \"" + std::string(animation) + "\": expected a number, found " +
                                  std::string(DescribeJsonType(seconds)));
            }
            durations[std::string(hero)][std::string(animation)] = v;
        }
    }
    return durations;
}

} // namespace cfg
