// The data of an Animator: named states playing clips, parameters (triggers and bools) and the
// transitions between states. Authored inside a template, as the Animator's "controller" field:
//   {"defaultState": "Idle",
//    "parameters": [{"name": "Catch", "type": "trigger"}, {"name": "Show", "type": "bool", "default": true}],
//    "states": [
//      {"name": "Idle", "speed": 1,
//       "clip": {"name": "claw_idle", "length": 1, "loop": true,
//                "curves": [{"path": "Tip", "property": "position.y", "curve": "linear",
//                            "keys": [[0, 0], [0.5, -10], [1, 0]]}],
//                "events": [{"time": 0.5, "function": "OnCatchReturn"}]}},
//      {"name": "Hidden"}],                                     // a state without a clip
//    "transitions": [
//      {"from": "Idle", "to": "Down", "trigger": "Catch"},      // when the trigger is set (consumed)
//      {"from": "Down", "to": "Idle", "exitTime": 1},           // at this share of the clip's length
//      {"from": "*", "to": "Hidden", "conditions": [{"bool": "Show", "value": false}]}]}
// A transition fires when all it names holds: its trigger is set, its bool conditions hold and,
// with an exit time, the play head reaches it. "*" is any state other than the target.
// Curve properties, on the object at `path` (relative to the Animator's object, "" itself):
// "position.x", "position.y" (local), "rotation" (local z, degrees), "scale" (x and y),
// "scale.x", "scale.y", "alpha" (its CanvasGroup, else its figure's colour, else its Image's
// colour). Keys are [time, value] with increasing times within 0..length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class ClipProperty : uint8_t { PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Alpha };

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    bool stepped = false;
    std::vector<std::pair<float, float>> keys; // (time, value), times increasing
    float Sample(float time) const;
};

struct ClipEvent {
    float time = 0.f;
    std::string function; // the name handlers of the object answer to
};

struct AnimationClip {
    std::string name;
    float length = 0.f; // seconds at speed 1, above 0
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events; // by time
};

struct AnimatorParameter {
    std::string name;
    bool isTrigger = false;
    bool defaultValue = false; // bools
};

struct AnimatorTransition {
    int from = -1; // state index; -1: any state
    int to = 0;
    int trigger = -1;                             // parameter index; -1: none
    std::vector<std::pair<int, bool>> conditions; // (bool parameter, required value)
    float exitTime = -1.f;                        // share of the clip length; below 0: none
};

struct AnimatorStateData {
    std::string name;
    float speed = 1.f;
    int clip = -1;      // -1: no clip
    bool exits = false; // an exit-time transition leaves it
};

class AnimatorController;
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class AnimatorController {
public:
    // nullptr and *error set for a malformed document; the message starts with the place in the
    // document ("/states/1/clip/keys/2: ...") for the template reader to prefix with its own.
    static AnimatorControllerPtr Parse(std::string_view json, std::string* error);
    // The same text always gives the same shared controller (templates instantiate many times).
    static AnimatorControllerPtr Shared(const std::string& json, std::string* error);

    const std::vector<AnimatorStateData>& States() const { return states_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;     // -1 when absent
    int FindParameter(std::string_view name) const; // -1 when absent

private:
    friend class AnimatorParser;
    std::vector<AnimatorStateData> states_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

} // namespace Engine
