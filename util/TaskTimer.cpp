#include "util/TaskTimer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>

namespace Zarn::Uti {
namespace {

constexpr int kLastTid = 2147483646; // 2147483647 is never handed out

// Delay in ms by unit, computed in T (double for adding, float for replacing).
template <class T> T ToMs(T delay, PETimeUnit unit, bool& known) {
    known = true;
    switch (unit) {
    case PETimeUnit::Millisecond:
        return delay;
    case PETimeUnit::Second:
        return delay * static_cast<T>(1000);
    case PETimeUnit::Minute:
        return delay * static_cast<T>(60000);
    case PETimeUnit::Hour:
        return delay * static_cast<T>(3600000);
    case PETimeUnit::Day:
        return delay * static_cast<T>(86400000);
    }
    known = false;
    return delay;
}

template <class Task> typename std::vector<Task>::iterator FindTid(std::vector<Task>& list, int tid) {
    return std::find_if(list.begin(), list.end(), [tid](const Task& t) { return t.tid == tid; });
}

// Swaps the task of the same id for `task`, in the active list first, then in the pending one.
template <class Task>
bool SwapIn(std::vector<Task>& active, std::vector<Task>& pending, std::mutex& pendingLock, Task& task) {
    if (auto it = FindTid(active, task.tid); it != active.end()) {
        *it = std::move(task);
        return true;
    }
    std::lock_guard lock(pendingLock);
    if (auto it = FindTid(pending, task.tid); it != pending.end()) {
        *it = std::move(task);
        return true;
    }
    return false;
}

// Removes the first task with each pending id from the active list, else from the pending one.
template <class Task>
void ApplyDeletions(std::vector<int>& ids, std::vector<Task>& active, std::vector<Task>& pending,
                    std::vector<int>& recTids) {
    for (const int id : ids) {
        if (auto it = FindTid(active, id); it != active.end()) {
            active.erase(it);
            recTids.push_back(id);
        } else if (auto jt = FindTid(pending, id); jt != pending.end()) {
            pending.erase(jt);
            recTids.push_back(id);
        }
    }
    ids.clear();
}

} // namespace

TaskTimer::TaskTimer(int interval) {
    if (interval > 0) {
        srvTimer = std::make_unique<SrvTimer>();
        srvTimer->worker =
            std::thread([this, srv = srvTimer.get(), interval] { ServerLoop(*srv, interval); });
    }
}

TaskTimer::~TaskTimer() {
    StopServer();
}

double TaskTimer::GetUTCMilliseconds() const {
    return Engine::Clock::UtcMilliseconds() - static_cast<double>(startDateTime.ms);
}

std::string TaskTimer::GetTimeStr(int time) {
    std::string text = time <= 9 ? "0" : "";
    text += std::to_string(time);
    return text;
}

// The calendar describes the wall clock's "now" in local time.
int TaskTimer::GetYear() const {
    return Engine::Clock::Now().Year();
}
int TaskTimer::GetMonth() const {
    return Engine::Clock::Now().Month();
}
int TaskTimer::GetDay() const {
    return Engine::Clock::Now().Day();
}
int TaskTimer::GetDayOfWeek() const {
    return Engine::Clock::Now().DayOfWeek();
}

std::string TaskTimer::GetLocalTimeStr() const {
    const Engine::DateTime now = Engine::Clock::Now();
    return GetTimeStr(now.Hour()) + ":" + GetTimeStr(now.Minute()) + ":" + GetTimeStr(now.Second());
}

int TaskTimer::GetTid() {
    std::lock_guard lock(lockTid);
    do {
        tid = tid == kLastTid ? 0 : tid + 1;
    } while (std::find(tidLst.begin(), tidLst.end(), tid) != tidLst.end());
    tidLst.push_back(tid);
    return tid;
}

void TaskTimer::SetLog(TaskLog log) {
    auto shared = log ? std::make_shared<const TaskLog>(std::move(log)) : nullptr;
    std::lock_guard lock(lockHook);
    hooks.log = std::move(shared);
}

void TaskTimer::SetHandle(TaskHandle handle) {
    auto shared = handle ? std::make_shared<const TaskHandle>(std::move(handle)) : nullptr;
    std::lock_guard lock(lockHook);
    hooks.handle = std::move(shared);
}

TaskTimer::Hooks TaskTimer::LoadHooks() const {
    std::lock_guard lock(lockHook);
    return hooks;
}

void TaskTimer::WriteLog(const std::string& text) const {
    const Hooks h = LoadHooks();
    if (h.log) {
        (*h.log)(text);
    }
}

int TaskTimer::AddTimeTask(TaskCallback callback, double delay, PETimeUnit timeUnit, int count) {
    bool known = true;
    const double ms = ToMs(delay, timeUnit, known);
    if (!known) {
        WriteLog("Add Task TimeUnit Type Error...");
    }
    const int id = GetTid();
    const double now = GetUTCMilliseconds();
    nowTime.store(now, std::memory_order_relaxed);
    std::lock_guard lock(lockTime);
    tmpTimeLst.push_back({id, std::move(callback), now + ms, ms, count});
    hasTmpTime.store(true, std::memory_order_release);
    return id;
}

void TaskTimer::DeleteTimeTask(int taskId) {
    std::lock_guard lock(lockTime);
    tmpDelTimeLst.push_back(taskId);
    hasDelTime.store(true, std::memory_order_release);
}

bool TaskTimer::ReplaceTimeTask(int taskId, TaskCallback callback, float delay, PETimeUnit timeUnit,
                                int count) {
    bool known = true;
    const float ms = ToMs(delay, timeUnit, known);
    if (!known) {
        WriteLog("Replace Task TimeUnit Type Error...");
    }
    const double now = GetUTCMilliseconds();
    nowTime.store(now, std::memory_order_relaxed);
    PETimeTask task{taskId, std::move(callback), now + static_cast<double>(ms), static_cast<double>(ms),
                    count};
    const bool found = SwapIn(taskTimeLst, tmpTimeLst, lockTime, task);
    runningReplaced = runningReplaced || (found && taskId == runningTid);
    return found;
}

int TaskTimer::AddFrameTask(TaskCallback callback, int delay, int count) {
    const int id = GetTid();
    std::lock_guard lock(lockFrame);
    tmpFrameLst.push_back(
        {id, std::move(callback), frameCounter.load(std::memory_order_relaxed) + delay, delay, count});
    hasTmpFrame.store(true, std::memory_order_release);
    return id;
}

void TaskTimer::DeleteFrameTask(int taskId) {
    std::lock_guard lock(lockFrame);
    tmpDelFrameLst.push_back(taskId);
    hasDelFrame.store(true, std::memory_order_release);
}

bool TaskTimer::ReplaceFrameTask(int taskId, TaskCallback callback, int delay, int count) {
    PEFrameTask task{taskId, std::move(callback), frameCounter.load(std::memory_order_relaxed) + delay, delay,
                     count};
    const bool found = SwapIn(taskFrameLst, tmpFrameLst, lockFrame, task);
    runningReplaced = runningReplaced || (found && taskId == runningTid);
    return found;
}

void TaskTimer::Reset() {
    // The worker goes first, so that nothing ticks while the lists are cleared.
    StopServer();
    {
        std::lock_guard lock(lockTid);
        tid = 0;
        tidLst.clear();
    }
    recTidLst.clear();
    {
        // Deletions still pending are dropped too: ids start again at 1, and a stale request
        // would otherwise delete the new task that receives the same id.
        std::lock_guard lock(lockTime);
        tmpTimeLst.clear();
        tmpDelTimeLst.clear();
        hasTmpTime.store(false, std::memory_order_relaxed);
        hasDelTime.store(false, std::memory_order_relaxed);
    }
    taskTimeLst.clear();
    {
        std::lock_guard lock(lockFrame);
        tmpFrameLst.clear();
        tmpDelFrameLst.clear();
        hasTmpFrame.store(false, std::memory_order_relaxed);
        hasDelFrame.store(false, std::memory_order_relaxed);
    }
    taskFrameLst.clear();
    std::lock_guard lock(lockHook);
    hooks.log.reset();
}

void TaskTimer::RunTask(const Hooks& h, const TaskCallback& callback, int taskId) {
    try {
        if (h.handle) {
            (*h.handle)(callback, taskId);
        } else if (callback) {
            callback(taskId);
        }
    } catch (const std::exception& e) {
        if (h.log) {
            (*h.log)(e.what());
        }
    } catch (...) {
        if (h.log) {
            (*h.log)("unknown exception in task " + std::to_string(taskId));
        }
    }
}

bool TaskTimer::RunAndCheckReplaced(const Hooks& h, const TaskCallback& callback, int taskId) {
    runningTid = taskId;
    runningReplaced = false;
    RunTask(h, callback, taskId);
    runningTid = -1;
    return runningReplaced;
}

void TaskTimer::Update() {
    TickTimeTasks();
    TickFrameTasks();
    DeleteTimeTasks();
    DeleteFrameTasks();
    if (!recTidLst.empty()) {
        std::lock_guard lock(lockTid);
        for (const int id : recTidLst) {
            if (auto it = std::find(tidLst.begin(), tidLst.end(), id); it != tidLst.end()) {
                tidLst.erase(it);
            }
        }
        recTidLst.clear();
    }
}

void TaskTimer::TickTimeTasks() {
    if (hasTmpTime.load(std::memory_order_acquire)) {
        std::lock_guard lock(lockTime);
        taskTimeLst.insert(taskTimeLst.end(), std::make_move_iterator(tmpTimeLst.begin()),
                           std::make_move_iterator(tmpTimeLst.end()));
        tmpTimeLst.clear();
        hasTmpTime.store(false, std::memory_order_relaxed);
    }
    const double now = GetUTCMilliseconds();
    nowTime.store(now, std::memory_order_relaxed);

    Hooks h;
    bool hooksLoaded = false;
    for (size_t i = 0; i < taskTimeLst.size();) {
        if (now < taskTimeLst[i].destTime) {
            ++i;
            continue;
        }
        if (!hooksLoaded) {
            h = LoadHooks();
            hooksLoaded = true;
        }
        // A copy: the callback may replace its own task, which would free the one running.
        const TaskCallback callback = taskTimeLst[i].callback;
        if (RunAndCheckReplaced(h, callback, taskTimeLst[i].tid)) {
            ++i;
            continue;
        }
        if (i >= taskTimeLst.size()) {
            break; // the callback reset the scheduler
        }
        PETimeTask& task = taskTimeLst[i];
        if (task.count == 1) {
            recTidLst.push_back(task.tid);
            taskTimeLst.erase(taskTimeLst.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (task.count != 0) {
            --task.count;
        }
        // From the previous due time, not from now: a late task catches up one period a tick.
        task.destTime += task.delay;
        ++i;
    }
}

void TaskTimer::TickFrameTasks() {
    if (hasTmpFrame.load(std::memory_order_acquire)) {
        std::lock_guard lock(lockFrame);
        taskFrameLst.insert(taskFrameLst.end(), std::make_move_iterator(tmpFrameLst.begin()),
                            std::make_move_iterator(tmpFrameLst.end()));
        tmpFrameLst.clear();
        hasTmpFrame.store(false, std::memory_order_relaxed);
    }
    const int frame = frameCounter.fetch_add(1, std::memory_order_relaxed) + 1;

    Hooks h;
    bool hooksLoaded = false;
    for (size_t i = 0; i < taskFrameLst.size();) {
        if (frame < taskFrameLst[i].destFrame) {
            ++i;
            continue;
        }
        if (!hooksLoaded) {
            h = LoadHooks();
            hooksLoaded = true;
        }
        const TaskCallback callback = taskFrameLst[i].callback;
        if (RunAndCheckReplaced(h, callback, taskFrameLst[i].tid)) {
            ++i;
            continue;
        }
        if (i >= taskFrameLst.size()) {
            break;
        }
        PEFrameTask& task = taskFrameLst[i];
        if (task.count == 1) {
            recTidLst.push_back(task.tid);
            taskFrameLst.erase(taskFrameLst.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (task.count != 0) {
            --task.count;
        }
        task.destFrame += task.delay;
        ++i;
    }
}

void TaskTimer::DeleteTimeTasks() {
    if (!hasDelTime.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(lockTime);
    ApplyDeletions(tmpDelTimeLst, taskTimeLst, tmpTimeLst, recTidLst);
    hasDelTime.store(false, std::memory_order_relaxed);
    hasTmpTime.store(!tmpTimeLst.empty(), std::memory_order_relaxed);
}

void TaskTimer::DeleteFrameTasks() {
    if (!hasDelFrame.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(lockFrame);
    ApplyDeletions(tmpDelFrameLst, taskFrameLst, tmpFrameLst, recTidLst);
    hasDelFrame.store(false, std::memory_order_relaxed);
    hasTmpFrame.store(!tmpFrameLst.empty(), std::memory_order_relaxed);
}

void TaskTimer::StopServer() {
    if (!srvTimer) {
        return;
    }
    bool onWorker = false;
    {
        std::lock_guard lock(srvTimer->mutex);
        srvTimer->stop = true;
        onWorker = srvTimer->workerId == std::this_thread::get_id();
    }
    srvTimer->wake.notify_all();
    // A task running on the worker may reset the scheduler: the worker then ends after this
    // tick and is joined by the destructor.
    if (onWorker) {
        return;
    }
    if (srvTimer->worker.joinable()) {
        srvTimer->worker.join();
    }
    srvTimer.reset();
}

void TaskTimer::ServerLoop(SrvTimer& srv, int interval) {
    using Steady = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(interval);
    auto next = Steady::now() + period;
    std::unique_lock lock(srv.mutex);
    srv.workerId = std::this_thread::get_id();
    for (;;) {
        if (srv.wake.wait_until(lock, next, [&srv] { return srv.stop; })) {
            return;
        }
        lock.unlock();
        Update();
        lock.lock();
        // Beats missed by a slow tick are skipped rather than run back to back.
        next += period;
        if (const auto now = Steady::now(); next < now) {
            next = now + period;
        }
    }
}

} // namespace Zarn::Uti
