#include "engine/anim/AnimatorController.h"

#include "engine/Context.h"
#include "engine/JsonChecks.h"
#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <sstream>

namespace Engine {

using Json = nlohmann::json;

// Gives the curve's value at a clip time: held at the first key before it, held at the last key
// after it, and in between either stepped or straight-line. The binary search needs key times in
// increasing order, which the parser enforces.
float ClipCurve::Sample(float time) const {
    if (keys.empty()) {
        // The parser refuses a curve without keys, so this covers only a ClipCurve filled some
        // other way; without it, front() below would read an empty vector.
        return 0.f;
    }
    // Finds the first key strictly later than the time, so a key exactly at the time counts as
    // already reached. With keys at 0, 0.5 and 1, time 0.5 finds the key at 1 and the one before
    // it is the key at 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const std::pair<float, float>& k) { return t < k.first; });
    if (it == keys.begin()) {
        return keys.front().second;
    }
    const auto& k = *(it - 1);
    // After the last key there is no next key to blend towards, so this test must come before
    // anything reads it. A stepped curve holds each value until the next key: with keys (0, 0) and
    // (0.5, -10), time 0.49 still gives 0 and time 0.5 gives -10.
    if (it == keys.end() || stepped || time <= k.first) {
        return k.second;
    }
    // Here the time lies strictly between two keys, so the divisor is above 0. With keys (0, 0)
    // and (0.5, -10), time 0.25 gives 0 + (-10 - 0) * 0.25 / 0.5 = -5.
    return k.second + (it->second - k.second) * (time - k.first) / (it->first - k.first);
}

namespace {

std::string Found(const Json& j) {
    return DescribeJsonValue(j);
}

// Streams the number instead of using std::to_string, so messages read "0.5" and "1" rather than
// "0.500000" and "1.000000".
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

// Fills the private vectors of an AnimatorController as its friend. It has to stay in namespace
// Engine and outside the unnamed namespace, where it would be a different class from the one the
// friend declaration names. Its methods return false at the first failure, and Fail itself yields
// false, which lets it end a return expression.
class AnimatorParser : public JsonChecks {
public:
    bool Run(const Json& doc, AnimatorController& out) {
        out_ = &out;
        if (!Object(doc, "")) {
            return false;
        }
        // An unknown key is an error rather than ignored, so a misspelt "transition" is reported
        // instead of silently leaving the animator without transitions.
        if (!Keys(doc, "", {"defaultState", "parameters", "states", "transitions"})) {
            return false;
        }
        if (auto p = doc.find("parameters"); p != doc.end() && !Parameters(*p, "/parameters")) {
            return false;
        }
        auto s = doc.find("states");
        if (s == doc.end()) {
            return Fail("/states", "missing state list");
        }
        if (!States(*s, "/states")) {
            return false;
        }
        // Looked up only after the states are read, since the name becomes an index into them.
        // Without this key the index stays 0, the first state, which exists because an empty state
        // list is refused.
        if (auto d = doc.find("defaultState"); d != doc.end()) {
            std::string name;
            if (!String(*d, "/defaultState", name)) {
                return false;
            }
            out.defaultState_ = out.FindState(name);
            if (out.defaultState_ < 0) {
                return Fail("/defaultState", "no state \"" + name + "\"");
            }
        }
        if (auto t = doc.find("transitions"); t != doc.end() && !Transitions(*t, "/transitions")) {
            return false;
        }
        return true;
    }

private:
    // Expects an object: key() of a nlohmann iterator throws for other kinds of value. That is why
    // callers test Object first and rely on || to skip this call when it fails.
    bool Keys(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                return Fail(path + "/" + it.key(), "unknown key \"" + it.key() + "\"");
            }
        }
        return true;
    }
    bool Name(const Json& obj, const std::string& path, std::string& out) {
        auto it = obj.find("name");
        if (it == obj.end()) {
            return Fail(path + "/name", "missing name");
        }
        return String(*it, path + "/name", out) && (!out.empty() || Fail(path + "/name", "empty name"));
    }

