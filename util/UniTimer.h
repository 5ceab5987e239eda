// A named countdown timer: one component on a child object of "TimerRoot".
//
// A timer counts seconds on the real clock (isIgnoreTimeScale) or on the game clock, calls an
// optional per-frame progress callback and a completion callback, can be paused and continued and
// can repeat. It is stepped once a frame in the world's Timers phase (after components' Update)
// by TimerManager, in child order of "TimerRoot", and only while its object is active.
//
// Get timers from TimerManager::CreateTimer / QuickTimer. Once a timer has ended it may be handed
// to another user by the next CreateTimer: drop the pointer when it ends.
//
// A timer with no per-frame callback waits in TimerManager's queue by due time and is stepped
// only when it may be due; its now and countDown read as if it had been stepped every frame.
#pragma once

#include "engine/Component.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ThirdPart::Utility {

// Called once at each completion (each cycle of a repeating timer).
using CompleteEvent = std::function<void()>;
// Called every frame while counting, with the elapsed or the remaining seconds (isCountDown).
using UpdateEvent = std::function<void(float)>;

class UniTimer;

// The elapsed (or remaining) seconds of a timer as of its last step, read and written like a
// float. A timer that waits in the queue is not stepped every frame: its reading is worked out
// from the clock of the last Timers phase, with the same arithmetic as a step.
class TimerReading {
public:
    operator float() const; // NOLINT(google-explicit-constructor): stands for a plain float
    TimerReading& operator=(float value);
    TimerReading& operator=(const TimerReading& other) { return *this = static_cast<float>(other); }
    TimerReading(const TimerReading&) = delete;

private:
    friend class UniTimer;
    TimerReading(UniTimer* owner, bool countDown) : owner_(owner), countDown_(countDown) {}
    UniTimer* owner_;
    bool countDown_;
};

class UniTimer final : public Engine::Component {
public:
    UniTimer();
    // Always a new timer object under "TimerRoot" (made on first use), active but idle.
    // nullptr when no world lives.
    static UniTimer* CreateTimer(std::string timerName = "Timer");

    // Starts counting from the clock now (the clock chosen by isIgnoreTimeScale) and activates the
    // object. A callback left empty keeps the one the timer already had. offsetTime is subtracted
    // from the elapsed time (a positive value delays completion); isTimer false leaves the timer
    // stopped until ContinueTimer.
    void StartTiming(float timeTarget, bool isCountDown = false, CompleteEvent onCompleted = {},
                     UpdateEvent update = {}, bool isIgnoreTimeScale = false, bool isRepeate = false,
                     bool isDestory = false, float offsetTime = 0.f, bool isEnd = false, bool isTimer = true);
    // Ended: warns "计时已经结束！". Counting: stops and records the clock. Paused: unchanged.
    void PauseTimer();
    // Ended: warns "计时已经结束！请从新计时！". Stopped: the stopped span is excluded from the
    // elapsed time and counting resumes. Counting: unchanged.
    void ContinueTimer();
    // The count starts again from zero now; target and callbacks stay.
    void RestartTimer();
    // New target counted from now; offsetTime stays.
    void ChangeTargetTime(float targetTime);
    // Ends at once without the completion callback: released to TimerManager, object inactive
    // (destroyed when isDestory).
    void TimeOut();
    // Back to the idle state of a reused timer (ended, no callbacks, game clock).
    void ClearTimer();
    bool HasEnd() const { return isEnd; }
    // Remaining seconds, timeTarget - now clamped to [0, timeTarget].
    float GetTimeNow() const;
    // timeTarget in ten-thousandths of a second, truncated toward zero.
    int GetTargetTime() const;
    // The object's name before the first "_" (the whole name when there is none).
    std::string GetName() const;
    // The integer between the first and the second "_" of the object's name; warns "命名异常！"
    // and gives 0 when there is none.
    int GetIndex() const;
    // The reading of this timer's clock: real clock when isIgnoreTimeScale, else game clock.
    float TimeNow() const;

    void OnApplicationPause(bool paused) override;
    // A timer whose object is active is in TimerManager's list of timers to step.
    void OnEnable() override;
    void OnDisable() override;

    // While one of these runs, its own member reads empty (the call runs from a copy that is put
    // back afterwards unless the call set a new one or cleared the timer).
    UpdateEvent updateEvent;
    CompleteEvent onCompleted;
    bool isLog = true;
    float timeTarget = 0.f;
    float timeStart = 0.f;
    float offsetTime = 0.f;
    bool isTimer = false;
    bool isDestory = true;
    bool isEnd = false;
    bool isIgnoreTimeScale = true;
    bool isRepeate = false;
    TimerReading now{this, false};
    TimerReading countDown{this, true};
    bool isCountDown = false;
    float _pauseTime = 0.f;

private:
    friend class TimerManager;
    friend class TimerReading;

    // The per-frame step; TimerManager calls it for every active timer.
    void Step();
    // Calls a callback held in a member safely: the callback may replace or clear it (StartTiming,
    // ClearTimer, a reuse) while it runs.
    template <class Fn, class... Args> void Invoke(Fn& member, Args... args);

    // Bumped by ClearTimer: a callback that cleared itself stays cleared.
    unsigned callbackSerial_ = 0;
    // Bumped each time TimerManager hands this timer out again.
    unsigned lease_ = 0;
    // In TimerManager's list of handed-out timers.
    bool handedOut_ = false;
    // Order of making among timers (the child order under "TimerRoot", where timers stay), and
    // whether it is in TimerManager's list of timers to step.
    uint64_t order_ = 0;
    bool stepping_ = false;
    // Where TimerManager keeps it: the queue (deferred_, at heapIndex_ of the heap of its
    // clock) or the list of timers stepped every frame; read with order_ on every step.
    bool deferred_ = false;
    bool everyFrame_ = false;
    bool heapReal_ = false;
    uint64_t filings_ = 0; // times filed by TimerManager::Reschedule
    size_t heapIndex_ = static_cast<size_t>(-1);

    // Before a change of what the readings depend on: the readings as they stand, kept.
    void Materialize();
    float NowReading() const;
    // The reading a step in the last phase would have made, when the timer waited instead.
    bool LazyNow(float* elapsed) const;
    // The due time as a key of the queue: a little before the first clock reading at which a
    // step would complete, so that the queue never hands the timer out late.
    double DueKey() const;

    // The last step's readings and the Timers phase that made them.
    float nowValue_ = 0.f;
    float countDownValue_ = 0.f;
    uint64_t nowPhase_ = 0;
};

} // namespace ThirdPart::Utility
