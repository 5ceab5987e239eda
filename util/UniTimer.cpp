#include "util/UniTimer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/TimerManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace ThirdPart::Utility {

template <class Fn, class... Args> void UniTimer::Invoke(Fn& member, Args... args) {
    if (!member) {
        return;
    }
    // The callback runs from a local: replacing the member while it runs must not free the
    // closure that is executing. Put it back unless the call set or cleared the member.
    Fn fn;
    fn.swap(member);
    const unsigned serial = callbackSerial_;
    fn(args...);
    // The serial catches a ClearTimer during the call, and the empty test catches a new callback
    // set meanwhile. In both cases the old one is dropped.
    if (serial == callbackSerial_ && !member) {
        member.swap(fn);
    }
}

void UniTimer::StartTiming(float timeTarget_, bool isCountDown_, CompleteEvent onCompleted_,
                           UpdateEvent update, bool isIgnoreTimeScale_, bool isRepeate_, bool isDestory_,
                           float offsetTime_, bool isEnd_, bool isTimer_) {
    Materialize();
    timeTarget = timeTarget_;
    isCountDown = isCountDown_;
    if (onCompleted_) {
        onCompleted = std::move(onCompleted_);
    }
    if (update) {
        updateEvent = std::move(update);
    }
    isIgnoreTimeScale = isIgnoreTimeScale_;
    isRepeate = isRepeate_;
    isDestory = isDestory_;
    offsetTime = offsetTime_;
    isEnd = isEnd_;
    isTimer = isTimer_;
    timeStart = TimeNow();
    TimerManager::Reschedule(this);
    gameObject()->SetActive(true);
}

void UniTimer::PauseTimer() {
    if (isEnd) {
        if (isLog) {
            Engine::Log::Warning("计时已经结束！");
        }
        return;
    }
    if (isTimer) {
        Materialize();
        isTimer = false;
        _pauseTime = TimeNow();
        TimerManager::Reschedule(this);
    }
}

void UniTimer::ContinueTimer() {
    if (isEnd) {
        if (isLog) {
            Engine::Log::Warning("计时已经结束！请从新计时！");
        }
        return;
    }
    if (!isTimer) {
        Materialize();
        offsetTime += TimeNow() - _pauseTime;
        isTimer = true;
        TimerManager::Reschedule(this);
    }
}

void UniTimer::RestartTimer() {
    Materialize();
    timeStart = TimeNow();
    offsetTime = 0.f;
    TimerManager::Reschedule(this);
}

void UniTimer::ChangeTargetTime(float targetTime) {
    Materialize();
    timeTarget = targetTime;
    timeStart = TimeNow();
    TimerManager::Reschedule(this);
}

void UniTimer::TimeOut() {
    Materialize();
    isTimer = false;
    isEnd = true;
    TimerManager::Reschedule(this);
    TimerManager::Release(this);
    gameObject()->SetActive(false);
    if (isDestory) {
        world().Destroy(gameObject());
    }
}

void UniTimer::ClearTimer() {
    Materialize();
    timeTarget = 0.f;
    isRepeate = false;
    offsetTime = 0.f;
    isTimer = false;
    isDestory = false;
    isEnd = true;
    isIgnoreTimeScale = false;
    isCountDown = false;
    timeStart = Engine::Time::time();
    updateEvent = nullptr;
    onCompleted = nullptr;
    ++callbackSerial_;
    TimerManager::Reschedule(this);
}

float UniTimer::GetTimeNow() const {
    return std::max(0.f, std::min(timeTarget - NowReading(), timeTarget));
}

// ---- readings of a timer that waits in the queue ----

bool UniTimer::LazyNow(float* elapsed) const {
    if (!deferred_) {
        return false;
    }
    float clock = 0.f;
    if (TimerManager::ReadingPhase(*this, &clock) <= nowPhase_) {
        return false;
    }
    *elapsed = clock - offsetTime - timeStart; // what a step in that phase would have set
    return true;
}

float UniTimer::NowReading() const {
    float elapsed = 0.f;
    return LazyNow(&elapsed) ? elapsed : nowValue_;
}

void UniTimer::Materialize() {
    const float elapsed = NowReading();
    countDownValue_ = countDown;
    nowValue_ = elapsed;
    float clock = 0.f;
    nowPhase_ = TimerManager::ReadingPhase(*this, &clock);
}