    // Appends the parameters in document order; a parameter's index in that order is what
    // transitions store.
    bool Parameters(const Json& j, const std::string& path) {
        if (!Array(j, path)) {
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "/" + std::to_string(i);
            const Json& e = j[i];
            if (!Object(e, p) || !Keys(e, p, {"name", "type", "default"})) {
                return false;
            }
            AnimatorParameter param;
            std::string type;
            auto t = e.find("type");
            if (!Name(e, p, param.name)) {
                return false;
            }
            if (t == e.end()) {
                return Fail(p + "/type", "missing type (trigger or bool)");
            }
            if (!String(*t, p + "/type", type)) {
                return false;
            }
            if (type != "trigger" && type != "bool") {
                return Fail(p + "/type", "unknown parameter type \"" + type + "\" (trigger, bool)");
            }
            param.isTrigger = type == "trigger";
            if (auto d = e.find("default"); d != e.end()) {
                if (param.isTrigger) {
                    return Fail(p + "/default", "a trigger has no default");
                }
                if (!Bool(*d, p + "/default", param.defaultValue)) {
                    return false;
                }
            }
            // Only the earlier entries are in the list at this point, so a match means a repeat.
            // Triggers and bools share one set of names, so a trigger "Show" and a bool "Show"
            // cannot both exist.
            if (out_->FindParameter(param.name) >= 0) {
                return Fail(p + "/name", "parameter \"" + param.name + "\" is defined twice");
            }
            out_->parameters_.push_back(std::move(param));
        }
        return true;
    }

