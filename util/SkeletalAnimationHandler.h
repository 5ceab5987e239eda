// The one component through which the game plays a skeletal figure: it wraps UtiSkeletal on the
// figure of its object (or, when the object has none, the first figure below it) and remembers the
// speed last asked for, so that a stop can be reverted.
//
// The figure is also the renderer here (its sorting order), so `_meshRenderer` and `skeletonAni`
// name the same component. Without a figure every play does nothing and every query reports
// nothing (empty name, 0).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SkeletonAnimation;
} // namespace Engine

namespace ThirdPart::Utility {

class SkeletalAnimationHandler final : public Engine::Component {
public:
    // The figure, found on first use (normally when the handler is created).
    Engine::SkeletonAnimation* skeletonAni();
    const Engine::SkeletonAnimation* skeletonAni() const;

    void PlayAnimationLoop(std::string_view stateShortName, int timeScale = 1);
    void PlayOneShot(std::string_view stateShortName, int timeScale = 1);
    void SetAniSpeed(float speed = 1.f);
    // Own time scale 0: the pose freezes (the remembered speed is kept).
    void StopAnimation();
    void RevertAnimation();

    // The name of track 0's animation ("" when the track is empty).
    std::string_view GetCurrentAniName() const;
    float GetCurrentAniDuration() const;
    float GetAniDurationByName(std::string_view name) const;
    std::vector<std::string> GetAllAniName() const;
    bool HasAnimation(std::string_view name) const;
    float GetAniTrackTime() const;
    float GetAniProgress() const;
    void PlayCurAniByNormalizedTime(float progress, int trackIndex = 0);
    void SetFlip(float horizontal);

    // The renderer's sorting order (lower figures are drawn in front by giving them more).
    void SetSortingLayer(int layer = 0);
    int GetSortingLayer() const;

    // The engine's hash of an animator state name.
    static int StringToHash(std::string_view str);

    float lastAniSpeed() const { return _lastAniSpeed; }

    void Awake() override;

private:
    Engine::SkeletonAnimation* Find() const;

    mutable Engine::ObjectRef<Engine::SkeletonAnimation> _skeletonAni; // found on first use
    float _lastAniSpeed = 1.f;
};

} // namespace ThirdPart::Utility
