#include "util/TimerManager.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace ThirdPart::Utility {
namespace {

constexpr size_t kNoIndex = static_cast<size_t>(-1);

struct HeapEntry {
    double key;
    UniTimer* timer;
};

struct State {
    bool hasParent = false;
    Engine::ObjectRef<Engine::GameObject> root;
    uint64_t worldSerial = 0; // the world that holds root
    int hookId = 0;
    std::vector<UniTimer*> active; // handed out, in order of hand-out
    uint64_t nextOrder = 1;
    // Timers of root whose objects are active and that count, by how they are stepped: every
    // frame (a per-frame callback), in order of making; or when due, by due time on each clock.
    std::vector<UniTimer*> everyFrame;
    std::vector<HeapEntry> heapGame;
    std::vector<HeapEntry> heapReal;
    // This phase's timers to step, in order of making, and the walk over them.
    std::vector<UniTimer*> due;
    std::vector<UniTimer*> merged; // room for merging due
    size_t listed = 0;             // timers of root whose objects are active
    uint64_t dueEdits = 0;
    bool walking = false;
    uint64_t cursor = 0; // order of the timer being stepped
    uint64_t limit = 0;  // timers made from here on wait for the next phase
    // Timers phases run so far, with the clock readings of the last two.
    uint64_t phase = 0;
    float gameClock = 0.f;
    float realClock = 0.f;
    float previousGameClock = 0.f;
    float previousRealClock = 0.f;
    ~State(); // the session's reset: takes the frame hook out as ResetStatics does
};

State& S() {
    return Engine::Context::Current().Get<State>();
}

std::vector<HeapEntry>& HeapOf(bool real) {
    return real ? S().heapReal : S().heapGame;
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
    for (UniTimer* t : s.everyFrame) {
        t->stepping_ = false;
        t->everyFrame_ = false;
    }
    for (auto* heap : {&s.heapGame, &s.heapReal}) {
        for (const HeapEntry& e : *heap) {
            e.timer->stepping_ = false;
            e.timer->deferred_ = false;
            e.timer->heapIndex_ = kNoIndex;
        }
        heap->clear();
    }
    for (UniTimer* t : s.due) {
        t->stepping_ = false;
        t->deferred_ = false;
    }
    // Listed timers that do not count are in no list: reach them through the root.
    if (Engine::GameObject* root = s.root.Get()) {
        for (const Engine::Transform* child : root->transform().Children()) {
            if (UniTimer* t = child->gameObject()->GetComponent<UniTimer>()) {
                t->stepping_ = false;
                t->deferred_ = false;
                t->everyFrame_ = false;
                t->heapIndex_ = kNoIndex;
            }
        }
    }
    s.listed = 0;
    s.everyFrame.clear();
    s.due.clear();
    ++s.dueEdits;
    s.walking = false;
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
    if (s.root && w != nullptr && w->serial() == s.worldSerial) {
        return;
    }
    StartOver();
}

Engine::GameObject* TimerManager::MakeRoot(Engine::World& world) {
    State& s = S();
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

// ---- the queue: a binary heap per clock, each timer knowing its place ----

void TimerManager::HeapPush(UniTimer* timer, double key) {
    const auto Place = [](std::vector<HeapEntry>& heap, size_t i, const HeapEntry& e) {
        heap[i] = e;
        e.timer->heapIndex_ = i;
    };
    std::vector<HeapEntry>& heap = HeapOf(timer->isIgnoreTimeScale);
    timer->heapReal_ = timer->isIgnoreTimeScale;
    const HeapEntry e{key, timer};
    heap.push_back(e);
    size_t i = heap.size() - 1;
    while (i > 0) {
        const size_t up = (i - 1) / 2;
        if (!(key < heap[up].key)) {
            break;
        }
        Place(heap, i, heap[up]);
        i = up;
    }
    Place(heap, i, e);
}

void TimerManager::HeapRemove(UniTimer* timer) {
    const auto Place = [](std::vector<HeapEntry>& heap, size_t i, const HeapEntry& e) {
        heap[i] = e;
        e.timer->heapIndex_ = i;
    };
    if (timer->heapIndex_ == kNoIndex) {
        return;
    }
    std::vector<HeapEntry>& heap = HeapOf(timer->heapReal_);
    size_t i = timer->heapIndex_;
    timer->heapIndex_ = kNoIndex;
    const HeapEntry last = heap.back();
    heap.pop_back();
    if (i == heap.size()) {
        return;
    }
    // The last entry fills the hole, then moves up or down to its place.
    while (i > 0 && last.key < heap[(i - 1) / 2].key) {
        Place(heap, i, heap[(i - 1) / 2]);
        i = (i - 1) / 2;
    }
    for (;;) {
        const size_t l = 2 * i + 1;
        if (l >= heap.size()) {
            break;
        }
        const size_t c = l + 1 < heap.size() && heap[l + 1].key < heap[l].key ? l + 1 : l;
        if (!(heap[c].key < last.key)) {
            break;
        }
        Place(heap, i, heap[c]);
        i = c;
    }
    Place(heap, i, last);
}

bool TimerManager::OrderLess(const UniTimer* t, uint64_t order) {
    return t->order_ < order;
}

bool TimerManager::InDue(const UniTimer* timer) {
    const State& s = S();
    const auto at = std::lower_bound(s.due.begin(), s.due.end(), timer->order_, OrderLess);
    return at != s.due.end() && *at == timer;
}

void TimerManager::DueInsert(UniTimer* timer) {
    State& s = S();
    s.due.insert(std::lower_bound(s.due.begin(), s.due.end(), timer->order_, OrderLess), timer);
    ++s.dueEdits;
}

uint64_t TimerManager::ReadingPhase(const UniTimer& timer, float* clock) {
    const State& s = S();
    const bool real = timer.isIgnoreTimeScale;
    // Not reached yet by this phase's walk: as of the phase before, like a walk over all timers.
    if (s.walking && timer.order_ > s.cursor && timer.order_ < s.limit) {
        *clock = real ? s.previousRealClock : s.previousGameClock;
        return s.phase - 1;
    }
    *clock = real ? s.realClock : s.gameClock;
    return s.phase;
}

void TimerManager::Reschedule(UniTimer* timer) {
    State& s = S();
    bool every = false;
    bool waits = false;
    double key = 0.0;
    if (timer->stepping_ && timer->isTimer) {
        key = timer->DueKey();
        // A due time the queue cannot order (not a number, endless) is checked every frame.
        every = static_cast<bool>(timer->updateEvent) || !std::isfinite(key);
        waits = !every;
    }
    ++timer->filings_;
    HeapRemove(timer);
    if (timer->everyFrame_ && !every) {
        s.everyFrame.erase(
            std::lower_bound(s.everyFrame.begin(), s.everyFrame.end(), timer->order_, OrderLess));
    } else if (!timer->everyFrame_ && every) {
        s.everyFrame.insert(
            std::lower_bound(s.everyFrame.begin(), s.everyFrame.end(), timer->order_, OrderLess), timer);
    }
    timer->everyFrame_ = every;
    timer->deferred_ = waits;
    if (waits) {
        HeapPush(timer, key);
    }
    // A walk over all timers would still step it in this phase: so does this one, when that
    // step can act.
    if (s.walking && timer->order_ > s.cursor && timer->order_ < s.limit &&
        (every ||
         (waits && key <= static_cast<double>(timer->isIgnoreTimeScale ? s.realClock : s.gameClock))) &&
        !InDue(timer)) {
        DueInsert(timer);
    }
}

void TimerManager::StepTimers() {
    State& s = S();
    Engine::GameObject* root = s.root.Get();
    if (root == nullptr || Engine::World::Current() != &root->world()) {
        return;
    }
    ++s.phase;
    s.previousGameClock = s.gameClock;
    s.previousRealClock = s.realClock;
    s.gameClock = Engine::Time::time();
    s.realClock = Engine::Time::realtime();
    // This phase's timers: those stepped every frame and those whose due time has come.
    s.due.clear();
    for (UniTimer* t : s.everyFrame) {
        s.due.push_back(t);
    }
    const size_t fromQueue = s.due.size();
    for (const bool real : {false, true}) {
        std::vector<HeapEntry>& heap = HeapOf(real);
        const double clock = static_cast<double>(real ? s.realClock : s.gameClock);
        while (!heap.empty() && heap.front().key <= clock) {
            UniTimer* t = heap.front().timer;
            HeapRemove(t);
            s.due.push_back(t);
        }
    }
    if (fromQueue != s.due.size()) {
        std::sort(s.due.begin() + static_cast<std::ptrdiff_t>(fromQueue), s.due.end(),
                  [](const UniTimer* a, const UniTimer* b) { return a->order_ < b->order_; });
        // Merged through a kept list: std::inplace_merge would take a buffer from the heap.
        s.merged.clear();
        std::merge(s.due.begin(), s.due.begin() + static_cast<std::ptrdiff_t>(fromQueue),
                   s.due.begin() + static_cast<std::ptrdiff_t>(fromQueue), s.due.end(),
                   std::back_inserter(s.merged),
                   [](const UniTimer* a, const UniTimer* b) { return a->order_ < b->order_; });
        s.due.swap(s.merged);
    }
    const Engine::Transform* rt = &root->transform();
    // Timers made during this walk are stepped from the next frame on. A step may start, end or
    // make timers: the walk goes on after the one it stepped.
    s.walking = true;
    s.limit = s.nextOrder;
    size_t i = 0;
    while (i < s.due.size()) {
        UniTimer* timer = s.due[i];
        if (timer->order_ >= s.limit) {
            break;
        }
        s.cursor = timer->order_;
        const uint64_t edits = s.dueEdits;
        // Listed means enabled on an active object.
        const Engine::GameObject* obj = timer->gameObject();
        const uint64_t filed = timer->filings_;
        if (!obj->IsDestroying() && obj->transform().parent() == rt) {
            timer->Step();
        }
        // Back to the queue; and filed again after a change during its callbacks, which may have
        // found its per-frame callback lent out to the running call.
        if (timer->stepping_ && (timer->deferred_ || timer->filings_ != filed)) {
            Reschedule(timer);
        }
        if (edits == s.dueEdits) {
            ++i;
        } else {
            i = static_cast<size_t>(
                std::upper_bound(s.due.begin(), s.due.end(), timer->order_,
                                 [](uint64_t o, const UniTimer* t) { return o < t->order_; }) -
                s.due.begin());
        }
    }
    s.walking = false;
    // Nothing is left but by a change of world during the walk; those wait again.
    for (; i < s.due.size(); ++i) {
        Reschedule(s.due[i]);
    }
    s.due.clear();
}

void TimerManager::Enlist(UniTimer* timer) {
    const Engine::GameObject* root = S().root.Get();
    if (timer->stepping_ || root == nullptr || timer->transform().parent() != &root->transform()) {
        return;
    }
    timer->Materialize();
    timer->stepping_ = true;
    // Every list has room for all listed timers, so only a timer's start (never a later frame
    // when more of them fall due at once) grows them.
    State& s = S();
    if (++s.listed > s.due.capacity() || s.listed > s.merged.capacity() || s.listed > s.heapGame.capacity() ||
        s.listed > s.heapReal.capacity() || s.listed > s.everyFrame.capacity()) {
        const size_t room = 2 * s.listed;
        for (auto* list : {&s.due, &s.merged, &s.everyFrame}) {
            list->reserve(room);
        }
        s.heapGame.reserve(room);
        s.heapReal.reserve(room);
    }
    Reschedule(timer);
}

uint64_t TimerManager::NextOrder() {
    return S().nextOrder++;
}

void TimerManager::Unlist(UniTimer* timer) {
    if (!timer->stepping_) {
        return;
    }
    timer->Materialize(); // its readings stay where they are
    timer->stepping_ = false;
    --S().listed;
    Reschedule(timer);
    if (InDue(timer)) {
        State& s = S();
        s.due.erase(std::lower_bound(s.due.begin(), s.due.end(), timer->order_, OrderLess));
        ++s.dueEdits;
    }
}

void TimerManager::Release(UniTimer* timer) {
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
    S().everyFrame.reserve(count);
    S().heapGame.reserve(count);
    S().heapReal.reserve(count);
    S().due.reserve(count);
    S().merged.reserve(count);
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
