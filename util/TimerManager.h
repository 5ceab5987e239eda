// Hands out UniTimers and takes them back for reuse.
//
// Every timer object is a child of the top-level object "TimerRoot". An ended timer stays there,
// inactive, and the next CreateTimer reuses the first child (in child order) that is not handed
// out. One Timers-phase hook per world steps the active timers in child order. Only those that
// can act are stepped: the ones with a per-frame callback, and the waiting ones whose due time
// has come, which wait in a queue (a binary heap per clock) by due time. Idle pooled timers and
// waiting ones cost nothing a frame.
//
// The state is static but belongs to one world: when the root has been freed or another world is
// current, the manager starts over (no root, empty list).
#pragma once

#include "util/UniTimer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace ThirdPart::Utility {

class TimerManager {
public:
    // A timer ready to be started (not counting until StartTiming): the first free child of
    // "TimerRoot", reset, or a new one. Added to ActiveTimerLst. nullptr when no world lives.
    // Reusing a timer copies the name into the object's own name, which new timers make with room
    // for kNameRoom characters, so steady use allocates nothing.
    static UniTimer* CreateTimer(std::string_view timerName);
    static constexpr size_t kNameRoom = 47;
    // At least count timers under "TimerRoot" (handed out or ready) and room in the list of
    // handed-out ones, so that a busy stretch later (a long fight's peak) makes none. Nothing
    // when no world lives.
    static void Reserve(size_t count);
    // A one-shot delay that returns to the pool when it ends (never destroyed).
    static UniTimer* QuickTimer(float delay, CompleteEvent onComplete, bool ignoreTimeScale = true);

    // Whether "TimerRoot" has been made in the current world.
    static bool HasParent();
    // "TimerRoot", or nullptr before the first timer.
    static Engine::GameObject* TimerParent();
    // Timers handed out and not yet ended, in order of hand-out.
    static const std::vector<UniTimer*>& ActiveTimerLst();

    // Forgets the root, the list and the frame hook; the objects stay in the scene as they are.
    static void ResetStatics();

private:
    friend class UniTimer;

    // Starts over when the root died or the world changed.
    static void Sync();
    static void StartOver();
    // Makes "TimerRoot" in the current world and installs the frame hook.
    static Engine::GameObject* MakeRoot(Engine::World& world);
    static void StepTimers();
    static void Release(UniTimer* timer);
    // The timers to step: those of "TimerRoot" whose objects are active, in child order.
    static void Enlist(UniTimer* timer);
    static uint64_t NextOrder();
    static void Unlist(UniTimer* timer);
    // Files the timer by what it waits for after a change (counting or not, callback, due time).
    static void Reschedule(UniTimer* timer);
    // The Timers phase whose clock a waiting timer's reading comes from, and that clock: the
    // current phase, or the one before while this phase's walk has yet to reach the timer.
    static uint64_t ReadingPhase(const UniTimer& timer, float* clock);
    static void HeapPush(UniTimer* timer, double key);
    static void HeapRemove(UniTimer* timer);
    static void DueInsert(UniTimer* timer);
    static bool InDue(const UniTimer* timer);
    static bool OrderLess(const UniTimer* t, uint64_t order);
};

} // namespace ThirdPart::Utility
