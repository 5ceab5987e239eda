// Operations on a skeleton animation (engine/anim/SkeletonAnimation.h), as the combatants, the
// idle road and the skill-event editor use them through SkeletalAnimationHandler.
//
// Speeds: a play sets the state's factor to its timeScale and leaves the figure's own factor;
// SetAniSpeed, StopAnimation and RevertAnimation change only the own factor. So after
// StopAnimation a new play stays still until RevertAnimation or SetAniSpeed.
// Queries on an empty track 0 have nothing to report: names are empty, times and durations 0.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SkeletonAnimation;
struct AnimationData;
} // namespace Engine

namespace Zarn::Uti {

struct UtiSkeletal {
    // Called when GetAniTrackTime finds a looping animation's track time past its duration (the
    // skill-event editor replays its effects on it). Optional.
    static std::function<void()>& OnRestartAct();

    // State time scale = timeScale, then stateShortName on the track, replacing what played there.
    static void PlayAnimation(Engine::SkeletonAnimation& skeleton, std::string_view stateShortName,
                              bool loop = true, int timeScale = 1, int trackIndex = 0);
    // horizontal > 0 faces right (scale 1), < 0 left (scale -1); 0 keeps the facing.
    static void SetFlip(Engine::SkeletonAnimation& skeleton, float horizontal);
    static void SetAniSpeed(Engine::SkeletonAnimation& skeleton, float speed = 1.f);
    static void StopAnimation(Engine::SkeletonAnimation& skeleton);
    static void RevertAnimation(Engine::SkeletonAnimation& skeleton, float lastAniSpeed);

    // The animation of the track's current entry; nullptr for an empty track.
    static const Engine::AnimationData* GetCurrentAnimation(const Engine::SkeletonAnimation& skeleton,
                                                            int layerIndex = 0);
    // Seconds of the animation on track 0.
    static float GetCurrentAniDuration(const Engine::SkeletonAnimation& skeleton);
    // Seconds of the named animation of the skeleton's data; 0, with a warning, when it has none.
    static float GetAniDurationByName(const Engine::SkeletonAnimation& skeleton, std::string_view aniName);
    // Every animation name of the data, in data order.
    static std::vector<std::string> GetAllAniName(const Engine::SkeletonAnimation& skeleton);
    // Whether the data has the animation (GetAllAniName without the list).
    static bool HasAnimation(const Engine::SkeletonAnimation& skeleton, std::string_view aniName);
    // Track 0's time within the current loop: the duration taken off while the time exceeds it;
    // OnRestartAct is called (once) when that brings it below the duration.
    static float GetAniTrackTime(const Engine::SkeletonAnimation& skeleton);
    // The same reduction without the callback, divided by the duration (0 to 1).
    static float GetAniProgress(const Engine::SkeletonAnimation& skeleton);
    // The track's play head jumps to progress x the duration of track 0's animation (both the
    // same); the pose follows at once.
    static void PlayCurAniByNormalizedTime(Engine::SkeletonAnimation& skeleton, float progress,
                                           int trackIndex = 0);
    static void PlayCurAniByTime(Engine::SkeletonAnimation& skeleton, float progress, int trackIndex = 0);
};

} // namespace Zarn::Uti
