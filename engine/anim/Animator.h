// A state machine of clips on a scene object (the interface's and the effects' animations): the
// current state plays its clip, whose curves move, turn, scale and fade the object and its
// children, and whose events call named handlers of the object. Transitions fire on triggers,
// bools and exit times (AnimatorController.h has the data format).
//
// Each frame, while active: Update advances the current state by the frame step x speed x the
// state's speed (game time, or unscaled time when `unscaledTime`), takes the transitions whose
// conditions hold (a trigger is consumed by the transition it fires), delivers the clip events the
// play head crossed, then writes the curves. Leftover time after an exit-time transition carries
// into the next state, so events keep their timing whatever the frame length.
// Clip events go to every component of the object that implements IAnimationEventReceiver,
// named by their function; an event nobody answers is warned about once per animator.
// Becoming active restarts the default state with the parameters at their defaults.
// Steady-state frames allocate nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// Implemented by components that answer clip events of an Animator on their object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the component answers to that function name (and has handled it).
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

class Animator final : public Component {
public:
    // The controller as JSON text (the template field "controller"); a malformed text is logged
    // and leaves the animator without states.
    void SetControllerJson(const std::string& json);
    const std::string& controllerJson() const { return json_; }
    void SetController(AnimatorControllerPtr controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Playback speed factor; negative values count as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0.f ? speed : 0.f; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // Parameters by name; an unknown name is warned about and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // The current state (nullptr without a controller) and its clip (nullptr for a state
    // without one).
    const AnimatorStateData* CurrentState() const { return current_; }
    const AnimationClip* CurrentClip() const { return clip_; }
    bool IsInState(std::string_view stateName) const;
    // Seconds played in the current state's clip (grows past its length); and as a share of it.
    float stateTime() const { return static_cast<float>(time_); }
    float normalizedTime() const;
    // Jumps to a state (its clip from the given share of its length); false for an unknown name.
    bool Play(std::string_view stateName, float normalizedTime = 0.f);

    // The hash of a state name the game may keep instead of the name (FNV-1a, 32 bits).
    static int StringToHash(std::string_view name);

    // Advances by `seconds` of the animator's clock (Update passes the frame step).
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Binding {
        ObjectRef<GameObject> object;
        Transform* transform = nullptr;
        Component* alpha = nullptr; // what an alpha curve fades (Component::alphaReach)
        // The last sample of its curve: a clip at rest gives the same time frame after frame.
        float sampledAt = -1.f;
        float sampled = 0.f;
        ClipProperty property = ClipProperty::PositionX; // its curve's, kept here with the rest
    };

    void Bind();
    void Restart();
    void Enter(int state, double time);
    bool TakeConditionTransition();
    // The earliest exit-time transition of the current state whose other conditions hold, and
    // its play-head time; -1 when none.
    int ExitTransition(double& at) const;
    bool Holds(const AnimatorTransition& t) const;
    // False when a handler changed the state or switched the animator off.
    bool FireEvents(double from, double to);
    void ApplyCurves();
    void FindClipBindings();
    int Parameter(std::string_view name, bool trigger) const;

    std::string json_;
    AnimatorControllerPtr controller_;
    float speed_ = 1.f;
    bool unscaledTime_ = false;
    int state_ = -1;
    // The current state and its clip (nullptr: none), and where the clip's bindings start.
    const AnimatorStateData* current_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    size_t clipBindings_ = 0;
    double time_ = 0.0;
    double cursor_ = -1.0;        // play-head time up to which events fired; below 0 before the start
    uint64_t serial_ = 0;         // changes on every state entry
    std::vector<uint8_t> params_; // trigger set / bool value, per parameter
    uint64_t paramEdits_ = 0;     // changes whenever params_ may have
    // No condition transition held in state entry `calmSerial_` with the parameters of edit
    // `calmEdits_`: none will until one of them changes.
    uint64_t calmSerial_ = 0;
    uint64_t calmEdits_ = 0;
    bool calm_ = false;
    // Objects freed in the world when the bindings were last checked for dead objects.
    uint64_t freedSeen_ = 0;
    std::vector<Binding> bindings_; // per curve of every clip, in clip order
    std::vector<size_t> clipFirstBinding_;
    bool bound_ = false;
    bool warnedNoReceiver_ = false;
};

} // namespace Engine
