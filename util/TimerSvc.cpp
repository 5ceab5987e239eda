#include "util/TimerSvc.h"

#include "engine/Context.h"
#include "engine/Log.h"

#include <string>
#include <utility>

namespace Zarn::Uti {

namespace {
struct SvcState {
    TimerSvc* instance = nullptr;
};
TimerSvc*& Current() {
    return Engine::Context::Current().Get<SvcState>().instance;
}
} // namespace

TimerSvc* TimerSvc::Instance() {
    const SvcState* s = Engine::Context::Current().Find<SvcState>();
    return s != nullptr ? s->instance : nullptr;
}

void TimerSvc::InitSvc() {
    Current() = this;
    timer = std::make_unique<TaskTimer>(0);
    // The scheduler logs only faults: unknown time units and tasks that threw.
    timer->SetLog([](const std::string& line) { Engine::Log::Warning(line); });
}

bool TimerSvc::Ready(const char* operation) const {
    if (timer) {
        return true;
    }
    Engine::Log::Error(std::string("TimerSvc.") + operation +
                       ": InitSvc has not been called; nothing scheduled.");
    return false;
}

int TimerSvc::AddTimeTask(TaskCallback callback, double delay, PETimeUnit timeUnit, int count) {
    if (!Ready("AddTimeTask")) {
        return -1;
    }
    return timer->AddTimeTask(std::move(callback), delay, timeUnit, count);
}

double TimerSvc::GetNowTime() const {
    return timer ? timer->GetMillisecondsTime() : 0.0;
}

void TimerSvc::DelTask(int tid) {
    if (Ready("DelTask")) {
        timer->DeleteTimeTask(tid);
    }
}

void TimerSvc::Update() {
    if (timer) {
        timer->Update();
    }
}

TimerSvc::~TimerSvc() {
    if (Instance() == this) {
        Current() = nullptr;
    }
}

} // namespace Zarn::Uti
