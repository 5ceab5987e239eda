#include "engine/kit/AnimationComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/TriggerArea2D.h"

namespace Engine {

void RegisterAnimationComponents() {
    ComponentRegistry::Register(
        ComponentTypeBuilder<SkeletonAnimation>("SkeletonAnimation")
            .String("skeletonData", &SkeletonAnimation::SetSkeletonDataName,
                    &SkeletonAnimation::skeletonDataName)
            .Bool("loop", &SkeletonAnimation::SetStartingLoop, &SkeletonAnimation::startingLoop)
            .String("animationName", &SkeletonAnimation::SetStartingAnimation,
                    &SkeletonAnimation::startingAnimation)
            .Float("timeScale", &SkeletonAnimation::SetTimeScale, &SkeletonAnimation::timeScale)
            .Bool("unscaledTime", &SkeletonAnimation::SetUnscaledTime, &SkeletonAnimation::unscaledTime)
            .Int("sortingOrder", &SkeletonAnimation::SetSortingOrder, &SkeletonAnimation::sortingOrder)
            .Float("scaleX", &SkeletonAnimation::SetScaleX, &SkeletonAnimation::scaleX)
            .Colour("color", &SkeletonAnimation::SetColor, &SkeletonAnimation::color)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Animator>("Animator")
            .JsonText("controller", &Animator::SetControllerJson, &Animator::controllerJson,
                      [](const std::string& json) {
                          std::string error;
                          return AnimatorController::Shared(json, &error) ? std::string() : error;
                      })
            .Float("speed", &Animator::SetSpeed, &Animator::speed)
            .Bool("unscaledTime", &Animator::SetUnscaledTime, &Animator::unscaledTime)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<TriggerArea2D>("TriggerArea2D")
            .Enum(
                "shape",
                [](TriggerArea2D& t, int v) {
                    t.SetShape(v == 1 ? TriggerShape::Circle : TriggerShape::Box);
                },
                [](const TriggerArea2D& t) { return t.shape() == TriggerShape::Circle ? 1 : 0; }, 2)
            .Vector2("offset", &TriggerArea2D::SetOffset, &TriggerArea2D::offset)
            .Vector2("size", &TriggerArea2D::SetSize, &TriggerArea2D::size)
            .Float("radius", &TriggerArea2D::SetRadius, &TriggerArea2D::radius)
            .Build());
}

} // namespace Engine
