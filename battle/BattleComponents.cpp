#include "battle/BattleComponents.h"

#include "battle/BattleRoom.h"
#include "battle/CameraManager.h"
#include "battle/Character.h"
#include "battle/Grapple.h"
#include "engine/ComponentRegistry.h"

namespace Zarn::Game {

namespace {

using Engine::ComponentRegistry;
using Engine::ComponentTypeBuilder;
using Engine::GameObject;

// A reference field to a component of type T on the named object.
template <class T> T* ComponentOf(GameObject* go) {
    // A null object gives a null pointer, so a template that names nothing clears the field
    // instead of being dereferenced.
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}
// The way back for the getters: a component reference is reported as the object that carries it,
// which is the form the matching setter takes. An empty reference reports null.
template <class T> GameObject* ObjectOf(const Engine::ObjectRef<T>& ref) {
    return ref ? ref->gameObject() : nullptr;
}

} // namespace

void RegisterBattleComponents() {
    RegisterCameraManager();
    ComponentRegistry::Register(
        ComponentTypeBuilder<Character>("Character")
            .Int(
                "characterId", [](Character& c, int v) { c.characterId = v; },
                [](const Character& c) { return c.characterId; })
            .Float(
                "safeDistance", [](Character& c, float v) { c.safeDistance = v; },
                [](const Character& c) { return c.safeDistance; })
            .Float(
                "moveSpeed", [](Character& c, float v) { c.moveSpeed = v; },
                [](const Character& c) { return c.moveSpeed; })
            .Float(
                "roundIntervalTime", [](Character& c, float v) { c.roundIntervalTime = v; },
                [](const Character& c) { return c.roundIntervalTime; })
            .Ref(
                "charAni",
                [](Character& c, GameObject* go) {
                    c.charAni = ComponentOf<ThirdPart::Utility::SkeletalAnimationHandler>(go);
                },
                [](const Character& c) { return ObjectOf(c.charAni); }, "SkeletalAnimationHandler")
            .Ref(
                "effRoot", [](Character& c, GameObject* go) { c.effRoot = go; },
                [](const Character& c) { return c.effRoot.Get(); })
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<BattleRoom>("BattleRoom")
            .Ref(
                "companionTrans", [](BattleRoom& c, GameObject* go) { c.companionTrans = go; },
                [](const BattleRoom& c) { return c.companionTrans.Get(); })
            .Ref(
                "enemyTrans", [](BattleRoom& c, GameObject* go) { c.enemyTrans = go; },
                [](const BattleRoom& c) { return c.enemyTrans.Get(); })
            .Ref(
                "bgQuadMesh", [](BattleRoom& c, GameObject* go) { c.bgQuadMesh = go; },
                [](const BattleRoom& c) { return c.bgQuadMesh.Get(); })
            .Build());
    ComponentRegistry::Register(ComponentTypeBuilder<Trigger2d>("Trigger2d").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<CatchAniEvent>("CatchAniEvent").Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Grapple>("Grapple")
            .Int(
                "direction", [](Grapple& c, int v) { c.direction = v; },
                [](const Grapple& c) { return c.direction; })
            .Float(
                "grappleSpeed", [](Grapple& c, float v) { c.grappleSpeed = v; },
                [](const Grapple& c) { return c.grappleSpeed; })
            .Float(
                "grappleLength", [](Grapple& c, float v) { c.grappleLength = v; },
                [](const Grapple& c) { return c.grappleLength; })
            .Float(
                "trackSpeed", [](Grapple& c, float v) { c.trackSpeed = v; },
                [](const Grapple& c) { return c.trackSpeed; })
            .Float(
                "trackLength", [](Grapple& c, float v) { c.trackLength = v; },
                [](const Grapple& c) { return c.trackLength; })
            .Float(
                "energyRegenerationTime", [](Grapple& c, float v) { c.energyRegenerationTime = v; },
                [](const Grapple& c) { return c.energyRegenerationTime; })
            .Ref(
                "btnCatch", [](Grapple& c, GameObject* go) { c.btnCatch = ComponentOf<Engine::Button>(go); },
                [](const Grapple& c) { return ObjectOf(c.btnCatch); }, "Button")
            .Ref(
                "imgEnergy", [](Grapple& c, GameObject* go) { c.imgEnergy = ComponentOf<Engine::Image>(go); },
                [](const Grapple& c) { return ObjectOf(c.imgEnergy); }, "Image")
            .Ref(
                "catchAni",
                [](Grapple& c, GameObject* go) { c.catchAni = ComponentOf<Engine::Animator>(go); },
                [](const Grapple& c) { return ObjectOf(c.catchAni); }, "Animator")
            .Ref(
                "trigger2d", [](Grapple& c, GameObject* go) { c.trigger2d = ComponentOf<Trigger2d>(go); },
                [](const Grapple& c) { return ObjectOf(c.trigger2d); }, "Trigger2d")
            .Ref(
                "outPosition", [](Grapple& c, GameObject* go) { c.outPosition = go; },
                [](const Grapple& c) { return c.outPosition.Get(); })
            .Ref(
                "trackTrans", [](Grapple& c, GameObject* go) { c.trackTrans = go; },
                [](const Grapple& c) { return c.trackTrans.Get(); })
            .Ref(
                "dollsRoot", [](Grapple& c, GameObject* go) { c.dollsRoot = go; },
                [](const Grapple& c) { return c.dollsRoot.Get(); })
            .Build());
}

} // namespace Zarn::Game
