/*
 * Registers the utility components with the engine's component registry, after the engine's own.
 * Each builder ties a name to a C++ type and, where there are fields, to a setter and getter pair
 * through which the value is written and read.
 */
#include "util/UtilComponents.h"

#include "engine/ComponentRegistry.h"
#include "util/AnimationEvent.h"
#include "util/RecycleObj.h"
#include "util/SkeletalAnimationHandler.h"
#include "util/TestPlayOneShot.h"

namespace ThirdPart::Utility {

void RegisterUtilComponents() {
    using Engine::ComponentRegistry;
    using Engine::ComponentTypeBuilder;
    Engine::RegisterEngineComponents();
    ComponentRegistry::Register(ComponentTypeBuilder<RecycleObj>("RecycleObj")
                                    .Float(
                                        "recycleWait", [](RecycleObj& r, float v) { r.recycleWait = v; },
                                        [](const RecycleObj& r) { return r.recycleWait; })
                                    .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<SkeletalAnimationHandler>("SkeletalAnimationHandler").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<AnimationEvent>("AnimationEvent").Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<TestPlayOneShot>("TestPlayOneShot")
            .Ref(
                "aniHandler",
                [](TestPlayOneShot& t, Engine::GameObject* go) {
                    // The reference arrives as a GameObject but the field holds the handler found
                    // on it; the getter goes back the other way through gameObject(). A null
                    // object clears the field.
                    t.aniHandler = go ? go->GetComponent<SkeletalAnimationHandler>() : nullptr;
                },
                [](const TestPlayOneShot& t) { return t.aniHandler ? t.aniHandler->gameObject() : nullptr; },
                "SkeletalAnimationHandler")
            .Build());
}

} // namespace ThirdPart::Utility
