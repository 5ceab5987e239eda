// Template registration of the animation and trigger components (called by
// RegisterEngineComponents):
//   SkeletonAnimation  skeletonData (asset name), loop, animationName, timeScale, unscaledTime,
//                      sortingOrder, scaleX, color
//   Animator           controller (JSON, AnimatorController.h), speed, unscaledTime
//   TriggerArea2D      shape (0 box, 1 circle), offset, size, radius
#pragma once

namespace Engine {

void RegisterAnimationComponents();

} // namespace Engine
