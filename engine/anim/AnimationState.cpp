/*
 * Plays keyed bone animations on numbered tracks and writes the resulting pose. SetAnimation fills
 * a track's reused entry and may keep the replaced animation as the outgoing side of a mix. Update
 * then moves track time and mix time forward and runs the callbacks, while Apply only reads the
 * entries and can be repeated without advancing anything. Tracks are applied in index order over
 * one pose, so a later track overrides an earlier one in the channels it keys. Every new or
 * cleared entry gets a fresh serial, by which Update notices that a callback changed the track
 * under it.
 */
#include "engine/anim/AnimationState.h"

#include "engine/Log.h"
#include "engine/anim/KeyCrossing.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Index of the last key at or before t (0 when t lies before the first key).
template <class V> size_t KeyAt(const std::vector<Key<V>>& keys, float t) {
    // Needs keys sorted by time. With keys at 0, 0.5 and 1, t = 0.5 finds the key at 1 and steps
    // back to index 1, so a key counts from its exact time on.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key<V>& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
float Mix(float a, float b, float t) {
    return Lerp(a, b, t);
}
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <class V> V Sample(const std::vector<Key<V>>& keys, float t) {
    const size_t i = KeyAt(keys, t);
    const Key<V>& k = keys[i];
    // Before the first key, exactly on a key, past the last one or in a stepped span, the key's
    // own value is used. Past this test next.time > t > k.time, so the division below cannot be by
    // zero: keys at 1 and 3 with t = 1.5 give 0.25. The list must not be empty.
    if (t <= k.time || i + 1 >= keys.size() || k.curve == KeyCurve::Stepped) {
        return k.value;
    }
    const Key<V>& next = keys[i + 1];
    return Mix(k.value, next.value, (t - k.time) / (next.time - k.time));
}

// Time within the animation for sampling: wrapped when looping, held at the end otherwise.
float LocalTime(const AnimationData& a, float time, bool loop) {
    if (time <= 0.f) {
        return 0.f;
    }
    if (loop) {
        return std::fmod(time, a.duration);
    }
    return std::min(time, a.duration);
}

} // namespace

void TrackEntry::SetTrackTime(float seconds) {
    trackTime_ = seconds > 0.f ? seconds : 0.f;
    // Moving the cursor along is what keeps the skipped events silent. A one-shot placed at or
    // past its end is marked complete here, so Update does not call onComplete for it.
    eventCursor_ = trackTime_;
    completed_ = !loop_ && animation_ != nullptr && trackTime_ >= animation_->duration;
}

void ApplyAnimation(const AnimationData& animation, float time, bool loop, std::span<const BoneData> setup,
                    std::span<BoneLocal> pose) {
    const float t = LocalTime(animation, time, loop);
    for (const BoneTimeline& tl : animation.timelines) {
        // A negative bone index turns into a huge unsigned value, so this one test drops it as
        // well. setup must be at least as long as pose.
        const size_t b = static_cast<size_t>(tl.bone);
        if (b >= pose.size()) {
            continue;
        }
        BoneLocal& out = pose[b];
        const BoneData& s = setup[b];
        // Values start from the setup pose, not from what the pose holds, so repeated calls do not
        // accumulate. Position and rotation are offsets, scale is a factor and tint replaces
        // outright. A channel without keys keeps what earlier tracks wrote.
        if (!tl.translate.empty()) {
            out.position = s.position + Sample(tl.translate, t);
        }
        if (!tl.rotate.empty()) {
            out.rotation = s.rotation + Sample(tl.rotate, t);
        }
        if (!tl.scale.empty()) {
            const Vec2 f = Sample(tl.scale, t);
            out.scale = {s.scale.x * f.x, s.scale.y * f.y};
        }
        if (!tl.color.empty()) {
            out.tint = Sample(tl.color, t);
        }
    }
}

AnimationState::AnimationState(SkeletonDataPtr data) {
    SetData(std::move(data));
}

