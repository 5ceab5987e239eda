#include "engine/World.h"

#include "engine/Log.h"
#include "engine/Tween.h"

#include <algorithm>

namespace Engine {
namespace {
// The world made or stepped last; tween helpers find their manager through it.
World* g_current = nullptr;
uint64_t g_nextSerial = 1;
} // namespace

// Remembers the world that was current so the destructor can bring it back, which lets worlds
// nest. A null clock is replaced by a fixed-step one.
World::World(std::unique_ptr<IFrameClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<FixedStepClock>()),
      tweens_(std::make_unique<TweenManager>()), previous_(g_current), serial_(g_nextSerial++) {
    g_current = this;
}

World::~World() {
    // Free everything with the usual hooks, children with their parents.
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        const std::vector<Transform*> roots = roots_;
        for (Transform* r : roots) {
            Destroy(r->gameObject());
        }
        FlushDestroyed();
    }
    // Routines without a host are not stopped by freeing objects, so their coroutine frames are
    // destroyed here.
    for (auto& r : routines_) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    routines_.clear();
    if (g_current == this) {
        g_current = previous_;
    }
}

World* World::Current() {
    return g_current;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

GameObject* World::CreateUIObject(std::string name, Transform* parent) {
    return Make(std::move(name), parent, true);
}

// The world owns the object through objects_. It begins as a root, and parenting keeps its local
// values, so it is placed relative to the parent.
GameObject* World::Make(std::string name, Transform* parent, bool rect) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), rect));
    GameObject* obj = objects_.back().get();
    roots_.push_back(&obj->transform());
    if (parent != nullptr) {
        obj->transform().SetParent(parent, false);
    }
    return obj;
}

void World::Destroy(GameObject* obj) {
    if (obj == nullptr || obj->destroying_) {
        return;
    }
    obj->destroying_ = true;
    for (const auto& c : obj->components_) {
        c->objectDestroying_ = true;
    }
    pendingDestroy_.push_back(obj);
}

// Matches the first step against the roots, then hands the rest to Transform::Find: "a/b/c" looks
// for root "a", then "b/c" below it. Only the first root of that name is searched, even if the
// rest is missing there.
GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->gameObject()->name() == first) {
            if (slash == std::string_view::npos) {
                return r->gameObject();
            }
            Transform* t = r->Find(path.substr(slash + 1));
            return t ? t->gameObject() : nullptr;
        }
    }
    return nullptr;
}

void World::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    updateList_.push_back(c);
}

void World::Enlist(Component* c) {
    const auto insert = [this, c](std::vector<Component*>& list) {
        // Mostly the newest component: at the end.
        auto at = list.end();
        if (!list.empty() && list.back()->order_ > c->order_) {
            at = std::lower_bound(list.begin(), list.end(), c->order_, MadeBefore);
        }
        list.insert(at, c);
        ++listEdits_;
    };
    if (!c->noUpdate_ && !c->inUpdates_) {
        c->inUpdates_ = true;
        insert(updates_);
    }
    if (!c->noLateUpdate_ && !c->inLateUpdates_) {
        c->inLateUpdates_ = true;
        insert(lateUpdates_);
    }
}

void World::Unlist(Component* c) {
    const auto remove = [this, c](std::vector<Component*>& list) {
        auto at = std::lower_bound(list.begin(), list.end(), c->order_, MadeBefore);
        if (at != list.end() && *at == c) {
            list.erase(at);
            ++listEdits_;
        }
    };
    if (c->inUpdates_) {
        c->inUpdates_ = false;
        remove(updates_);
    }
    if (c->inLateUpdates_) {
        c->inLateUpdates_ = false;
        remove(lateUpdates_);
    }
}

template <class Fn> void World::Visit(std::vector<Component*>& list, uint64_t limit, Fn&& fn) {
    size_t i = 0;
    while (i < list.size()) {
        Component* c = list[i];
        if (c->order_ >= limit) {
            return; // made during this frame: from the next one on
        }
        if (i + 1 < list.size()) {
            // The components lie apart in memory: fetch the next one while this one runs.
            __builtin_prefetch(list[i + 1]);
        }
        const uint64_t edits = listEdits_;
        fn(c);
        if (listEdits_ == edits) {
            ++i;
        } else {
            // Go on after it, wherever it (or its place) went.
            i = static_cast<size_t>(
                std::upper_bound(list.begin(), list.end(), c->order_,
                                 [](uint64_t order, const Component* x) { return order < x->order_; }) -
                list.begin());
        }
    }
}

