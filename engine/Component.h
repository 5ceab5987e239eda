// Behaviour attached to a scene object. The world calls the life-cycle hooks:
//   Awake      once, when the object is first active in the hierarchy (at once if it already is)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, right before its first Update
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when its object is freed at the end of the frame
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>

namespace Engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines run on this component and end with it (destroyed, disabled or deactivated).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base ones only note that the component has nothing to do there, so that the frame
    // loop stops visiting it (an override that calls them is visited no more either).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The alpha an animation clip can drive (canvas groups, pictures, figures). The animator binds
    // a clip's alpha curve to the component of the object that reaches furthest: a group fades
    // the object and everything under it, a figure all of its shapes, a picture itself (on a tie
    // the first component). A virtual here rather than an interface to cross-cast to: the draw
    // walk's casts stay cheap on pictures.
    enum class AlphaReach { None = -1, Subtree = 0, Figure = 1, Picture = 2 };
    virtual AlphaReach alphaReach() const { return AlphaReach::None; }
    virtual void SetAnimatedAlpha(float /*alpha*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    World* world_ = nullptr; // its object's, kept here for the many who ask
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;    // OnEnable delivered and OnDisable not yet
    bool noUpdate_ = false;         // its Update is the base one
    bool noLateUpdate_ = false;     // its LateUpdate is the base one
    bool inUpdates_ = false;        // in the world's list of components to update
    bool inLateUpdates_ = false;    // in the world's list of components to late-update
    bool objectDestroying_ = false; // its object's Destroy was called (the loops read it here)
    uint64_t order_ = 0;            // creation order in its world
};

} // namespace Engine
