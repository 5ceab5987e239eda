#include "util/UniTimer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "util/TimerManager.h"

#include <algorithm>
#include <charconv>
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
    if (serial == callbackSerial_ && !member) {
        member.swap(fn);
    }
}

void UniTimer::StartTiming(float timeTarget_, bool isCountDown_, CompleteEvent onCompleted_,
                           UpdateEvent update, bool isIgnoreTimeScale_, bool isRepeate_, bool isDestory_,
                           float offsetTime_, bool isEnd_, bool isTimer_) {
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
        isTimer = false;
        _pauseTime = TimeNow();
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
        offsetTime += TimeNow() - _pauseTime;
        isTimer = true;
    }
}

void UniTimer::RestartTimer() {
    timeStart = TimeNow();
    offsetTime = 0.f;
}

void UniTimer::ChangeTargetTime(float targetTime) {
    timeTarget = targetTime;
    timeStart = TimeNow();
}

void UniTimer::TimeOut() {
    isTimer = false;
    isEnd = true;
    TimerManager::Release(this);
    gameObject()->SetActive(false);
    if (isDestory) {
        world().Destroy(gameObject());
    }
}

void UniTimer::ClearTimer() {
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
}

float UniTimer::GetTimeNow() const {
    return std::max(0.f, std::min(timeTarget - now, timeTarget));
}

int UniTimer::GetTargetTime() const {
    return static_cast<int>(timeTarget * 10000.f);
}

std::string UniTimer::GetName() const {
    const std::string& name = gameObject()->name();
    return name.substr(0, name.find('_'));
}

int UniTimer::GetIndex() const {
    const std::string_view name = gameObject()->name();
    const size_t first = name.find('_');
    if (first != std::string_view::npos) {
        std::string_view part = name.substr(first + 1);
        part = part.substr(0, part.find('_'));
        if (part.size() > 1 && part.front() == '+') {
            part.remove_prefix(1);
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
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
    now = TimeNow() - offsetTime - timeStart;
    countDown = timeTarget - now;
    Invoke(updateEvent, isCountDown ? timeTarget - now : now);
    if (lease != lease_) {
        return;
    }
    if (now > timeTarget) {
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
    Engine::GameObject* root = TimerManager::TimerParent();
    if (root == nullptr) {
        root = TimerManager::MakeRoot(*world);
    }
    // Room for the longest names the game gives timers, so that renaming on reuse allocates nothing.
    std::string name;
    name.reserve(TimerManager::kNameRoom);
    name.assign(timerName);
    Engine::GameObject* obj = world->CreateObject(std::move(name), &root->transform());
    UniTimer* timer = obj->AddComponent<UniTimer>();
    // However the object goes, the manager must not keep it in its list.
    obj->AddDestroyListener([timer] { TimerManager::Release(timer); });
    return timer;
}

} // namespace ThirdPart::Utility