void World::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        Enlist(c);
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Unlist(c);
        c->OnDisable();
    }
    StopRoutinesOf(c);
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    hooks_.push_back({nextHookId_, phase, std::make_shared<const std::function<void()>>(std::move(fn))});
    return nextHookId_++;
}

void World::RemovePhaseHook(int id) {
    for (auto& h : hooks_) {
        if (h.id == id) {
            h.fn = nullptr; // removed after the phase that may be running it
        }
    }
}

// Runs hooks in the order they were added. The size is read at each turn, so a hook added for this
// phase while it runs is still called in the same pass.
void World::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            // A hook may add hooks (moving the vector) or remove itself while it runs.
            const std::shared_ptr<const std::function<void()>> fn = hooks_[i].fn;
            (*fn)();
        }
    }
    std::erase_if(hooks_, [](const PhaseHook& h) { return !h.fn; });
}

void World::Step() {
    g_current = this;

    float dt = clock_->NextDelta();
    if (!(dt >= 0.f)) {
        dt = 0.f;
    }
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    realtime_ += dt;
    ++frameCount_;

    RunPhase(FramePhase::Input);

    // Components added during this frame start next frame. Only enabled ones are listed, and
    // those whose Update (LateUpdate) is the base one leave the list after the first call.
    const uint64_t limit = nextOrder_;
    Visit(updates_, limit, [this](Component* c) {
        if (!c->enabledCalled_ || c->objectDestroying_) {
            return;
        }
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->enabledCalled_) {
                return;
            }
        }
        c->Update();
        if (c->noUpdate_ && c->inUpdates_) {
            c->inUpdates_ = false;
            updates_.erase(std::lower_bound(updates_.begin(), updates_.end(), c->order_, MadeBefore));
            ++listEdits_;
        }
    });
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Timers);
    StepRoutines(false);
    tweens_->Step(deltaTime_, unscaledDeltaTime_);
    Visit(lateUpdates_, limit, [this](Component* c) {
        if (!c->enabledCalled_ || !c->started_ || c->objectDestroying_) {
            return;
        }
        c->LateUpdate();
        if (c->noLateUpdate_ && c->inLateUpdates_) {
            c->inLateUpdates_ = false;
            lateUpdates_.erase(
                std::lower_bound(lateUpdates_.begin(), lateUpdates_.end(), c->order_, MadeBefore));
            ++listEdits_;
        }
    });
    StepRoutines(true);
    FlushDestroyed();
    RunPhase(FramePhase::Render);
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

// Measured in real time, so it also ends with a time scale of 0. Whole frames are run: with steps
// of 0.25, asking for 0.6 gives three frames and 0.75 s.
void World::RunFor(float seconds) {
    const double end = realtime_ + seconds;
    // A clock that never advances would loop forever; stop after a generous number of frames.
    for (int64_t guard = 0; realtime_ < end && guard < 10'000'000; ++guard) {
        Step();
    }
}

void World::SendApplicationPause(bool paused) {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Goes by the object's active state alone, so disabled components on active objects are
        // told as well.
        if (c != nullptr && c->gameObject_->activeInHierarchy()) {
            c->OnApplicationPause(paused);
        }
    }
}

void World::SendApplicationQuit() {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c != nullptr && c->gameObject_->activeInHierarchy()) {
            c->OnApplicationQuit();
        }
    }
}

// Takes the coroutine over from the Routine object, so the world must destroy it. The entry is
// stored before the first resume so that the routine can already be found and stopped while it
// runs; the id returned may belong to one that has finished at once.
RoutineHandle World::StartRoutine(Routine routine, Component* host) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    const uint64_t id = nextRoutineId_++;
    routines_.push_back({id, h, host, host ? host->Id() : ObjectId{}, false, false});
    // Run at once up to the first wait.
    const size_t index = routines_.size() - 1;
    ResumeRoutine(index);
    return {id};
}

