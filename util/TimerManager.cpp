#include "util/TimerManager.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdint>

namespace ThirdPart::Utility {
namespace {

struct State {
    bool hasParent = false;
    Engine::ObjectRef<Engine::GameObject> root;
    uint64_t worldSerial = 0; // the world that holds root
    int hookId = 0;
    std::vector<UniTimer*> active; // handed out, in order of hand-out
    // Children of root whose objects are active, in child order (= order of making).
    std::vector<UniTimer*> stepping;
    uint64_t nextOrder = 1;
    uint64_t steppingEdits = 0;
    ~State(); // the session's reset: takes the frame hook out as ResetStatics does
};

State& S() {
    return Engine::Context::Current().Get<State>();
}

} // namespace

void TimerManager::StartOver() {
    State& s = S();
    // A living root means a living world: take the frame hook out of it.
    if (Engine::GameObject* root = s.root.Get()) {
        root->world().RemovePhaseHook(s.hookId);
    } else if (Engine::World* w = Engine::World::Current(); w != nullptr && w->serial() == s.worldSerial) {
        w->RemovePhaseHook(s.hookId);
    }
    for (UniTimer* t : s.active) {
        t->handedOut_ = false;
    }
    s.active.clear();
    for (UniTimer* t : s.stepping) {
        t->stepping_ = false;
    }
    s.stepping.clear();
    ++s.steppingEdits;
    s.hasParent = false;
    s.root.Reset();
    s.worldSerial = 0;
    s.hookId = 0;
}

void TimerManager::Sync() {
    State& s = S();
    if (!s.hasParent) {
        return;
    }
    const Engine::World* w = Engine::World::Current();
    // Both tests are needed: the root can die while its world lives on, and another world can
    // become current while the root still exists.
    if (s.root && w != nullptr && w->serial() == s.worldSerial) {
        return;
    }
    StartOver();
}

Engine::GameObject* TimerManager::MakeRoot(Engine::World& world) {
    State& s = S();
    // Keeps it to one root and one hook at a time.
    if (s.hasParent) {
        StartOver();
    }
    Engine::GameObject* root = world.CreateObject("TimerRoot");
    s.hasParent = true;
    s.root = root;
    s.worldSerial = world.serial();
    // Captures nothing, so the world can copy it each frame without allocating.
    s.hookId = world.AddPhaseHook(Engine::FramePhase::Timers, [] { TimerManager::StepTimers(); });
    return root;
}

void TimerManager::StepTimers() {
    const State& s = S();
    Engine::GameObject* root = s.root.Get();
    if (root == nullptr || Engine::World::Current() != &root->world()) {
        return;
    }
    const Engine::Transform* rt = &root->transform();
    // Timers made during this walk are stepped from the next frame on. A step may start, end or
    // make timers: the walk goes on after the one it stepped.
    const uint64_t limit = s.nextOrder;
    size_t i = 0;
    while (i < s.stepping.size()) {
        UniTimer* timer = s.stepping[i];
        if (timer->order_ >= limit) {
            break;
        }
        const uint64_t edits = s.steppingEdits;
        // Listed means enabled on an active object.
        const Engine::GameObject* obj = timer->gameObject();
        if (!obj->IsDestroying() && obj->transform().parent() == rt) {
            timer->Step();
        }
        if (edits == s.steppingEdits) {
            ++i;
        } else {
            const uint64_t order = timer->order_;
            i = static_cast<size_t>(
                std::upper_bound(s.stepping.begin(), s.stepping.end(), order,
                                 [](uint64_t o, const UniTimer* t) { return o < t->order_; }) -
                s.stepping.begin());
        }
    }
}

void TimerManager::Enlist(UniTimer* timer) {
    State& s = S();
    const Engine::GameObject* root = s.root.Get();
    if (timer->stepping_ || root == nullptr || timer->transform().parent() != &root->transform()) {
        return;
    }
    timer->stepping_ = true;
    auto at = s.stepping.end();
    if (!s.stepping.empty() && s.stepping.back()->order_ > timer->order_) {
        at = std::lower_bound(s.stepping.begin(), s.stepping.end(), timer->order_,
                              [](const UniTimer* t, uint64_t o) { return t->order_ < o; });
    }
    s.stepping.insert(at, timer);
    ++s.steppingEdits;
}

uint64_t TimerManager::NextOrder() {
    return S().nextOrder++;
}

void TimerManager::Unlist(UniTimer* timer) {
    if (!timer->stepping_) {
        return;
    }
    timer->stepping_ = false;
    State& s = S();
    auto at = std::lower_bound(s.stepping.begin(), s.stepping.end(), timer->order_,
                               [](const UniTimer* t, uint64_t o) { return t->order_ < o; });
    if (at != s.stepping.end() && *at == timer) {
        s.stepping.erase(at);
        ++s.steppingEdits;
    }
}

void TimerManager::Release(UniTimer* timer) {
    // TimeOut and the destroy listener may both release the same timer; the second call does
    // nothing.
    if (!timer->handedOut_) {
        return;
    }
    timer->handedOut_ = false;
    auto& active = S().active;
    active.erase(std::remove(active.begin(), active.end(), timer), active.end());
}

UniTimer* TimerManager::CreateTimer(std::string_view timerName) {
    Sync();
    State& s = S();
    UniTimer* timer = nullptr;
    if (Engine::GameObject* root = s.root.Get()) {
        for (const Engine::Transform* child : root->transform().Children()) {
            Engine::GameObject* obj = child->gameObject();
            UniTimer* t = obj->GetComponent<UniTimer>();
            // A timer destroyed at its end is still a child until the frame ends: not reusable.
            if (t == nullptr || t->handedOut_ || obj->IsDestroying()) {
                continue;
            }
            obj->SetName(timerName);
            // Wipes the last user's callbacks and settings. The object stays inactive until
            // StartTiming.
            t->ClearTimer();
            timer = t;
            break;
        }
    }
    if (timer == nullptr) {
        timer = UniTimer::CreateTimer(std::string(timerName));
        if (timer == nullptr) {
            return nullptr;
        }
    }
    // Step compares this number before and after a callback to notice that the timer has gone to a
    // new holder.
    ++timer->lease_;
    timer->handedOut_ = true;
    s.active.push_back(timer);
    return timer;
}

void TimerManager::Reserve(size_t count) {
    Sync();
    size_t have = 0;
    if (Engine::GameObject* root = S().root.Get()) {
        have = static_cast<size_t>(root->transform().childCount());
    }
    for (; have < count; ++have) {
        // Not handed out and inactive, as an ended timer waits: the next CreateTimer takes it.
        UniTimer* timer = UniTimer::CreateTimer("Timer");
        if (timer == nullptr) {
            return;
        }
        timer->gameObject()->SetActive(false);
    }
    if (Engine::GameObject* root = S().root.Get()) {
        root->transform().ReserveChildren(count);
    }
    S().active.reserve(count);
    S().stepping.reserve(count);
}

UniTimer* TimerManager::QuickTimer(float delay, CompleteEvent onComplete, bool ignoreTimeScale) {
    UniTimer* timer = CreateTimer("QuickTimer");
    if (timer != nullptr) {
        timer->StartTiming(delay, false, std::move(onComplete), {}, ignoreTimeScale, false, false, 0.f, false,
                           true);
    }
    return timer;
}

bool TimerManager::HasParent() {
    Sync();
    return S().hasParent;
}

Engine::GameObject* TimerManager::TimerParent() {
    Sync();
    return S().root.Get();
}

// This is the live list, not a copy: handing out or ending a timer while iterating over it
// invalidates the iteration.
const std::vector<UniTimer*>& TimerManager::ActiveTimerLst() {
    Sync();
    return S().active;
}

void TimerManager::ResetStatics() {
    StartOver();
}

namespace {
State::~State() {
    TimerManager::ResetStatics();
}
} // namespace

} // namespace ThirdPart::Utility
