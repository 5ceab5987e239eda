/*
 * Schedules callbacks by wall-clock time and by tick number, through the same templated code for
 * both kinds. Additions and deletions wait in a lane's locked lists; Update, called by the owner
 * or by the worker thread, takes the additions in, runs what is due, and applies the deletions.
 * Ids of finished and deleted tasks are collected during the tick and become free at its end. The
 * active lists are touched without a lock, so they rely on a single ticking thread.
 */
#include "util/TaskTimer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>

namespace Zarn::Uti {
namespace {

constexpr int kLastTid = 2147483646; // 2147483647 is never handed out

// Delay in ms by unit.
double ToMs(double delay, PETimeUnit unit, bool& known) {
    // An unknown unit leaves the delay as it is and clears the flag; the callers log that and
    // carry on, so the number then counts as milliseconds. As an example of a known unit, 1.5
    // minutes gives 90000.
    known = true;
    switch (unit) {
    case PETimeUnit::Millisecond:
        return delay;
    case PETimeUnit::Second:
        return delay * 1000.0;
    case PETimeUnit::Minute:
        return delay * 60000.0;
    case PETimeUnit::Hour:
        return delay * 3600000.0;
    case PETimeUnit::Day:
        return delay * 86400000.0;
    }
    known = false;
    return delay;
}

// When a task is due and how it moves on to its next run: the two kinds differ only here.
double DueAt(const PETimeTask& task) {
    return task.destTime;
}
double DueAt(const PEFrameTask& task) {
    return task.destFrame;
}
// From the previous due time, not from now: a late task catches up one period a tick.
void Advance(PETimeTask& task) {
    // With a period of 100, a task due at 1000 that first runs at 1350 is next due at 1100, so it
    // runs again on the following ticks until it has caught up.
    task.destTime += task.delay;
}
void Advance(PEFrameTask& task) {
    // A delay of 0 leaves the due tick unchanged, so a repeating task then runs on every tick.
    task.destFrame += task.delay;
}

template <class Task> typename std::vector<Task>::iterator FindTid(std::vector<Task>& list, int tid) {
    return std::find_if(list.begin(), list.end(), [tid](const Task& t) { return t.tid == tid; });
}

} // namespace

TaskTimer::TaskTimer(int interval) {
    if (interval > 0) {
        srvTimer = std::make_unique<SrvTimer>();
        // The thread starts after all members have been initialized, since Update uses them from
        // the worker. It gets the SrvTimer as a plain pointer, which stays valid because
        // StopServer joins before it frees the object.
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
    // One reading serves all three fields, so they cannot straddle a change of minute or hour.
    const Engine::DateTime now = Engine::Clock::Now();
    return GetTimeStr(now.Hour()) + ":" + GetTimeStr(now.Minute()) + ":" + GetTimeStr(now.Second());
}

// Counts up from the last id and skips those still in use. The first id is 1; 0 is handed out only
// after the counter has wrapped past kLastTid.
int TaskTimer::GetTid() {
    std::lock_guard lock(lockTid);
    do {
        tid = tid == kLastTid ? 0 : tid + 1;
    } while (std::find(tidLst.begin(), tidLst.end(), tid) != tidLst.end());
    tidLst.push_back(tid);
    return tid;
}

void TaskTimer::SetLog(TaskLog log) {
    // An empty function is stored as a null pointer, so users need to test only the pointer.
    auto shared = log ? std::make_shared<const TaskLog>(std::move(log)) : nullptr;
    std::lock_guard lock(lockHook);
    hooks.log = std::move(shared);
}

void TaskTimer::SetHandle(TaskHandle handle) {
    auto shared = handle ? std::make_shared<const TaskHandle>(std::move(handle)) : nullptr;
    std::lock_guard lock(lockHook);
    hooks.handle = std::move(shared);
}

// Returns a copy whose shared pointers keep the functions alive after the lock is released. A log
// or handle can therefore call SetLog or SetHandle without deadlock, even while it is being
// replaced.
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

template <class Task> void TaskTimer::Add(Lane<Task>& lane, Task task) {
    std::lock_guard lock(lane.lock);
    lane.pending.push_back(std::move(task));
    // Set after the push and under the same lock, so TakePending cannot clear the flag while
    // leaving this task behind.
    lane.hasPending.store(true, std::memory_order_release);
}

template <class Task> void TaskTimer::Delete(Lane<Task>& lane, int taskId) {
    std::lock_guard lock(lane.lock);
    // The id is not checked here; ApplyDeletions ignores one that matches no task.
    lane.deletions.push_back(taskId);
    lane.hasDeletions.store(true, std::memory_order_release);
}

// Swaps the task of the same id for `task`, in the active list first, then in the pending one.
template <class Task> bool TaskTimer::Replace(Lane<Task>& lane, Task task) {
    // Read before the task is moved from.
    const int taskId = task.tid;
    bool found = false;
    if (auto it = FindTid(lane.active, taskId); it != lane.active.end()) {
        *it = std::move(task);
        found = true;
    } else {
        std::lock_guard lock(lane.lock);
        if (auto jt = FindTid(lane.pending, taskId); jt != lane.pending.end()) {
            *jt = std::move(task);
            found = true;
        }
    }
    // Kept once set, so a callback that replaces its own task and then another one still counts as
    // replaced.
    runningReplaced = runningReplaced || (found && taskId == runningTid);
    return found;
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
    // With a delay of 2 seconds and a count of 3, added at 10000, the task falls due at 12000,
    // 14000 and 16000 and is then removed.
    Add(timeTasks, PETimeTask{id, std::move(callback), now + ms, ms, count});
    return id;
}

void TaskTimer::DeleteTimeTask(int taskId) {
    Delete(timeTasks, taskId);
}

bool TaskTimer::ReplaceTimeTask(int taskId, TaskCallback callback, double delay, PETimeUnit timeUnit,
                                int count) {
    bool known = true;
    const double ms = ToMs(delay, timeUnit, known);
    if (!known) {
        WriteLog("Replace Task TimeUnit Type Error...");
    }
    const double now = GetUTCMilliseconds();
    nowTime.store(now, std::memory_order_relaxed);
    return Replace(timeTasks, PETimeTask{taskId, std::move(callback), now + ms, ms, count});
}

int TaskTimer::AddFrameTask(TaskCallback callback, int delay, int count) {
    const int id = GetTid();
    // Added at tick 10 with a delay of 3, the task is due at tick 13, the third Update from then.
    Add(frameTasks, PEFrameTask{id, std::move(callback), frameCounter.load(std::memory_order_relaxed) + delay,
                                delay, count});
    return id;
}

void TaskTimer::DeleteFrameTask(int taskId) {
    Delete(frameTasks, taskId);
}

bool TaskTimer::ReplaceFrameTask(int taskId, TaskCallback callback, int delay, int count) {
    return Replace(frameTasks,
                   PEFrameTask{taskId, std::move(callback),
                               frameCounter.load(std::memory_order_relaxed) + delay, delay, count});
}

template <class Task> void TaskTimer::Clear(Lane<Task>& lane) {
    {
        // Deletions still pending are dropped too: ids start again at 1, and a stale request
        // would otherwise delete the new task that receives the same id.
        std::lock_guard lock(lane.lock);
        lane.pending.clear();
        lane.deletions.clear();
        lane.hasPending.store(false, std::memory_order_relaxed);
        lane.hasDeletions.store(false, std::memory_order_relaxed);
    }
    // No lock covers the active list: Reset has to be on the ticking thread or have joined the
    // worker first.
    lane.active.clear();
}

void TaskTimer::Reset() {
    // The worker goes first, so that nothing ticks while the lists are cleared.
    StopServer();
    {
        std::lock_guard lock(lockTid);
        tid = 0;
        tidLst.clear();
    }
    // Reset can be called from a task in mid-tick. Ids already collected would otherwise be
    // released at the end of that tick, though new tasks may hold them by then.
    recTidLst.clear();
    Clear(timeTasks);
    Clear(frameTasks);
    std::lock_guard lock(lockHook);
    // Only the log is dropped; the handle stays in place.
    hooks.log.reset();
}

void TaskTimer::RunTask(const Hooks& h, const TaskCallback& callback, int taskId) {
    // An exception stops here, so it ends neither the tick nor the worker thread. The failed run
    // still counts as a run.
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
    // No task has the id -1, so a Replace made outside a callback never sets runningReplaced.
    runningTid = -1;
    return runningReplaced;
}

// The order matters. Frame tasks are taken in and the counter raised after the time tasks have
// run, so a frame task that a time callback adds with delay 1 runs in this same tick, whereas a
// time task added by a frame callback waits for the next. Ids are released last, so a deletion
// applied in this tick cannot hit a new task that was given the id of one just finished.
void TaskTimer::Update() {
    TakePending(timeTasks);
    const double now = GetUTCMilliseconds();
    nowTime.store(now, std::memory_order_relaxed);
    RunDue(timeTasks, now);
    TakePending(frameTasks);
    const int frame = frameCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    RunDue(frameTasks, frame);
    ApplyDeletions(timeTasks);
    ApplyDeletions(frameTasks);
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

template <class Task> void TaskTimer::TakePending(Lane<Task>& lane) {
    if (lane.hasPending.load(std::memory_order_acquire)) {
        std::lock_guard lock(lane.lock);
        lane.active.insert(lane.active.end(), std::make_move_iterator(lane.pending.begin()),
                           std::make_move_iterator(lane.pending.end()));
        lane.pending.clear();
        // Cleared under the lock that Add takes, so a task added right afterwards sets it again.
        lane.hasPending.store(false, std::memory_order_relaxed);
    }
}

// Runs each due task at most once per call. Callbacks add to the pending list, so the active list
// does not grow during the loop.
template <class Task> void TaskTimer::RunDue(Lane<Task>& lane, double now) {
    std::vector<Task>& tasks = lane.active;
    Hooks h;
    bool hooksLoaded = false;
    for (size_t i = 0; i < tasks.size();) {
        if (now < DueAt(tasks[i])) {
            ++i;
            continue;
        }
        // Loaded on the first due task, so an idle tick takes no hook lock. A hook changed by a
        // callback is not used for the rest of this loop.
        if (!hooksLoaded) {
            h = LoadHooks();
            hooksLoaded = true;
        }
        // A copy: the callback may replace its own task, which would free the one running.
        const TaskCallback callback = tasks[i].callback;
        // The replacement brings its own due time and count, so neither is advanced here.
        if (RunAndCheckReplaced(h, callback, tasks[i].tid)) {
            ++i;
            continue;
        }
        if (i >= tasks.size()) {
            break; // the callback reset the scheduler
        }
        Task& task = tasks[i];
        // This was the last run. The id is noted before the erase destroys the task, and i stays
        // put because the next task moves into its place.
        if (task.count == 1) {
            recTidLst.push_back(task.tid);
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A count of 0 is left alone and so repeats until deleted, while 3 goes to 2, then 1, and
        // ends after the third run.
        if (task.count != 0) {
            --task.count;
        }
        Advance(task);
        ++i;
    }
}

// Removes the first task with each pending id from the active list, else from the pending one.
template <class Task> void TaskTimer::ApplyDeletions(Lane<Task>& lane) {
    if (!lane.hasDeletions.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(lane.lock);
    for (const int id : lane.deletions) {
        // An id found in neither list, such as that of a task that has just finished, is skipped
        // and so is not collected twice. The pending list is searched for tasks added and deleted
        // within one tick.
        if (auto it = FindTid(lane.active, id); it != lane.active.end()) {
            lane.active.erase(it);
            recTidLst.push_back(id);
        } else if (auto jt = FindTid(lane.pending, id); jt != lane.pending.end()) {
            lane.pending.erase(jt);
            recTidLst.push_back(id);
        }
    }
    lane.deletions.clear();
    lane.hasDeletions.store(false, std::memory_order_relaxed);
    // The deletions may have emptied the pending list, so the flag is worked out afresh.
    lane.hasPending.store(!lane.pending.empty(), std::memory_order_relaxed);
}

void TaskTimer::StopServer() {
    if (!srvTimer) {
        return;
    }
    bool onWorker = false;
    {
        std::lock_guard lock(srvTimer->mutex);
        // Set under the mutex, so the worker cannot miss it between testing the flag and going to
        // sleep.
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
    // Freed only after the join, as the loop uses this object to its end. Later calls then return
    // at once.
    srvTimer.reset();
}

// Beats follow the steady clock, so a change of the wall clock shifts when tasks are due but not
// how often the worker ticks.
void TaskTimer::ServerLoop(SrvTimer& srv, int interval) {
    using Steady = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(interval);
    auto next = Steady::now() + period;
    std::unique_lock lock(srv.mutex);
    srv.workerId = std::this_thread::get_id();
    for (;;) {
        // True only when stop is set, which is also tested before waiting; reaching the beat gives
        // false and leads to a tick.
        if (srv.wake.wait_until(lock, next, [&srv] { return srv.stop; })) {
            return;
        }
        // Released during the tick, because a callback that calls Reset locks this mutex in
        // StopServer.
        lock.unlock();
        Update();
        lock.lock();
        // Beats missed by a slow tick are skipped rather than run back to back.
        next += period;
        // With an interval of 100 and a beat at 1000, a tick ending at 1050 keeps the next beat at
        // 1100, while one ending at 1250 moves it to 1350.
        if (const auto now = Steady::now(); next < now) {
            next = now + period;
        }
    }
}

} // namespace Zarn::Uti