// Runs a routine to its next wait and destroys it if it ended or was told to stop; returns whether
// it still lives.
bool World::ResumeRoutine(size_t index) {
    Routine::Handle h = routines_[index].handle;
    // A coroutine may only be destroyed while suspended, so stop calls made from inside it check
    // this flag and leave a request instead.
    routines_[index].onStack = true;
    h.resume();
    // Entries are only appended while routines run, so the index still holds; the reference
    // must be taken again because the vector may have grown.
    RoutineEntry& e = routines_[index];
    e.onStack = false;
    if (h.done() || e.stopRequested) {
        h.destroy();
        e.handle = {};
        return false;
    }
    return true;
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_) {
        if (e.id == handle.id && e.handle) {
            if (e.onStack) {
                e.stopRequested = true; // it is on the stack: free it when it suspends
            } else {
                e.handle.destroy();
                // The entry stays with an empty handle, because erasing it would shift indices
                // that a running StepRoutines or ResumeRoutine relies on.
                e.handle = {};
            }
        }
    }
}

// Hosts are compared by address, so this must run before the component's memory is released.
void World::StopRoutinesOf(const Component* host) {
    for (auto& e : routines_) {
        if (e.host == host && e.handle) {
            if (e.onStack) {
                e.stopRequested = true;
            } else {
                e.handle.destroy();
                e.handle = {};
            }
        }
    }
}

// Counts live handles, since ended routines keep their entry until the next sweep.
size_t World::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const RoutineEntry& e) { return bool(e.handle); }));
}

void World::StepRoutines(bool endOfFrame) {
    // Routines started during this pass have already run to their first wait and are not visited
    // again in it.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) {
            continue;
        }
        const WaitState& w = e.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            // There is no frame check here, so a wait for the end of the frame can be met in the
            // frame it began.
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.frame < frameCount_) {
            switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = time_ >= w.until;
                break;
            case WaitKind::RealSeconds:
                ready = realtime_ >= w.until;
                break;
            case WaitKind::Until:
                // A wait without a predicate is met at once.
                ready = !w.predicate || w.predicate();
                break;
            case WaitKind::EndOfFrame:
                break;
            }
        }
        if (ready) {
            // Passes the index, not the entry, as the resumed routine may start others and move
            // the vector.
            ResumeRoutine(i);
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void World::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        // Hooks may destroy further objects while this batch is freed; those land in the emptied
        // list and are taken in the next round.
        batch.swap(pendingDestroy_);
        for (GameObject* obj : batch) {
            // A descendant of an object freed earlier in this batch is already gone.
            if (Object::IsAlive(obj->Id())) {
                FreeObject(obj);
            }
        }
    }
    if (updateListDirty_) {
        std::erase(updateList_, nullptr);
        updateListDirty_ = false;
    }
}

void World::FreeObject(GameObject* obj) {
    obj->destroying_ = true;
    TouchStructure();
    if (obj->activeInHierarchy_) {
        // Disable hooks run first, for the whole subtree.
        const bool self = obj->activeSelf_;
        obj->activeSelf_ = false;
        obj->RefreshActive(false);
        obj->activeSelf_ = self;
    }
    // Children first, last child first.
    while (!obj->transform_->children_.empty()) {
        FreeObject(obj->transform_->children_.back()->gameObject_);
    }
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        StopRoutinesOf(c);
        if (c->awoken_) {
            c->OnDestroy();
        }
        StopRoutinesOf(c); // OnDestroy may have started one
    }
    tweens_->KillTarget(obj->Id());
    obj->FireListeners(false);

    for (auto& c : obj->components_) {
        Unlist(c.get());
        auto it = std::find(updateList_.begin(), updateList_.end(), c.get());
        if (it != updateList_.end()) {
            *it = nullptr;
            updateListDirty_ = true;
        }
    }
    auto& siblings = obj->transform_->SiblingList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), obj->transform_.get()), siblings.end());
    obj->transform_->parent_ = nullptr;

    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [obj](const std::unique_ptr<GameObject>& p) { return p.get() == obj; });
    if (it != objects_.end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        *it = std::move(objects_.back());
        objects_.pop_back();
        owned.reset();
        ++objectsFreed_; // after the free, so that no check made during it misses the object
    }
}

} // namespace Engine
