// A skeletal figure on a scene object: skeleton data (by asset name), an animation state, and
// the pose a renderer draws (SkeletonPose.h). It is also the figure's renderer as far as the game
// is concerned: the sorting order lives here.
//
// Each frame, while active, Update advances the state by the frame step x own time scale (game
// time, or unscaled time when `unscaledTime`) and fires event and completion callbacks. The bones
// are posed and placed in the world only when someone asks for the pose (a renderer drawing it),
// so a simulation that draws nothing pays for no pose.
// Effective speed = own time scale x the state's time scale (x the game's time scale on game
// time). Template fields, in the order they apply: skeletonData, loop, animationName, timeScale,
// unscaledTime, sortingOrder, scaleX, color.
#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonPose.h"

#include <string>
#include <vector>

namespace Engine {

class SkeletonAnimation final : public Component {
public:
    // ---- data ----

    // Looks the data up in the SkeletonDataLibrary; an unknown or malformed name leaves the
    // figure without data (logged) and it draws nothing.
    void SetSkeletonDataName(const std::string& name);
    const std::string& skeletonDataName() const { return dataName_; }
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonData* skeletonData() const { return data_.get(); }

    // The animation started (looping per `loop`) when the data is set, as templates give it.
    void SetStartingAnimation(const std::string& name);
    const std::string& startingAnimation() const { return startName_; }
    void SetStartingLoop(bool loop);
    bool startingLoop() const { return startLoop_; }

    // The state may be changed through this: the pose is made again when next asked for.
    AnimationState& state() {
        localDirty_ = true;
        return state_;
    }
    const AnimationState& state() const { return state_; }

    // ---- time ----

    // The figure's own speed factor (applied before the state's); negative counts as 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }
    // Unscaled (real) time instead of game time: it moves while the game is paused.
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // ---- look ----

    // The skeleton's horizontal scale: 1 faces right, -1 faces left (any value is kept).
    float scaleX() const { return scaleX_; }
    void SetScaleX(float s) {
        scaleX_ = s;
        worldDirty_ = true;
    }
    // The renderer's sorting order among figures of one layer.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Multiplies every shape's colour (alpha fades the whole figure).
    Color color() const { return color_; }
    void SetColor(Color c) {
        color_ = c;
        worldDirty_ = true;
    }
    AlphaReach alphaReach() const override { return AlphaReach::Figure; }
    void SetAnimatedAlpha(float alpha) override {
        Color c = color_;
        c.a = Clamp01(alpha);
        SetColor(c);
    }

    // ---- callbacks (one listener each; the owner of the figure sets them) ----

    std::function<void(const TrackEntry&, const EventKey&)>& onEvent() { return state_.onEvent; }
    std::function<void(const TrackEntry&)>& onComplete() { return state_.onComplete; }

    // ---- pose ----

    // The bones as the state and the object's place stand now (made on demand).
    const SkeletonPose& Pose() const;
    // Applies the state to the bones and places them in the world now (after a jump of the play
    // head through a held track entry, which the figure does not see).
    void UpdatePose();
    // The bones' local values of the current pose, one per bone.
    std::span<const BoneLocal> LocalPose() const;

    void Update() override;

private:
    void ApplyLocal() const;
    void ComputeWorld() const;

    std::string dataName_;
    SkeletonDataPtr data_;
    std::string startName_;
    bool startLoop_ = true;
    AnimationState state_;
    float timeScale_ = 1.f;
    bool unscaledTime_ = false;
    float scaleX_ = 1.f;
    int sortingOrder_ = 0;
    Color color_ = Color::White();

    // Sized with the data; reused every time the pose is made. The pose is a cache of the
    // state, the object's place and the look: made again when one of them changed.
    mutable std::vector<BoneLocal> local_;
    mutable std::vector<BoneLocal> scratch_;
    mutable std::vector<BonePose> world_;
    mutable SkeletonPose pose_;
    mutable bool localDirty_ = true;
    mutable bool worldDirty_ = true;
    mutable Mat4 posedAt_; // the object's world matrix the pose was made for
};

} // namespace Engine
