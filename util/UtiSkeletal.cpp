#include "util/UtiSkeletal.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

namespace Zarn::Uti {

namespace {
struct RestartActState {
    std::function<void()> act;
};
} // namespace

std::function<void()>& UtiSkeletal::OnRestartAct() {
    return Engine::Context::Current().Get<RestartActState>().act;
}

namespace {

// Track 0's time reduced into the current loop; restarted tells whether a reduction happened that
// left it below the duration.
double LoopTime(const Engine::SkeletonAnimation& skeleton, bool& restarted, double& duration) {
    // Both outputs are set before the early returns, so an empty track yields time 0, duration 0
    // and no restart.
    restarted = false;
    duration = 0.0;
    const Engine::TrackEntry* e = skeleton.state().GetCurrent(0);
    if (e == nullptr) {
        return 0.0;
    }
    double t = e->trackTime();
    duration = e->animation()->duration;
    // The negated comparisons also catch NaN, and a zero duration leaves here before the division
    // below. A time equal to the duration is returned as it is, with restarted still false.
    if (!(duration > 0.0) || !(t > duration)) {
        return t;
    }
    // What repeated subtraction gives, without the repetitions: a time in (0, d].
    double r = t - std::floor(t / duration) * duration;
    // With a duration of 1, a time of 2.5 gives 0.5 and counts as a restart, while 2.0 gives 0 and
    // becomes 1. The test is <= because rounding in the division can push the remainder slightly
    // below zero.
    if (r <= 0.0) {
        r = duration; // an exact multiple stops at d, which is not below it
    }
    restarted = r < duration;
    return r;
}

} // namespace

void UtiSkeletal::PlayAnimation(Engine::SkeletonAnimation& skeleton, std::string_view stateShortName,
                                bool loop, int timeScale, int trackIndex) {
    // This factor is set on the state, not on the new entry, so it stays in force until it is set
    // again.
    skeleton.state().SetTimeScale(static_cast<float>(timeScale));
    skeleton.state().SetAnimation(trackIndex, stateShortName, loop);
}

void UtiSkeletal::SetFlip(Engine::SkeletonAnimation& skeleton, float horizontal) {
    if (horizontal != 0.f) {
        // Only the sign of horizontal counts: 0.2 and 5 both give scale 1.
        skeleton.SetScaleX(horizontal > 0.f ? 1.f : -1.f);
    }
}

void UtiSkeletal::SetAniSpeed(Engine::SkeletonAnimation& skeleton, float speed) {
    skeleton.SetTimeScale(speed);
}

void UtiSkeletal::StopAnimation(Engine::SkeletonAnimation& skeleton) {
    // The previous speed is not saved here; the caller has to keep it and hand it to
    // RevertAnimation.
    skeleton.SetTimeScale(0.f);
}

void UtiSkeletal::RevertAnimation(Engine::SkeletonAnimation& skeleton, float lastAniSpeed) {
    skeleton.SetTimeScale(lastAniSpeed);
}

const Engine::AnimationData* UtiSkeletal::GetCurrentAnimation(const Engine::SkeletonAnimation& skeleton,
                                                              int layerIndex) {
    const Engine::TrackEntry* e = skeleton.state().GetCurrent(layerIndex);
    return e != nullptr ? e->animation() : nullptr;
}

float UtiSkeletal::GetCurrentAniDuration(const Engine::SkeletonAnimation& skeleton) {
    const Engine::AnimationData* a = GetCurrentAnimation(skeleton, 0);
    return a != nullptr ? a->duration : 0.f;
}

float UtiSkeletal::GetAniDurationByName(const Engine::SkeletonAnimation& skeleton, std::string_view aniName) {
    const Engine::SkeletonData* data = skeleton.skeletonData();
    const Engine::AnimationData* a = data != nullptr ? data->FindAnimation(aniName) : nullptr;
    // Absent skeleton data and an unknown name both end here, with the same warning.
    if (a == nullptr) {
        Engine::Log::Warning("skeleton \"" + skeleton.skeletonDataName() + "\" has no animation \"" +
                             std::string(aniName) + "\"");
        return 0.f;
    }
    return a->duration;
}

std::vector<std::string> UtiSkeletal::GetAllAniName(const Engine::SkeletonAnimation& skeleton) {
    std::vector<std::string> names;
    if (const Engine::SkeletonData* data = skeleton.skeletonData()) {
        for (const Engine::AnimationData& a : data->Animations()) {
            names.push_back(a.name);
        }
    }
    return names;
}

bool UtiSkeletal::HasAnimation(const Engine::SkeletonAnimation& skeleton, std::string_view aniName) {
    const Engine::SkeletonData* data = skeleton.skeletonData();
    return data != nullptr && data->FindAnimation(aniName) != nullptr;
}

float UtiSkeletal::GetAniTrackTime(const Engine::SkeletonAnimation& skeleton) {
    bool restarted = false;
    double duration = 0.0;
    const double t = LoopTime(skeleton, restarted, duration);
    // Read without making the state: a steady frame allocates nothing.
    if (const auto* s = Engine::Context::Current().Find<RestartActState>();
        restarted && s != nullptr && s->act) {
        s->act();
    }
    return static_cast<float>(t);
}

float UtiSkeletal::GetAniProgress(const Engine::SkeletonAnimation& skeleton) {
    bool restarted = false;
    double duration = 0.0;
    const double t = LoopTime(skeleton, restarted, duration);
    // At an exact multiple of the duration LoopTime returns the duration itself, so the progress
    // is 1 there, not 0.
    return duration > 0.0 ? static_cast<float>(t / duration) : 0.f;
}

void UtiSkeletal::PlayCurAniByNormalizedTime(Engine::SkeletonAnimation& skeleton, float progress,
                                             int trackIndex) {
    Engine::TrackEntry* e = skeleton.state().GetCurrent(trackIndex);
    if (e == nullptr) {
        return;
    }
    // With a 2 second animation on track 0, progress 0.5 sets the time to 1 second. If track 0 is
    // empty the duration is 0, and so is the time set on another track.
    e->SetTrackTime(progress * GetCurrentAniDuration(skeleton));
    skeleton.UpdatePose();
}

void UtiSkeletal::PlayCurAniByTime(Engine::SkeletonAnimation& skeleton, float progress, int trackIndex) {
    PlayCurAniByNormalizedTime(skeleton, progress, trackIndex);
}

} // namespace Zarn::Uti
