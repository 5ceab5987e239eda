/*
 * Plays, stops and queries the skeletal animation found on this object or below it, passing the
 * work on to UtiSkeletal. Each call goes through Find, so no set-up call is needed first. Without
 * a skeleton, commands leave the animation alone and queries give an empty or zero value. The last
 * requested speed is remembered so that RevertAnimation can restore it.
 */
#include "util/SkeletalAnimationHandler.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "util/UtiSkeletal.h"

namespace ThirdPart::Utility {

using Zarn::Uti::UtiSkeletal;

// Caches the skeleton and searches again whenever the cached reference is empty, so one that
// appears after Awake is still found. The cache is filled even from const queries.
Engine::SkeletonAnimation* SkeletalAnimationHandler::Find() const {
    if (!_skeletonAni && gameObject() != nullptr) {
        _skeletonAni = gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>();
    }
    return _skeletonAni.Get();
}

Engine::SkeletonAnimation* SkeletalAnimationHandler::skeletonAni() {
    return Find();
}

const Engine::SkeletonAnimation* SkeletalAnimationHandler::skeletonAni() const {
    return Find();
}

void SkeletalAnimationHandler::Awake() {
    Find();
}

void SkeletalAnimationHandler::PlayAnimationLoop(std::string_view stateShortName, int timeScale) {
    // Remembered even when there is no skeleton yet, so a later RevertAnimation can still apply
    // it.
    _lastAniSpeed = static_cast<float>(timeScale);
    if (auto* s = Find()) {
        UtiSkeletal::PlayAnimation(*s, stateShortName, true, timeScale, 0);
    }
}

void SkeletalAnimationHandler::PlayOneShot(std::string_view stateShortName, int timeScale) {
    _lastAniSpeed = static_cast<float>(timeScale);
    // Differs from PlayAnimationLoop only in the loop flag; both play on track 0, the track that
    // GetCurrentAniName reads.
    if (auto* s = Find()) {
        UtiSkeletal::PlayAnimation(*s, stateShortName, false, timeScale, 0);
    }
}

void SkeletalAnimationHandler::SetAniSpeed(float speed) {
    _lastAniSpeed = speed;
    if (auto* s = Find()) {
        UtiSkeletal::SetAniSpeed(*s, speed);
    }
}

// Leaves _lastAniSpeed as it was, which is what allows RevertAnimation to bring the speed back.
void SkeletalAnimationHandler::StopAnimation() {
    if (auto* s = Find()) {
        UtiSkeletal::StopAnimation(*s);
    }
}

void SkeletalAnimationHandler::RevertAnimation() {
    // After a play with timeScale 2 and a StopAnimation this sets the speed to 2 again. A pause
    // made with SetAniSpeed(0) overwrites the remembered speed, so reverting then gives 0.
    SetAniSpeed(_lastAniSpeed);
}

std::string_view SkeletalAnimationHandler::GetCurrentAniName() const {
    const auto* s = Find();
    const Engine::AnimationData* a = s != nullptr ? UtiSkeletal::GetCurrentAnimation(*s, 0) : nullptr;
    // The view points at the name inside the animation data and must not outlive it; copy it to
    // keep it.
    return a != nullptr ? std::string_view(a->name) : std::string_view();
}

float SkeletalAnimationHandler::GetCurrentAniDuration() const {
    const auto* s = Find();
    return s != nullptr ? UtiSkeletal::GetCurrentAniDuration(*s) : 0.f;
}

float SkeletalAnimationHandler::GetAniDurationByName(std::string_view name) const {
    const auto* s = Find();
    return s != nullptr ? UtiSkeletal::GetAniDurationByName(*s, name) : 0.f;
}

std::vector<std::string> SkeletalAnimationHandler::GetAllAniName() const {
    const auto* s = Find();
    return s != nullptr ? UtiSkeletal::GetAllAniName(*s) : std::vector<std::string>{};
}

bool SkeletalAnimationHandler::HasAnimation(std::string_view name) const {
    const auto* s = Find();
    return s != nullptr && UtiSkeletal::HasAnimation(*s, name);
}

float SkeletalAnimationHandler::GetAniTrackTime() const {
    const auto* s = Find();
    return s != nullptr ? UtiSkeletal::GetAniTrackTime(*s) : 0.f;
}

float SkeletalAnimationHandler::GetAniProgress() const {
    const auto* s = Find();
    // A missing skeleton reads as progress 0, the same as an animation at its start, so code
    // waiting for the end should make sure there is a skeleton.
    return s != nullptr ? UtiSkeletal::GetAniProgress(*s) : 0.f;
}

void SkeletalAnimationHandler::PlayCurAniByNormalizedTime(float progress, int trackIndex) {
    if (auto* s = Find()) {
        UtiSkeletal::PlayCurAniByNormalizedTime(*s, progress, trackIndex);
    }
}

void SkeletalAnimationHandler::SetFlip(float horizontal) {
    if (auto* s = Find()) {
        UtiSkeletal::SetFlip(*s, horizontal);
    }
}

void SkeletalAnimationHandler::SetSortingLayer(int layer) {
    if (auto* s = Find()) {
        // The number goes to the skeleton's sorting order, which is also what GetSortingLayer
        // reads back.
        s->SetSortingOrder(layer);
    }
}

int SkeletalAnimationHandler::GetSortingLayer() const {
    const auto* s = Find();
    return s != nullptr ? s->sortingOrder() : 0;
}

int SkeletalAnimationHandler::StringToHash(std::string_view str) {
    // Needs no skeleton: the hash is the Animator's own, so the values match those used there.
    return Engine::Animator::StringToHash(str);
}

} // namespace ThirdPart::Utility