void AnimationState::SetData(SkeletonDataPtr data) {
    data_ = std::move(data);
    ClearTracks();
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    const AnimationData* anim = data_ ? data_->FindAnimation(animationName) : nullptr;
    if (anim == nullptr) {
        Log::Warning("skeleton " + (data_ ? "\"" + data_->name() + "\"" : std::string("without data")) +
                     " has no animation \"" + std::string(animationName) + "\"");
        return nullptr;
    }
    return SetAnimation(trackIndex, anim, loop);
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, const AnimationData* animation, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Log::Warning("animation track " + std::to_string(trackIndex) + " is outside 0.." +
                     std::to_string(kMaxTracks - 1));
        return nullptr;
    }
    if (animation == nullptr) {
        ClearTrack(trackIndex);
        return nullptr;
    }
    TrackEntry& e = tracks_[static_cast<size_t>(trackIndex)];
    const float mix = data_ ? data_->defaultMix() : 0.f;
    // An empty track or a zero default mix shows the new animation at full strength at once. The
    // outgoing values must be copied before the entry is overwritten below.
    if (e.animation_ != nullptr && mix > 0.f) {
        // Blend out from wherever the old entry stands now (itself mid-mix or not).
        e.mixFrom_ = e.animation_;
        e.mixFromTime_ = e.trackTime_;
        e.mixFromLoop_ = e.loop_;
        e.mixTime_ = 0.f;
        e.mixDuration_ = mix;
    } else {
        e.mixFrom_ = nullptr;
        e.mixTime_ = e.mixDuration_ = 0.f;
    }
    e.animation_ = animation;
    e.loop_ = loop;
    e.trackIndex_ = trackIndex;
    e.trackTime_ = 0.f;
    // Starting below zero lets a key at time 0 count as crossed in the first update.
    e.eventCursor_ = -1.0;
    e.completed_ = false;
    e.serial_ = nextSerial_++;
    return &e;
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        return nullptr;
    }
    TrackEntry& e = tracks_[static_cast<size_t>(trackIndex)];
    return e.animation_ != nullptr ? &e : nullptr;
}

const TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    return const_cast<AnimationState*>(this)->GetCurrent(trackIndex);
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && trackIndex < kMaxTracks) {
        TrackEntry& e = tracks_[static_cast<size_t>(trackIndex)];
        e = TrackEntry{};
        // The reset wiped the serial to 0, so a new one is drawn; Update relies on the change when
        // a callback clears the track it is working on.
        e.serial_ = nextSerial_++;
    }
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kMaxTracks; ++i) {
        ClearTrack(i);
    }
}

void AnimationState::Update(float delta) {
    const float step = delta * timeScale_;
    if (!(step > 0.f)) {
        return; // standing still: nothing moves, nothing fires
    }
    for (TrackEntry& e : tracks_) {
        if (e.animation_ == nullptr) {
            continue;
        }
        const AnimationData* anim = e.animation_;
        const uint32_t serial = e.serial_;
        if (e.mixFrom_ != nullptr) {
            // The outgoing animation keeps playing while it fades, at the same pace as the new
            // one.
            e.mixFromTime_ += step;
            e.mixTime_ += step;
            if (e.mixTime_ >= e.mixDuration_) {
                e.mixFrom_ = nullptr;
            }
        }
        const double from = e.eventCursor_;
        e.trackTime_ += step;
        const double to = e.trackTime_;
        // Stored before the callbacks run, so that a SetTrackTime made inside one is not
        // overwritten afterwards.
        e.eventCursor_ = to;
        if (onEvent && !anim->events.empty()) {
            ForEachCrossedKey(
                anim->events.size(), [anim](size_t i) { return double(anim->events[i].time); }, from, to,
                anim->duration, e.loop_,
                [&](size_t i) {
                    onEvent(e, anim->events[i]);
                    return e.serial_ == serial; // a callback replaced the entry: stop reporting it
                });
            if (e.serial_ != serial) {
                continue;
            }
        }
        if (!e.loop_ && !e.completed_ && e.trackTime_ >= anim->duration) {
            // Set before the call, because the callback may start another animation in this same
            // entry; setting it afterwards would mark the new animation as finished.
            e.completed_ = true;
            if (onComplete) {
                onComplete(e);
            }
        }
    }
}

void AnimationState::Apply(std::span<BoneLocal> pose, std::span<BoneLocal> scratch) const {
    if (!data_) {
        return;
    }
    const std::span<const BoneData> setup(data_->Bones());
    if (pose.size() != setup.size() || scratch.size() != setup.size()) {
        return;
    }
    for (const TrackEntry& e : tracks_) {
        if (e.animation_ == nullptr) {
            continue;
        }
        if (e.mixFrom_ == nullptr) {
            ApplyAnimation(*e.animation_, e.trackTime_, e.loop_, setup, pose);
            continue;
        }
        // Blend: what the pose becomes under the old animation, and under the new one.
        std::copy(pose.begin(), pose.end(), scratch.begin());
        ApplyAnimation(*e.mixFrom_, e.mixFromTime_, e.mixFromLoop_, setup, scratch);
        ApplyAnimation(*e.animation_, e.trackTime_, e.loop_, setup, pose);
        // mixFrom_ is set only together with a mix duration above 0, so this division is sound. At
        // 0.05 s of a 0.2 s mix, a is 0.25: a quarter new, three quarters old. Both sides began
        // from the same pose, so channels neither animation keys come out unchanged.
        const float a = Clamp01(e.mixTime_ / e.mixDuration_);
        for (size_t i = 0; i < pose.size(); ++i) {
            BoneLocal& p = pose[i];
            const BoneLocal& f = scratch[i];
            p.position = Mix(f.position, p.position, a);
            p.rotation = Mix(f.rotation, p.rotation, a);
            p.scale = Mix(f.scale, p.scale, a);
            p.tint = Mix(f.tint, p.tint, a);
        }
    }
}

} // namespace Engine