    // Reads one curve of a clip. The clip's length is passed in because key times are checked
    // against it.
    bool Curve(const Json& j, const std::string& path, float length, ClipCurve& curve) {
        if (!Object(j, path) || !Keys(j, path, {"path", "property", "curve", "keys"})) {
            return false;
        }
        // Without a path the string stays empty, which means the animator's own object.
        if (auto p = j.find("path"); p != j.end() && !String(*p, path + "/path", curve.path)) {
            return false;
        }
        // The accepted names are repeated in the error text below; a new property needs an entry
        // here, a value in ClipProperty and a mention in that text.
        static const std::pair<const char*, ClipProperty> kProps[] = {
            {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY},
            {"rotation", ClipProperty::Rotation},    {"scale", ClipProperty::Scale},
            {"scale.x", ClipProperty::ScaleX},       {"scale.y", ClipProperty::ScaleY},
            {"alpha", ClipProperty::Alpha}};
        auto prop = j.find("property");
        std::string name;
        if (prop == j.end()) {
            return Fail(path + "/property", "missing property");
        }
        if (!String(*prop, path + "/property", name)) {
            return false;
        }
        bool known = false;
        for (const auto& [text, value] : kProps) {
            if (name == text) {
                curve.property = value;
                known = true;
            }
        }
        if (!known) {
            return Fail(path + "/property",
                        "unknown property \"" + name +
                            "\" (position.x, position.y, rotation, scale, scale.x, scale.y, alpha)");
        }
        // Without this key the curve stays linear.
        if (auto c = j.find("curve"); c != j.end()) {
            std::string s;
            if (!String(*c, path + "/curve", s)) {
                return false;
            }
            if (s != "linear" && s != "stepped") {
                return Fail(path + "/curve", "unknown curve \"" + s + "\" (linear, stepped)");
            }
            curve.stepped = s == "stepped";
        }
        auto keys = j.find("keys");
        if (keys == j.end()) {
            return Fail(path + "/keys", "missing keys");
        }
        if (!Array(*keys, path + "/keys")) {
            return false;
        }
        if (keys->empty()) {
            return Fail(path + "/keys", "a curve needs at least one key");
        }
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string p = path + "/keys/" + std::to_string(i);
            const Json& k = (*keys)[i];
            if (!k.is_array() || k.size() != 2) {
                return Fail(p, "expected a key [time, value], found " + Found(k));
            }
            float t = 0.f, v = 0.f;
            if (!Number(k[0], p + "/0", t) || !Number(k[1], p + "/1", v)) {
                return false;
            }
            // Both ends are allowed: in a clip of length 1, a key at 1 passes and one at 1.5 is
            // refused.
            if (t < 0.f || t > length) {
                return Fail(p + "/0", "time " + Num(t) + " lies outside the clip (0 to " + Num(length) + ")");
            }
            // Equal times are refused too, so a jump cannot be written as two keys at 0.5. Sample
            // depends on this for its search and for a divisor that is never 0.
            if (!curve.keys.empty() && !(t > curve.keys.back().first)) {
                return Fail(p + "/0", "key times must increase (" + Num(t) + " after " +
                                          Num(curve.keys.back().first) + ")");
            }
            curve.keys.emplace_back(t, v);
        }
        return true;
    }

    // Reads a clip's length before its curves and events, because both check their times against
    // it. Curves and events are optional.
    bool Clip(const Json& j, const std::string& path, AnimationClip& clip) {
        if (!Object(j, path) || !Keys(j, path, {"name", "length", "loop", "curves", "events"}) ||
            !Name(j, path, clip.name)) {
            return false;
        }
        auto len = j.find("length");
        if (len == j.end()) {
            return Fail(path + "/length", "missing length");
        }
        if (!Number(*len, path + "/length", clip.length)) {
            return false;
        }
        // Written as a negation so that a NaN would be refused as well.
        if (!(clip.length > 0.f)) {
            return Fail(path + "/length", "length must be above 0");
        }
        if (auto l = j.find("loop"); l != j.end() && !Bool(*l, path + "/loop", clip.loop)) {
            return false;
        }
        if (auto c = j.find("curves"); c != j.end()) {
            if (!Array(*c, path + "/curves")) {
                return false;
            }
            clip.curves.resize(c->size());
            for (size_t i = 0; i < c->size(); ++i) {
                if (!Curve((*c)[i], path + "/curves/" + std::to_string(i), clip.length, clip.curves[i])) {
                    return false;
                }
            }
        }
        if (auto e = j.find("events"); e != j.end()) {
            if (!Array(*e, path + "/events")) {
                return false;
            }
            for (size_t i = 0; i < e->size(); ++i) {
                const std::string p = path + "/events/" + std::to_string(i);
                const Json& ev = (*e)[i];
                ClipEvent event;
                if (!Object(ev, p) || !Keys(ev, p, {"time", "function"})) {
                    return false;
                }
                auto t = ev.find("time");
                auto f = ev.find("function");
                if (t == ev.end()) {
                    return Fail(p + "/time", "missing time");
                }
                if (f == ev.end()) {
                    return Fail(p + "/function", "missing function");
                }
                if (!Number(*t, p + "/time", event.time) || !String(*f, p + "/function", event.function)) {
                    return false;
                }
                if (event.time < 0.f || event.time > clip.length) {
                    return Fail(p + "/time", "time " + Num(event.time) + " lies outside the clip (0 to " +
                                                 Num(clip.length) + ")");
                }
                if (event.function.empty()) {
                    return Fail(p + "/function", "empty function name");
                }
                clip.events.push_back(std::move(event));
            }
            // Events may be written in any order and are put in time order here. The stable sort
            // keeps events with the same time in the order they were written.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        return true;
    }

    bool States(const Json& j, const std::string& path) {
        if (!Array(j, path)) {
            return false;
        }
        if (j.empty()) {
            return Fail(path, "an animator needs at least one state");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "/" + std::to_string(i);
            const Json& s = j[i];
            AnimatorStateData state;
            if (!Object(s, p) || !Keys(s, p, {"name", "speed", "clip"}) || !Name(s, p, state.name)) {
                return false;
            }
            // Transitions and the default state refer to states by name, so a repeated name would
            // leave the later state out of reach for them.
            if (out_->FindState(state.name) >= 0) {
                return Fail(p + "/name", "state \"" + state.name + "\" is defined twice");
            }
            if (auto sp = s.find("speed"); sp != s.end()) {
                if (!Number(*sp, p + "/speed", state.speed)) {
                    return false;
                }
                // Zero passes; only negative speeds are refused.
                if (state.speed < 0.f) {
                    return Fail(p + "/speed", "speed must not be negative");
                }
            }
            if (auto c = s.find("clip"); c != s.end()) {
                AnimationClip clip;
                if (!Clip(*c, p + "/clip", clip)) {
                    return false;
                }
                // The index is taken before the push, so it is the place the clip is about to get.
                // States without a clip take no place: for Idle with a clip, Hidden without one
                // and Down with one, the indices are 0, -1 and 1.
                state.clip = static_cast<int>(out_->clips_.size());
                out_->clips_.push_back(std::move(clip));
            }
            out_->states_.push_back(std::move(state));
        }
        return true;
    }

    // Resolves the state name under the given key to an index. Only "from" passes allowAny, so
    // there "*" gives -1 for any state, while in "to" it is looked up like any other name.
    bool StateRef(const Json& t, const std::string& path, const char* key, bool allowAny, int& out) {
        auto it = t.find(key);
        if (it == t.end()) {
            return Fail(path + "/" + key, std::string("missing ") + key);
        }
        std::string name;
        if (!String(*it, path + "/" + key, name)) {
            return false;
        }
        if (allowAny && name == "*") {
            out = -1;
            return true;
        }
        out = out_->FindState(name);
        return out >= 0 || Fail(path + "/" + key, "no state \"" + name + "\"");
    }

    // Runs last, since it turns the names of states and parameters into indices. The transitions
    // keep their document order.
    bool Transitions(const Json& j, const std::string& path) {
        if (!Array(j, path)) {
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "/" + std::to_string(i);
            const Json& t = j[i];
            AnimatorTransition tr;
            if (!Object(t, p) || !Keys(t, p, {"from", "to", "trigger", "conditions", "exitTime"}) ||
                !StateRef(t, p, "from", true, tr.from) || !StateRef(t, p, "to", false, tr.to)) {
                return false;
            }
            if (auto trig = t.find("trigger"); trig != t.end()) {
                std::string name;
                if (!String(*trig, p + "/trigger", name)) {
                    return false;
                }
                tr.trigger = out_->FindParameter(name);
                // The index is tested first, so -1 never reaches the vector. A bool named here is
                // refused just like an unknown name.
                if (tr.trigger < 0 || !out_->parameters_[static_cast<size_t>(tr.trigger)].isTrigger) {
                    return Fail(p + "/trigger", "no trigger parameter \"" + name + "\"");
                }
            }
            if (auto c = t.find("conditions"); c != t.end()) {
                if (!Array(*c, p + "/conditions")) {
                    return false;
                }
                for (size_t k = 0; k < c->size(); ++k) {
                    const std::string cp = p + "/conditions/" + std::to_string(k);
                    const Json& cond = (*c)[k];
                    if (!Object(cond, cp) || !Keys(cond, cp, {"bool", "value"})) {
                        return false;
                    }
                    auto b = cond.find("bool");
                    auto v = cond.find("value");
                    std::string name;
                    // A condition without "value" asks for true: {"bool": "Show"} means the same
                    // as {"bool": "Show", "value": true}.
                    bool value = true;
                    if (b == cond.end()) {
                        return Fail(cp + "/bool", "missing bool parameter");
                    }
                    if (!String(*b, cp + "/bool", name) ||
                        (v != cond.end() && !Bool(*v, cp + "/value", value))) {
                        return false;
                    }
                    const int param = out_->FindParameter(name);
                    if (param < 0 || out_->parameters_[static_cast<size_t>(param)].isTrigger) {
                        return Fail(cp + "/bool", "no bool parameter \"" + name + "\"");
                    }
                    tr.conditions.emplace_back(param, value);
                }
            }
            if (auto e = t.find("exitTime"); e != t.end()) {
                if (!Number(*e, p + "/exitTime", tr.exitTime)) {
                    return false;
                }
                if (tr.exitTime < 0.f) {
                    return Fail(p + "/exitTime", "exit time must not be negative");
                }
                // An exit time is a share of the source clip's length, so it means nothing without
                // one. A "from" of "*" has index -1 and ends up refused here too, as no single
                // clip could be measured.
                const int clip = tr.from >= 0 ? out_->states_[static_cast<size_t>(tr.from)].clip : -1;
                if (clip < 0) {
                    return Fail(p + "/exitTime", "an exit time needs a \"from\" state with a clip");
                }
            }
            // A transition with none of the three would have nothing to wait for. An exit time of
            // 0 counts as given, because only values below 0 mean none.
            if (tr.trigger < 0 && tr.conditions.empty() && tr.exitTime < 0.f) {
                return Fail(p, "a transition needs a trigger, a condition or an exit time");
            }
            // Bool conditions are not used up by firing, so a state leading to itself on bools
            // alone could fire again right after each entry. A "from" of "*" never matches here,
            // since it is -1 and "to" is at least 0.
            if (tr.from == tr.to && tr.trigger < 0 && tr.exitTime < 0.f) {
                return Fail(p, "a transition to its own state needs a trigger or an exit time");
            }
            out_->transitions_.push_back(std::move(tr));
        }
        return true;
    }

    AnimatorController* out_ = nullptr;
};

