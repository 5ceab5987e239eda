/*
 * Keeps running tweens in reusable slots and advances them once per Step. Make wraps a getter and
 * a setter in a driver, recycled when a spare of the same type exists, and Create puts it in a
 * slot under a fresh serial. The handle carries slot and serial and looks the slot up again on
 * each call, so it finds nothing once its tween is over. Step spends delay and elapsed time, eases
 * the progress and passes it to the driver; Finish and Free end a tween and release its slot.
 * Entries in active_ go stale at that moment and are swept when Step ends.
 */
#include "engine/Tween.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The quad, cubic and back in-out curves use one formula per half, meeting at 0.5: InOutQuad gives
// 2 * 0.0625 = 0.125 at t = 0.25 and 1 - 0.25 / 2 = 0.875 at t = 0.75. A value that matches no
// case is treated as linear.
float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.f;
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::OutExpo:
        // The formula alone would end at 1 - 2^-10, about 0.999, so t = 1 is answered separately
        // to land exactly on the target.
        return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::OutCirc:
        return std::sqrt(1.f - std::pow(t - 1.f, 2.f));
    case Ease::InBack:
        // Goes below 0 first: at t = 0.5 it is 2.70158 * 0.125 - 1.70158 * 0.25, about -0.088, so
        // the property backs away from its target before moving towards it.
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        // The mirror image of InBack: about 1.088 at t = 0.5, past the target, then back to 1.
        return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                        : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
    }
    return t;
}

// --- Tween handle -------------------------------------------------------------------------

#define ZARN_TWEEN_DATA(d)                                                                                   \
    auto* d = mgr_ ? mgr_->Find(slot_, serial_) : nullptr;                                                   \
    if (d == nullptr) {                                                                                      \
        return *this;                                                                                        \
    }

Tween& Tween::SetEase(Ease ease) {
    ZARN_TWEEN_DATA(d)
    d->ease = ease;
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    ZARN_TWEEN_DATA(d)
    d->unscaled = ignoreTimeScale;
    return *this;
}
// A negative count becomes -1, the endless form Step and Finish test for; 0 is raised to 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    ZARN_TWEEN_DATA(d)
    d->loops = loops < 0 ? -1 : std::max(loops, 1);
    d->loopType = type;
    return *this;
}
// Step holds a tween back whenever its delay is above zero, so a delay set on a tween already
// under way halts it for that long.
Tween& Tween::SetDelay(float seconds) {
    ZARN_TWEEN_DATA(d)
    d->delay = std::max(seconds, 0.f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    ZARN_TWEEN_DATA(d)
    d->onComplete = std::move(fn);
    return *this;
}
// Passing null unties the tween, which then runs on whatever happens to its former target.
Tween& Tween::SetTarget(const GameObject* target) {
    ZARN_TWEEN_DATA(d)
    d->target = target ? target->Id() : ObjectId{};
    return *this;
}
#undef ZARN_TWEEN_DATA

void Tween::Kill(bool complete) {
    // Finish takes a bare slot and checks no serial, so the lookup must come first: the slot may
    // by now belong to a newer tween. Without complete, the property stays where the last step
    // left it.
    if (mgr_ != nullptr && mgr_->Find(slot_, serial_) != nullptr) {
        mgr_->Finish(slot_, complete);
    }
}
void Tween::Pause() {
    if (auto* d = mgr_ ? mgr_->Find(slot_, serial_) : nullptr) {
        d->paused = true;
    }
}
void Tween::Play() {
    if (auto* d = mgr_ ? mgr_->Find(slot_, serial_) : nullptr) {
        d->paused = false;
    }
}
bool Tween::IsActive() const {
    return mgr_ != nullptr && mgr_->Find(slot_, serial_) != nullptr;
}
// A tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
    const auto* d = mgr_ ? mgr_->Find(slot_, serial_) : nullptr;
    return d != nullptr && !d->paused;
}