double UniTimer::DueKey() const {
    const double start = timeStart;
    const double offset = offsetTime;
    const double target = timeTarget;
    // A step completes once (clock - offset) - start, in floats, exceeds the target: each of the
    // two subtractions rounds by at most one part in 2^24 of its operands, far inside this margin.
    return start + offset + target - 1e-6 * (std::fabs(start) + 2.0 * std::fabs(offset) + std::fabs(target));
}

TimerReading::operator float() const {
    const UniTimer& t = *owner_;
    if (float elapsed = 0.f; t.LazyNow(&elapsed)) {
        return countDown_ ? t.timeTarget - elapsed : elapsed;
    }
    return countDown_ ? t.countDownValue_ : t.nowValue_;
}

TimerReading& TimerReading::operator=(float value) {
    owner_->Materialize();
    (countDown_ ? owner_->countDownValue_ : owner_->nowValue_) = value;
    return *this;
}

int UniTimer::GetTargetTime() const {
    // A target of 1.5 gives 15000.
    return static_cast<int>(timeTarget * 10000.f);
}

std::string UniTimer::GetName() const {
    const std::string& name = gameObject()->name();
    // With no underscore, find gives npos and substr returns the whole name.
    return name.substr(0, name.find('_'));
}

int UniTimer::GetIndex() const {
    const std::string_view name = gameObject()->name();
    const size_t first = name.find('_');
    if (first != std::string_view::npos) {
        std::string_view part = name.substr(first + 1);
        part = part.substr(0, part.find('_'));
        // from_chars accepts no leading plus, so one is removed, but a lone "+" is kept and fails
        // below.
        if (part.size() > 1 && part.front() == '+') {
            part.remove_prefix(1);
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be a number: "Boss_12_x" gives 12, while "Boss_12a" falls through to
        // the warning.
        if (!part.empty() && ec == std::errc{} && end == part.data() + part.size()) {
            return value;
        }
    }
    Engine::Log::Warning("命名异常！");
    return 0;
}

float UniTimer::TimeNow() const {
    return isIgnoreTimeScale ? Engine::Time::realtime() : Engine::Time::time();
}

void UniTimer::OnApplicationPause(bool paused) {
    if (paused) {
        PauseTimer();
    } else {
        ContinueTimer();
    }
}

UniTimer::UniTimer() : order_(TimerManager::NextOrder()) {}

void UniTimer::OnEnable() {
    TimerManager::Enlist(this);
}

void UniTimer::OnDisable() {
    TimerManager::Unlist(this);
}

void UniTimer::Step() {
    if (!isTimer) {
        return;
    }
    // A callback that ends this timer and asks for a new one may get this very object back; from
    // then on it belongs to the new holder and this step must not touch it.
    const unsigned lease = lease_;
    float clock = 0.f; // the clock of this Timers phase, as TimeNow reads it
    nowPhase_ = TimerManager::ReadingPhase(*this, &clock);
    const float elapsed = clock - offsetTime - timeStart;
    nowValue_ = elapsed;
    countDownValue_ = timeTarget - elapsed;
    Invoke(updateEvent, isCountDown ? timeTarget - elapsed : elapsed);
    if (lease != lease_) {
        return;
    }
    if (elapsed > timeTarget) {
        Invoke(onCompleted);
        if (lease != lease_) {
            return;
        }
        if (isRepeate) {
            RestartTimer();
        } else {
            TimeOut();
        }
    }
}

UniTimer* UniTimer::CreateTimer(std::string timerName) {
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Engine::Log::Error("UniTimer::CreateTimer: no world to place the timer in");
        return nullptr;
    }
    // TimerParent syncs first, so a root from an earlier world comes back as null and a new one is
    // made.
    Engine::GameObject* root = TimerManager::TimerParent();
    if (root == nullptr) {
        root = TimerManager::MakeRoot(*world);
    }
    // Room for the longest names the game gives timers, so that renaming on reuse allocates nothing.
    std::string name;
    name.reserve(TimerManager::kNameRoom);
    // Copied, not moved, because a move could replace the reserved buffer with the argument's own.
    name.assign(timerName);
    Engine::GameObject* obj = world->CreateObject(std::move(name), &root->transform());
    UniTimer* timer = obj->AddComponent<UniTimer>();
    // However the object goes, the manager must not keep it in its list.
    obj->AddDestroyListener([timer] { TimerManager::Release(timer); });
    return timer;
}

} // namespace ThirdPart::Utility
