#include "engine/anim/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/KeyCrossing.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr int kMaxTransitionsPerFrame = 16; // a cycle of zero-length states must not hang a frame

Component* AlphaOf(const GameObject& go) {
    Component* best = nullptr;
    for (const auto& c : go.Components()) {
        const Component::AlphaReach reach = c->alphaReach();
        if (reach != Component::AlphaReach::None && (best == nullptr || reach < best->alphaReach())) {
            best = c.get();
        }
    }
    return best;
}
} // namespace

void Animator::SetControllerJson(const std::string& json) {
    // The text is kept even when it fails to parse; the animator then has no controller and stands
    // idle. Empty text removes the controller without an error.
    json_ = json;
    std::string error;
    AnimatorControllerPtr c = json.empty() ? nullptr : AnimatorController::Shared(json, &error);
    if (!json.empty() && !c) {
        Log::Error("Animator" + (gameObject() ? " of \"" + gameObject()->name() + "\"" : std::string()) +
                   ": controller " + error);
    }
    SetController(std::move(c));
}

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // The bindings are indexed by the old controller's clips and curves, so they must go before
    // anything is applied. An active object shows the new pose at once; otherwise OnEnable does
    // this work.
    bound_ = false;
    bindings_.clear();
    clipFirstBinding_.clear();
    Restart();
    if (gameObject() != nullptr && gameObject()->activeInHierarchy()) {
        Bind();
        ApplyCurves();
    }
}

void Animator::Restart() {
    state_ = -1;
    current_ = nullptr;
    clip_ = nullptr;
    time_ = 0.0;
    cursor_ = -1.0;
    params_.clear();
    ++paramEdits_;
    if (!controller_) {
        return;
    }
    for (const AnimatorParameter& p : controller_->Parameters()) {
        params_.push_back(!p.isTrigger && p.defaultValue ? 1 : 0);
    }
    Enter(controller_->defaultState(), 0.0);
}

void Animator::Enter(int state, double time) {
    state_ = state;
    current_ = &controller_->States()[static_cast<size_t>(state)];
    clip_ = current_->clip >= 0 ? &controller_->Clips()[static_cast<size_t>(current_->clip)] : nullptr;
    FindClipBindings();
    time_ = time;
    cursor_ = time > 0.0 ? time : -1.0;
    ++serial_;
}

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    // Enabling starts over from the default state with default parameters; it does not resume.
    // Bind does nothing if the controller is already bound.
    Restart();
    Bind();
    ApplyCurves();
}

void Animator::Bind() {
    if (bound_ || !controller_ || gameObject() == nullptr) {
        return;
    }
    bound_ = true;
    bindings_.clear();
    clipFirstBinding_.clear();
    for (const AnimationClip& clip : controller_->Clips()) {
        clipFirstBinding_.push_back(bindings_.size());
        for (const ClipCurve& curve : clip.curves) {
            Binding b;
            Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
            if (t == nullptr) {
                Log::Warning("Animator of \"" + gameObject()->name() + "\": clip \"" + clip.name +
                             "\" animates \"" + curve.path + "\", which it does not have");
            } else {
                GameObject* go = t->gameObject();
                b.object = go;
                b.transform = t;
                b.property = curve.property;
                b.alpha = AlphaOf(*go);
            }
            bindings_.push_back(b);
        }
    }
    FindClipBindings();
}

void Animator::FindClipBindings() {
    clipBindings_ = bound_ && clip_ != nullptr ? clipFirstBinding_[static_cast<size_t>(current_->clip)] : 0;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorStateData* s = CurrentState();
    return s != nullptr && s->name == stateName;
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    // Not wrapped for loops: a 2 s clip that has played for 5 s gives 2.5, whose whole part counts
    // the finished rounds.
    return clip != nullptr ? static_cast<float>(time_ / clip->length) : 0.f;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator" + (gameObject() ? " of \"" + gameObject()->name() + "\"" : std::string()) +
                     ": no state \"" + std::string(stateName) + "\"");
        return false;
    }
    const int clip = controller_->States()[static_cast<size_t>(s)].clip;
    const double length = clip >= 0 ? controller_->Clips()[static_cast<size_t>(clip)].length : 0.0;
    // Enters the state even if it is already current, ignoring transitions and leaving parameters
    // as they are. On a 2 s clip 0.25 starts at 0.5 s; a state without a clip starts at 0. The
    // pose is written at once, without waiting for Update.
    Enter(s, std::max(0.0, double(normalizedTime) * length));
    Bind();
    ApplyCurves();
    return true;
}

