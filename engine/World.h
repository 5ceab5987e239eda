// The scene and its frame loop.
//
// World::Step() runs one frame, in this order:
//   input hooks -> Start/Update of active components (creation order) -> physics hooks (trigger
//   areas) -> timer hooks ->
//   routines -> tweens -> LateUpdate -> end-of-frame routines -> deferred destruction ->
//   render hooks.
// One thread. The most recently made world that still lives is World::Current(); Time, tweens and
// routines read it.
#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class TweenManager;

enum class FramePhase { Input, Physics, Timers, Render, Count };

class World {
public:
    explicit World(std::unique_ptr<IFrameClock> clock = std::make_unique<FixedStepClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that Time and the tweens read; nullptr when none lives.
    static World* Current();
    // Distinct for every world made in this process, so that state kept across worlds can tell a
    // new world from a dead one that lived at the same address.
    uint64_t serial() const { return serial_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An interface element: its transform is a RectTransform.
    GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent. Safe to call twice.
    void Destroy(GameObject* obj);
    // Top-level object by name, or a descendant by path "Root/child/grandchild".
    GameObject* Find(std::string_view path) const;
    const std::vector<Transform*>& Roots() const { return roots_; }

    void Step();
    void StepFrames(int frames);
    // Steps until at least `seconds` of real (unscaled) clock time have passed.
    void RunFor(float seconds);

    // Clocks of this world.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double realtime() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }
    int64_t frameCount() const { return frameCount_; }
    void SetFrameClock(std::unique_ptr<IFrameClock> clock) { clock_ = std::move(clock); }
    IFrameClock& frameClock() { return *clock_; }

    TweenManager& Tweens() { return *tweens_; }

    // Hooks of the engine's own phases (timers, input, render). Returns an id for removal.
    int AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // The application went to the background (true) or returned (false): every component of an
    // active object hears it.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Routines (usually reached through Component::StartCoroutine).
    RoutineHandle StartRoutine(Routine routine, Component* host);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* host);
    size_t RunningRoutineCount() const;

    size_t ObjectCount() const { return objects_.size(); }
    // Counts the objects freed so far: what holds references to objects of this world may skip
    // checking them while it stays the same.
    uint64_t objectsFreed() const { return objectsFreed_; }

    // Changes whenever an object gets a component, loses its objects, changes its parent, or a
    // component is switched on or off (or a control group changes): what looked up components
    // along the hierarchy may keep its answer while it stays the same.
    uint64_t structureVersion() const { return structureVersion_; }
    void TouchStructure() { ++structureVersion_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        const Component* host;
        ObjectId hostId;
        bool stopRequested;
        bool onStack; // being resumed now (possibly further up the call stack)
    };
    struct PhaseHook {
        int id;
        FramePhase phase;
        // Shared so that running a hook holds it with a count, not a copy (which could allocate).
        std::shared_ptr<const std::function<void()>> fn;
    };

    GameObject* Make(std::string name, Transform* parent, bool rect);
    void RegisterComponent(Component* c);
    void RunPhase(FramePhase phase);
    void StepRoutines(bool endOfFrame);
    bool ResumeRoutine(size_t index); // false when it finished
    void FlushDestroyed();
    void FreeObject(GameObject* obj);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    static bool MadeBefore(const Component* c, uint64_t order) { return c->order_ < order; }
    void Enlist(Component* c);
    void Unlist(Component* c);
    // Calls fn on the listed components made before `limit`, in creation order, while the list
    // may change under it: a component enabled meanwhile is reached if it comes later.
    template <class Fn> void Visit(std::vector<Component*>& list, uint64_t limit, Fn&& fn);

    std::unique_ptr<IFrameClock> clock_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> updateList_; // creation order; null where a component was freed
    // Enabled components that update / late-update (or have not started yet), in creation order.
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    uint64_t nextOrder_ = 1;
    uint64_t listEdits_ = 0; // counts changes of updates_ and lateUpdates_
    std::vector<GameObject*> pendingDestroy_;
    std::vector<PhaseHook> hooks_;
    std::vector<RoutineEntry> routines_;
    int nextHookId_ = 1;
    uint64_t nextRoutineId_ = 1;
    bool updateListDirty_ = false;

    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    float timeScale_ = 1.f;
    int64_t frameCount_ = 0;
    World* previous_ = nullptr;
    uint64_t serial_ = 0;
    uint64_t structureVersion_ = 1;
    uint64_t objectsFreed_ = 0;
};

} // namespace Engine
