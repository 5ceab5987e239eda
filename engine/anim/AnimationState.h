// The animation state of one figure: numbered tracks, each playing one track entry (an animation,
// looping or not, with its track time), mixed briefly with the animation it replaced. Independent
// of scene objects, so it can be stepped and applied on its own (SkeletonAnimation owns one).
//
// Time: Update(delta) advances every track by delta x timeScale (the state's factor; the caller
// applies the figure's own time scale and chooses game or unscaled time). Track time grows past
// the duration: a looping entry keeps counting, a one-shot holds its last pose.
// Callbacks (both optional, called inside Update):
//   onEvent     for every event key crossed since the last update: once per key per update, also
//               across a loop boundary and when one update spans several loops;
//   onComplete  when a one-shot entry reaches its duration (once).
// A callback may start or clear animations; the replaced entry then reports nothing further.
// Steady-state updates allocate nothing.
#pragma once

#include "engine/anim/SkeletonData.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace Engine {

// The animated local values of one bone.
struct BoneLocal {
    Vec2 position;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    Color tint = Color::White();
};

// A track's current entry. The state keeps one entry per track and reuses it: a pointer stays
// valid as long as the state and always shows what that track plays now.
class TrackEntry {
public:
    const AnimationData* animation() const { return animation_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    int trackIndex() const { return trackIndex_; }
    // Seconds played since the entry started.
    float trackTime() const { return trackTime_; }
    // Jumps the play head: no event between the old and the new time fires.
    void SetTrackTime(float seconds);
    // Mixing: the animation being blended out (nullptr when none) and the blend's progress.
    const AnimationData* mixingFrom() const { return mixFrom_; }
    float mixDuration() const { return mixDuration_; }
    float mixTime() const { return mixTime_; }
    bool IsComplete() const { return completed_; }

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    bool loop_ = false;
    int trackIndex_ = 0;
    float trackTime_ = 0.f;
    double eventCursor_ = -1.0; // time up to which events have fired; below 0 before the start
    bool completed_ = false;
    const AnimationData* mixFrom_ = nullptr;
    float mixFromTime_ = 0.f;
    bool mixFromLoop_ = false;
    float mixTime_ = 0.f;
    float mixDuration_ = 0.f;
    uint32_t serial_ = 0; // changes whenever the track gets a new entry
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;

    AnimationState() = default;
    explicit AnimationState(SkeletonDataPtr data);
    void SetData(SkeletonDataPtr data); // clears every track
    const SkeletonData* data() const { return data_.get(); }

    // Starts the named animation on a track, replacing what played there (which mixes out over
    // the data's default mix). nullptr, with a warning naming the skeleton, for an unknown name or
    // a track outside 0..kMaxTracks-1.
    TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntry* SetAnimation(int trackIndex, const AnimationData* animation, bool loop);
    // The track's entry, nullptr when it is empty.
    TrackEntry* GetCurrent(int trackIndex);
    const TrackEntry* GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // The state's speed factor (a play sets it); negative values count as 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }

    void Update(float delta);
    // Writes the pose of every track, in track order, over `pose` (one entry per bone, holding the
    // setup pose on entry). `scratch` is a buffer of the same size used while mixing.
    void Apply(std::span<BoneLocal> pose, std::span<BoneLocal> scratch) const;

    std::function<void(const TrackEntry&, const EventKey&)> onEvent;
    std::function<void(const TrackEntry&)> onComplete;

private:
    SkeletonDataPtr data_;
    std::array<TrackEntry, kMaxTracks> tracks_{};
    float timeScale_ = 1.f;
    uint32_t nextSerial_ = 1;
};

// Writes one animation at a time (seconds since its start) over the pose: keyed values replace
// what the pose held, relative to the bones' setup values. `setup` holds the setup pose.
void ApplyAnimation(const AnimationData& animation, float time, bool loop, std::span<const BoneData> setup,
                    std::span<BoneLocal> pose);

} // namespace Engine