int Animator::StringToHash(std::string_view name) {
    // This is 32-bit FNV-1a, which relies on unsigned wraparound. The cast to uint8_t keeps bytes
    // above 127 from being sign-extended where char is signed, so the hash is the same on every
    // platform. The result can be negative.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int Animator::Parameter(std::string_view name, bool trigger) const {
    const int p = controller_ ? controller_->FindParameter(name) : -1;
    if (p < 0 || controller_->Parameters()[static_cast<size_t>(p)].isTrigger != trigger) {
        Log::Warning("Animator" + (gameObject() ? " of \"" + gameObject()->name() + "\"" : std::string()) +
                     ": no " + (trigger ? "trigger" : "bool") + " parameter \"" + std::string(name) + "\"");
        return -1;
    }
    return p;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int p = Parameter(name, true); p >= 0) {
        params_[static_cast<size_t>(p)] = 1;
        ++paramEdits_;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int p = Parameter(name, true); p >= 0) {
        params_[static_cast<size_t>(p)] = 0;
        ++paramEdits_;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int p = Parameter(name, false); p >= 0) {
        params_[static_cast<size_t>(p)] = value ? 1 : 0;
        ++paramEdits_;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Parameter(name, false);
    return p >= 0 && params_[static_cast<size_t>(p)] != 0;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // A negative source means the transition may leave any state except its own target; otherwise
    // it would re-enter that state as long as its conditions held. A transition that names its
    // source may lead back to itself.
    if (t.from >= 0 ? t.from != state_ : t.to == state_) {
        return false;
    }
    if (t.trigger >= 0 && params_[static_cast<size_t>(t.trigger)] == 0) {
        return false;
    }
    for (const auto& [param, value] : t.conditions) {
        if ((params_[static_cast<size_t>(param)] != 0) != value) {
            return false;
        }
    }
    return true;
}

bool Animator::TakeConditionTransition() {
    // Whether one holds depends on the state and the parameters only.
    if (calm_ && calmSerial_ == serial_ && calmEdits_ == paramEdits_) {
        return false;
    }
    for (const AnimatorTransition& t : controller_->Transitions()) {
        if (t.exitTime < 0.f && Holds(t)) {
            if (t.trigger >= 0) {
                params_[static_cast<size_t>(t.trigger)] = 0;
                ++paramEdits_;
            }
            Enter(t.to, 0.0);
            return true;
        }
    }
    calm_ = true;
    calmSerial_ = serial_;
    calmEdits_ = paramEdits_;
    return false;
}

int Animator::ExitTransition(double& at) const {
    if (!current_->exits) {
        return -1;
    }
    const AnimationClip* clip = CurrentClip();
    int best = -1;
    const auto& all = controller_->Transitions();
    for (size_t i = 0; i < all.size(); ++i) {
        const AnimatorTransition& t = all[i];
        if (t.exitTime < 0.f || clip == nullptr || !Holds(t)) {
            continue;
        }
        const double when = double(t.exitTime) * clip->length;
        if (when > cursor_ && (best < 0 || when < at)) {
            best = static_cast<int>(i);
            at = when;
        }
    }
    return best;
}

