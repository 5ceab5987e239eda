// Template registration of the utility components:
//   RecycleObj                recycleWait
//   SkeletalAnimationHandler  (no fields)
//   AnimationEvent            (no fields)
//   TestPlayOneShot           aniHandler (a SkeletalAnimationHandler)
// Safe to call again.
#pragma once

namespace ThirdPart::Utility {

void RegisterUtilComponents();

} // namespace ThirdPart::Utility
