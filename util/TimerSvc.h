// A frame-driven holder of one TaskTimer: its Update ticks the scheduler once per frame, so task
// callbacks run on the frame loop's thread.
#pragma once

#include "engine/Component.h"
#include "util/TaskTimer.h"

#include <memory>

namespace Zarn::Uti {

class TimerSvc final : public Engine::Component {
public:
    ~TimerSvc() override;

    // The service that called InitSvc last and still lives; nullptr when none.
    static TimerSvc* Instance();

    // Makes the scheduler (no background thread) with its log going to the engine's log, and
    // makes this the Instance. Call before the first frame step; calling again starts afresh.
    void InitSvc();
    // The scheduler; nullptr until InitSvc.
    TaskTimer* pt() const { return timer.get(); }

    // Returns the task id, or -1 (with an error in the log) before InitSvc.
    int AddTimeTask(TaskCallback callback, double delay, PETimeUnit timeUnit = PETimeUnit::Millisecond,
                    int count = 1);
    // The scheduler's last clock reading, in ms since 1970-01-01 00:00:00 UTC.
    double GetNowTime() const;
    void DelTask(int tid);

    void Update() override;

private:
    bool Ready(const char* operation) const;

    std::unique_ptr<TaskTimer> timer; // made by InitSvc
};

} // namespace Zarn::Uti