bool Animator::FireEvents(double from, double to) {
    const AnimationClip* clip = CurrentClip();
    if (clip == nullptr || clip->events.empty()) {
        return true;
    }
    const uint32_t serial = serial_;
    bool still = true;
    ForEachCrossedKey(
        clip->events.size(), [clip](size_t i) { return double(clip->events[i].time); }, from, to,
        clip->length, clip->loop,
        [&](size_t i) {
            const std::string_view function = clip->events[i].function;
            bool answered = false;
            // The call stands before the || on purpose: reversed, short-circuiting would stop
            // asking once one receiver had answered.
            gameObject()->ForEachComponent<IAnimationEventReceiver>(
                [&](IAnimationEventReceiver& r) { answered = r.OnAnimationEvent(function) || answered; });
            if (!answered && !warnedNoReceiver_) {
                warnedNoReceiver_ = true;
                Log::Warning("Animator of \"" + gameObject()->name() + "\": clip event \"" +
                             std::string(function) + "\" has no receiver");
            }
            // A receiver may call Play or disable this animator. The walk over the keys then
            // stops, and the false result tells Advance to leave the new state alone.
            still = serial_ == serial && isActiveAndEnabled();
            return still;
        });
    return still;
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_ < 0) {
        return;
    }
    double remaining = double(seconds) * speed_; // animator seconds, before the state's speed
    for (int guard = 0; guard < kMaxTransitionsPerFrame; ++guard) {
        if (TakeConditionTransition()) {
            continue;
        }
        const double rate = current_->speed;
        if (clip_ == nullptr || !(rate > 0.0) || !(remaining > 0.0)) {
            break;
        }
        const double to = time_ + remaining * rate;
        double at = 0.0;
        const int exit = ExitTransition(at);
        if (exit >= 0 && at <= to) {
            if (!FireEvents(cursor_, at)) {
                return;
            }
            remaining = (to - at) / rate;
            // The clip's pose at its exit stays where the next state does not animate.
            time_ = at;
            ApplyCurves();
            const AnimatorTransition& t = controller_->Transitions()[static_cast<size_t>(exit)];
            if (t.trigger >= 0) {
                params_[static_cast<size_t>(t.trigger)] = 0;
                ++paramEdits_;
            }
            Enter(t.to, 0.0);
            continue;
        }
        const double from = cursor_;
        time_ = to;
        cursor_ = to;
        if (!FireEvents(from, to)) {
            return;
        }
        break;
    }
    ApplyCurves();
}

void Animator::Update() {
    // With unscaled time the animator keeps running while the world's time scale is 0.
    Advance(unscaledTime_ ? world().unscaledDeltaTime() : world().deltaTime());
}

void Animator::ApplyCurves() {
    if (clip_ == nullptr || !bound_) {
        return;
    }
    const AnimationClip& clip = *clip_;
    double t = std::max(0.0, time_);
    t = clip.loop ? std::fmod(t, double(clip.length)) : std::min(t, double(clip.length));
    // An object once freed stays gone: the bindings are checked again only after a free.
    const uint64_t freed = world().objectsFreed();
    if (freed != freedSeen_) {
        freedSeen_ = freed;
        for (Binding& b : bindings_) {
            if (b.transform != nullptr && !b.object) {
                b.transform = nullptr;
                b.alpha = nullptr;
            }
        }
    }
    Binding* const bound = bindings_.data() + clipBindings_;
    const float at = static_cast<float>(t);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        Binding& b = bound[i];
        if (b.transform == nullptr) {
            continue;
        }
        if (at != b.sampledAt) {
            b.sampledAt = at;
            b.sampled = clip.curves[i].Sample(at);
        }
        const float v = b.sampled;
        if (b.property == ClipProperty::Alpha) {
            if (b.alpha != nullptr) {
                b.alpha->SetAnimatedAlpha(v);
            }
            continue;
        }
        Transform& tr = *b.transform;
        switch (b.property) {
        case ClipProperty::PositionX: {
            const Vec3 p = tr.localPosition();
            tr.SetLocalPosition({v, p.y, p.z});
            break;
        }
        case ClipProperty::PositionY: {
            const Vec3 p = tr.localPosition();
            tr.SetLocalPosition({p.x, v, p.z});
            break;
        }
        case ClipProperty::Rotation: {
            const Vec3 e = tr.localEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, v});
            break;
        }
        case ClipProperty::Scale:
            tr.SetLocalScale({v, v, tr.localScale().z});
            break;
        case ClipProperty::ScaleX: {
            const Vec3 sc = tr.localScale();
            tr.SetLocalScale({v, sc.y, sc.z});
            break;
        }
        case ClipProperty::ScaleY: {
            const Vec3 sc = tr.localScale();
            tr.SetLocalScale({sc.x, v, sc.z});
            break;
        }
        case ClipProperty::Alpha:
            break;
        }
    }
}

} // namespace Engine
