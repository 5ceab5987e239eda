// Tweens: a driver that moves one property from its value at the start to a target value, fed
// with t from 0 (started) to 1 (done) through an easing curve.
//
//   Tweens::DoLocalMove(obj->transform(), {0, 65, 0}, 0.3f).SetEase(Ease::OutBack).OnComplete(fn);
//   Tweens::DoValue(0.f, 1.f, 0.5f, [](float v) { Time::SetTimeScale(v); }).SetUpdate(true);
//
// A tween counts on game time unless SetUpdate(true) puts it on unscaled time. It dies with its
// target object: the target is not retained, and a freed target kills the tween silently.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class RectTransform;
class TweenManager;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutExpo,
    OutCirc,
    InBack,
    OutBack,
    InOutBack,
};
// The eased value of t in 0..1 (back easings overshoot).
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

// Moves one property; Begin reads the start value when the tween starts (after its delay).
class ITweenDriver {
public:
    virtual ~ITweenDriver() = default;
    virtual void Begin() = 0;
    virtual void Apply(float easedT) = 0;
    // The tween is over and the driver is kept for reuse: drop whatever it holds on to.
    virtual void Recycle() {}
};

// A handle to a tween owned by the world's TweenManager. Copies refer to the same tween; a handle
// to a finished or killed tween does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // true: unscaled (real) time; false: game time.
    Tween& SetUpdate(bool ignoreTimeScale);
    // loops -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> fn);
    // Ties the tween to an object: it is killed when the object is freed.
    Tween& SetTarget(const GameObject* target);

    // complete: jump to the end and call the completion callback.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;

private:
    friend class TweenManager;
    Tween(TweenManager* mgr, uint32_t slot, uint64_t serial) : mgr_(mgr), slot_(slot), serial_(serial) {}

    TweenManager* mgr_ = nullptr;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween Create(std::unique_ptr<ITweenDriver> driver, float duration, const GameObject* target);
    // A driver of that type from a finished tween, to be set up again and handed to Create;
    // nullptr when none is spare. Steady use of tweens allocates nothing this way.
    std::unique_ptr<ITweenDriver> TakeSpare(const std::type_info& type);
    void Step(float scaledDelta, float unscaledDelta);
    // Kills every tween of that target; returns how many.
    int KillTarget(ObjectId target, bool complete = false);
    size_t ActiveCount() const { return active_.size(); }

private:
    friend class Tween;

    struct Data {
        uint64_t serial = 0; // 0: free slot
        std::unique_ptr<ITweenDriver> driver;
        std::function<void()> onComplete;
        ObjectId target;
        float duration = 0.f;
        float elapsed = 0.f;
        float delay = 0.f;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int completedLoops = 0;
        bool unscaled = false;
        bool begun = false;
        bool paused = false;
        bool forward = true;
    };

    Data* Find(uint32_t slot, uint64_t serial);
    void Finish(uint32_t slot, bool callComplete);
    void Free(uint32_t slot);

    std::vector<Data> slots_;
    std::vector<uint32_t> free_;
    // In order of creation. A finished tween's slot may be handed to a new tween before its old
    // entry is swept (a completion callback starts the next tween): an entry counts only while
    // its slot still holds the tween it was made for.
    struct ActiveEntry {
        uint32_t slot;
        uint64_t serial;
    };
    bool Current(const ActiveEntry& e) const { return slots_[e.slot].serial == e.serial; }
    std::vector<ActiveEntry> active_;
    std::vector<std::unique_ptr<ITweenDriver>> spare_; // drivers of finished tweens
    uint64_t nextSerial_ = 1;
};

// Tweens of common properties on the current world's manager.
namespace Tweens {
Tween DoMove(Transform& t, Vec3 to, float duration);
Tween DoLocalMove(Transform& t, Vec3 to, float duration, bool snapping = false);
Tween DoLocalMoveX(Transform& t, float to, float duration);
Tween DoLocalMoveY(Transform& t, float to, float duration);
Tween DoLocalMoveZ(Transform& t, float to, float duration);
Tween DoScale(Transform& t, Vec3 to, float duration);
Tween DoScale(Transform& t, float to, float duration);
Tween DoLocalRotate(Transform& t, Vec3 toEuler, float duration);
Tween DoSizeDelta(RectTransform& t, Vec2 to, float duration);
// A float from `from` to `to`, handed to the setter each step. target may be null.
Tween DoValue(float from, float to, float duration, std::function<void(float)> setter,
              const GameObject* target = nullptr);
// A float read with the getter when the tween starts.
Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
              const GameObject* target = nullptr);
// The world's time scale, on unscaled time (slow motion).
Tween DoTimeScale(float to, float duration);
int Kill(const GameObject* target, bool complete = false);
} // namespace Tweens

} // namespace Engine