// --- Manager ------------------------------------------------------------------------------

TweenManager::Data* TweenManager::Find(uint32_t slot, uint64_t serial) {
    // Free slots and default handles both have serial 0, so without the last test an empty handle
    // would match free slot 0. The pointer returned holds only until slots_ grows.
    if (slot >= slots_.size() || slots_[slot].serial != serial || serial == 0) {
        return nullptr;
    }
    return &slots_[slot];
}

// Takes over the driver and reuses the slot freed last, or appends one. Serials count up and are
// not handed out again, which is what lets old handles and entries be told from the slot's new
// tween. A negative duration becomes 0.
Tween TweenManager::Create(std::unique_ptr<ITweenDriver> driver, float duration, const GameObject* target) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken after the possible emplace_back, which may move the whole vector.
    Data& d = slots_[slot];
    d = Data{};
    d.serial = nextSerial_++;
    d.driver = std::move(driver);
    d.duration = std::max(duration, 0.f);
    d.target = target ? target->Id() : ObjectId{};
    active_.push_back({slot, d.serial});
    return Tween(this, slot, d.serial);
}

// Compares the driver's dynamic type, so a match is exactly the requested class and the caller may
// cast it statically.
std::unique_ptr<ITweenDriver> TweenManager::TakeSpare(const std::type_info& type) {
    for (size_t i = spare_.size(); i-- > 0;) {
        const ITweenDriver& driver = *spare_[i];
        if (typeid(driver) == type) {
            std::unique_ptr<ITweenDriver> taken = std::move(spare_[i]);
            // The order of spares carries no meaning, so the last one fills the gap instead of
            // shifting the rest.
            spare_[i] = std::move(spare_.back());
            spare_.pop_back();
            return taken;
        }
    }
    return nullptr;
}

void TweenManager::Free(uint32_t slot) {
    // Enough spares for the tweens a busy scene runs at once; beyond that they are freed.
    constexpr size_t kMaxSpare = 256;
    Data& d = slots_[slot];
    // From here on handles and the active_ entry no longer match the slot, which is how a tween
    // counts as over.
    d.serial = 0;
    if (d.driver && spare_.size() < kMaxSpare) {
        d.driver->Recycle();
        spare_.push_back(std::move(d.driver));
    }
    // Destroys the driver when the spare list was full; after a move into that list there is
    // nothing left to destroy.
    d.driver.reset();
    d.onComplete = nullptr;
    free_.push_back(slot);
}

