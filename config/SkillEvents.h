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

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zarn::Data {

// A map from names that keeps its members in the order they were read or added, so that a document
// written back keeps the order it was authored in. Few members: lookups walk the list. Two maps are
// equal when they hold the same members, whatever their order.
template <class V> class NamedList {
public:
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    iterator find(std::string_view key) {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const value_type& v) { return v.first == key; });
    }
    const_iterator find(std::string_view key) const {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const value_type& v) { return v.first == key; });
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
    V& at(std::string_view key) { return const_cast<V&>(std::as_const(*this).at(key)); }
    const V& at(std::string_view key) const {
        const auto it = find(key);
        if (it == end()) {
            throw std::out_of_range("no member " + std::string(key));
        }
        return it->second;
    }
    // The member of that name, added at the end when there is none.
    V& operator[](std::string_view key) {
        auto it = find(key);
        if (it == end()) {
            items_.emplace_back(std::string(key), V{});
            return items_.back().second;
        }
        return it->second;
    }
    // Adds the member at the end unless the name is taken; like std::map::emplace.
    std::pair<iterator, bool> emplace(std::string key, V value) {
        if (auto it = find(key); it != end()) {
            return {it, false};
        }
        items_.emplace_back(std::move(key), std::move(value));
        return {std::prev(items_.end()), true};
    }
    iterator erase(const_iterator it) { return items_.erase(it); }
    std::size_t erase(std::string_view key) {
        const auto it = find(key);
        if (it == end()) {
            return 0;
        }
        items_.erase(it);
        return 1;
    }
    void clear() { items_.clear(); }

    bool operator==(const NamedList& other) const {
        return size() == other.size() && std::all_of(begin(), end(), [&](const value_type& v) {
                   const auto it = other.find(v.first);
                   return it != other.end() && it->second == v.second;
               });
    }

private:
    std::vector<value_type> items_;
};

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
    // Events per animation name, each list in authored order (and the animations too).
    NamedList<std::vector<AniEvt>> AniEvtArr;

    const std::string& GetCharaName() const { return charaNam; }
    const NamedList<std::vector<AniEvt>>& GetEvtDict() const { return AniEvtArr; }
    // The events of that animation; nullptr after logging "not exist skillData key:" + name.
    const std::vector<AniEvt>* GetEvtLst(std::string_view skillName) const;
    bool operator==(const SkillData&) const = default;
};

// Hero name -> skill data, the stored form of the document, in the document's order.
using SkillDataMap = NamedList<SkillData>;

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

// The document's text, compact, members in the map's order, each event's seven members in their
// order, a float as the shortest text that reads back to the same float ("0.6", "1.0"), with no line
// end. What ParseSkillEvents reads from text written this way writes back to the same bytes. Throws
// ConfigError naming the place of a NaN or an infinity, which JSON cannot hold.
std::string WriteSkillEvents(const Zarn::Data::SkillDataMap& map);
// The float's text as WriteSkillEvents writes it: the shortest digits that read back to the same
// float, written like 0.6, 1.0, 1e-05, 1.5e+16 (fixed notation for exponents -4 to 15).
std::string FloatText(float value);

// Animation lengths in seconds: hero name -> animation name -> seconds (0 to kMaxAnimationSeconds).
inline constexpr double kMaxAnimationSeconds = 1e6;
using AnimationDurations = std::map<std::string, std::map<std::string, double>>;

// Reads {"Ailier": {"attack1": 0.8, ...}, ...}; throws ConfigError naming `name` and the path.
AnimationDurations ParseAnimationDurations(std::string_view json,
                                           std::string_view name = "animation durations");

} // namespace cfg