AnimatorControllerPtr AnimatorController::Parse(std::string_view json, std::string* error) {
    std::string message;
    JsonReadError why;
    std::optional<Json> doc = ReadJson(json, &why);
    auto out = std::make_shared<AnimatorController>();
    if (!doc) {
        message = why.ToString();
    } else {
        AnimatorParser parser;
        if (!parser.Run(*doc, *out)) {
            message = parser.error();
        }
    }
    if (!message.empty()) {
        if (error != nullptr) {
            *error = message;
        }
        return nullptr;
    }
    for (const AnimatorTransition& t : out->transitions_) {
        if (t.exitTime >= 0.f) {
            out->states_[static_cast<size_t>(t.from)].exits = true;
        }
    }
    return out;
}

namespace {
struct SharedControllers {
    std::map<std::string, AnimatorControllerPtr, std::less<>> byJson;
};
} // namespace

AnimatorControllerPtr AnimatorController::Shared(const std::string& json, std::string* error) {
    // Kept for the whole session: controllers are few (one per template that has an animator).
    auto& cache = Context::Current().Get<SharedControllers>().byJson;
    if (auto it = cache.find(json); it != cache.end()) {
        return it->second;
    }
    AnimatorControllerPtr c = Parse(json, error);
    if (c) {
        cache.emplace(json, c);
    }
    return c;
}

// Compares names exactly, in document order. The parser also calls it while the list is still
// growing, and then it sees just the states read so far; the duplicate check relies on that.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Finds triggers and bools alike, so a caller that needs one kind has to check isTrigger itself,
// as the transition parsing does.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Engine