// Ends a tween at once. With callComplete it first puts the property at its final value, reading
// the start value if the tween never began; without it neither property nor callback is touched.
void TweenManager::Finish(uint32_t slot, bool callComplete) {
    Data& d = slots_[slot];
    if (callComplete && d.driver) {
        if (!d.begun) {
            d.driver->Begin();
        }
        // A yoyo with an even number of loops ends where it started: 2 loops go there and back, so
        // t = 0 is applied; 3 loops end at t = 1.
        const bool endsForward = d.loopType != LoopType::Yoyo || d.loops < 0 || d.loops % 2 == 1;
        d.driver->Apply(Evaluate(d.ease, endsForward ? 1.f : 0.f));
    }
    // The callback is moved out and the slot freed before it is called, since it may start a tween
    // that takes this very slot or makes slots_ grow. Its own handle is already inactive by then.
    auto onComplete = std::move(d.onComplete);
    Free(slot);
    if (callComplete && onComplete) {
        onComplete();
    }
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    int n = 0;
    // By index: a completion callback may start new tweens.
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t slot = active_[i].slot;
        // Finished entries are left in active_ rather than erased, because a Step may be in the
        // middle of walking it; a stale entry fails this test.
        if (Current(active_[i]) && slots_[slot].target == target) {
            Finish(slot, complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    const size_t n = active_.size(); // tweens made during this step start next frame
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = active_[i].slot;
        Data* d = &slots_[slot];
        // Pausing also stops the delay from counting down.
        if (!Current(active_[i]) || d->paused) {
            continue;
        }
        // Checked before the driver runs, because the getter and setter may refer to the target's
        // transform. No completion callback is called.
        if (d->target && !Object::IsAlive(d->target)) {
            Free(slot);
            continue;
        }
        float dt = d->unscaled ? unscaledDelta : scaledDelta;
        // Time left over from the delay goes into the tween: with 0.5 s of delay and frames of 0.2
        // s, the third frame spends 0.1 s on the delay and moves the tween on by 0.1 s.
        if (d->delay > 0.f) {
            const float used = std::min(d->delay, dt);
            d->delay -= used;
            dt -= used;
            if (d->delay > 0.f) {
                continue;
            }
        }
        if (!d->begun) {
            d->begun = true;
            d->driver->Begin();
            // The getter run by Begin may have created tweens and moved slots_, so the pointer is
            // taken again.
            d = &slots_[slot];
        }
        d->elapsed += dt;
        bool done = false;
        // One long frame can pass several loops. With duration 1, yoyo and elapsed 2.25, two loops
        // are counted, forward flips twice and 0.25 remains.
        while (d->elapsed >= d->duration) {
            ++d->completedLoops;
            if (d->loops >= 0 && d->completedLoops >= d->loops) {
                done = true;
                break;
            }
            d->elapsed = d->duration > 0.f ? d->elapsed - d->duration : 0.f;
            if (d->loopType == LoopType::Yoyo) {
                d->forward = !d->forward;
            }
            // With no duration the condition above would stay true for ever, so such a tween
            // counts one loop per step.
            if (d->duration <= 0.f) {
                break;
            }
        }
        if (done) {
            Finish(slot, true);
            continue;
        }
        // A looping tween without duration has no fraction to compute and sits at the end of its
        // current direction.
        const float raw = d->duration > 0.f ? d->elapsed / d->duration : 1.f;
        // On the way back the progress is mirrored before easing, so a yoyo retraces the same
        // curve.
        d->driver->Apply(Evaluate(d->ease, d->forward ? raw : 1.f - raw));
    }
    std::erase_if(active_, [this](const ActiveEntry& e) { return !Current(e); });
}

// --- Common properties ---------------------------------------------------------------------

namespace {

// Blends linearly between two values of one type; the easing is already in t, so from 10 to 20 a t
// of 1.1 sets 21.
template <class V> class PropertyDriver final : public ITweenDriver {
public:
    PropertyDriver(std::function<V()> get, std::function<void(V)> set, V to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Reset(std::function<V()> get, std::function<void(V)> set, V to) {
        get_ = std::move(get);
        set_ = std::move(set);
        from_ = V{};
        to_ = to;
    }
    // Clearing both functions releases whatever they captured while the driver waits among the
    // spares.
    void Recycle() override {
        get_ = nullptr;
        set_ = nullptr;
    }
    void Begin() override { from_ = get_ ? get_() : from_; }
    void Apply(float t) override {
        if (set_) {
            set_(from_ + (to_ - from_) * t);
        }
    }
    void SetFrom(V from) { from_ = from; }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V from_{};
    V to_;
};

TweenManager* Manager() {
    World* w = World::Current();
    if (w == nullptr) {
        Log::Error("tween made without a world");
        return nullptr;
    }
    return &w->Tweens();
}

// Without a world it returns an empty handle, on which chained setters do nothing, so callers need
// no check.
template <class V>
Tween Make(std::function<V()> get, std::function<void(V)> set, V to, float duration,
           const GameObject* target) {
    TweenManager* m = Manager();
    if (m == nullptr) {
        return {};
    }
    std::unique_ptr<ITweenDriver> driver = m->TakeSpare(typeid(PropertyDriver<V>));
    if (driver) {
        static_cast<PropertyDriver<V>&>(*driver).Reset(std::move(get), std::move(set), to);
    } else {
        driver = std::make_unique<PropertyDriver<V>>(std::move(get), std::move(set), to);
    }
    return m->Create(std::move(driver), duration, target);
}

} // namespace

// The lambdas hold the transform by reference, so its own object is passed as target: the tween is
// then dropped before a freed transform is touched. The same goes for the other transform tweens
// below.
Tween Tweens::DoMove(Transform& t, Vec3 to, float duration) {
    return Make<Vec3>([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, to, duration,
                      t.gameObject());
}

Tween Tweens::DoLocalMove(Transform& t, Vec3 to, float duration, bool snapping) {
    return Make<Vec3>([&t] { return t.localPosition(); },
                      [&t, snapping](Vec3 v) {
                          // Only the value written is rounded, so the blend itself keeps its
                          // fractions; the final position is rounded too.
                          if (snapping) {
                              v = {std::round(v.x), std::round(v.y), std::round(v.z)};
                          }
                          t.SetLocalPosition(v);
                      },
                      to, duration, t.gameObject());
}

Tween Tweens::DoLocalMoveX(Transform& t, float to, float duration) {
    return Make<float>([&t] { return t.localPosition().x; },
                       [&t](float v) {
                           // The other two coordinates are read afresh at each step, so tweens of
                           // x, y and z can run side by side on one transform.
                           t.SetLocalPosition({v, t.localPosition().y, t.localPosition().z});
                       },
                       to, duration, t.gameObject());
}

Tween Tweens::DoLocalMoveY(Transform& t, float to, float duration) {
    return Make<float>([&t] { return t.localPosition().y; },
                       [&t](float v) {
                           t.SetLocalPosition({t.localPosition().x, v, t.localPosition().z});
                       },
                       to, duration, t.gameObject());
}

Tween Tweens::DoLocalMoveZ(Transform& t, float to, float duration) {
    return Make<float>([&t] { return t.localPosition().z; },
                       [&t](float v) {
                           t.SetLocalPosition({t.localPosition().x, t.localPosition().y, v});
                       },
                       to, duration, t.gameObject());
}

Tween Tweens::DoScale(Transform& t, Vec3 to, float duration) {
    return Make<Vec3>([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to, duration,
                      t.gameObject());
}

Tween Tweens::DoScale(Transform& t, float to, float duration) {
    return DoScale(t, Vec3{to, to, to}, duration);
}

// Blends the angles as plain numbers, not the shorter way round: 350 to 10 degrees passes through
// 180.
Tween Tweens::DoLocalRotate(Transform& t, Vec3 toEuler, float duration) {
    return Make<Vec3>([&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.SetLocalEulerAngles(v); },
                      toEuler, duration, t.gameObject());
}

Tween Tweens::DoSizeDelta(RectTransform& t, Vec2 to, float duration) {
    return Make<Vec2>([&t] { return t.sizeDelta(); }, [&t](Vec2 v) { t.SetSizeDelta(v); }, to, duration,
                      t.gameObject());
}

Tween Tweens::DoValue(float from, float to, float duration, std::function<void(float)> setter,
                      const GameObject* target) {
    // The start value is wrapped as a getter because Begin reads it from there.
    return Make<float>([from] { return from; }, std::move(setter), to, duration, target);
}

Tween Tweens::DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration, const GameObject* target) {
    return Make<float>(std::move(getter), std::move(setter), to, duration, target);
}

// Runs on unscaled time because a scale of 0 would give it no more time to advance with. It has no
// target, so no object's end stops it.
Tween Tweens::DoTimeScale(float to, float duration) {
    return DoFloat([] { return Time::timeScale(); }, [](float v) { Time::SetTimeScale(v); }, to, duration)
        .SetUpdate(true);
}

int Tweens::Kill(const GameObject* target, bool complete) {
    TweenManager* m = Manager();
    return (m != nullptr && target != nullptr) ? m->KillTarget(target->Id(), complete) : 0;
}

} // namespace Engine
