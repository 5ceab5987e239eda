// A task scheduler on the wall clock (milliseconds) and on ticks, with integer task ids that are
// reused. Other threads may add and delete tasks while one thread ticks it.
//
// Threads:
//   - AddTimeTask, AddFrameTask, DeleteTimeTask, DeleteFrameTask, SetLog, SetHandle and
//     GetMillisecondsTime are safe from any thread.
//   - Update, the Replace operations and Reset belong to the thread that ticks (the owner when
//     `interval` is 0; with a background interval, Reset may be called by the owner: it stops and
//     joins the worker before it clears anything).
//   - Task callbacks run on the ticking thread unless a handle passes them elsewhere.
//
// Time is read from Engine::Clock, so tests install a manual wall clock.
#pragma once

#include "engine/Clock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zarn::Uti {

// Called with the id of the task that is due.
using TaskCallback = std::function<void(int)>;
// Receives the scheduler's log lines.
using TaskLog = std::function<void(const std::string&)>;
// When set, due tasks are handed to it instead of being called; the callback may be empty.
using TaskHandle = std::function<void(const TaskCallback&, int)>;

enum class PETimeUnit : int { Millisecond = 0, Second = 1, Minute = 2, Hour = 3, Day = 4 };

struct PETimeTask {
    int tid = 0;
    TaskCallback callback;
    double destTime = 0.0; // due at, in ms since 1970-01-01 00:00:00 UTC
    double delay = 0.0;    // period in ms
    int count = 1;         // runs left; 0 runs until deleted
};

struct PEFrameTask {
    int tid = 0;
    TaskCallback callback;
    int destFrame = 0; // due at this tick number
    int delay = 0;     // period in ticks
    int count = 1;     // runs left; 0 runs until deleted
};

class TaskTimer {
public:
    // With `interval` > 0 a worker thread ticks every `interval` ms until Reset or destruction;
    // with 0 the owner calls Update.
    explicit TaskTimer(int interval = 0);
    ~TaskTimer();
    TaskTimer(const TaskTimer&) = delete;
    TaskTimer& operator=(const TaskTimer&) = delete;

    // Returns the new task id. The first run is `delay` after now, then every `delay`.
    int AddTimeTask(TaskCallback callback, double delay, PETimeUnit timeUnit = PETimeUnit::Millisecond,
                    int count = 1);
    // Takes effect at the next tick, after that tick's due tasks have run.
    void DeleteTimeTask(int tid);
    // Ticking thread only. False, and nothing added, when no task has that id.
    bool ReplaceTimeTask(int tid, TaskCallback callback, double delay,
                         PETimeUnit timeUnit = PETimeUnit::Millisecond, int count = 1);

    // A delay of 0 or 1 runs at the next tick.
    int AddFrameTask(TaskCallback callback, int delay, int count = 1);
    void DeleteFrameTask(int tid);
    // Ticking thread only. False, and nothing added, when no task has that id.
    bool ReplaceFrameTask(int tid, TaskCallback callback, int delay, int count = 1);

    void SetLog(TaskLog log);
    void SetHandle(TaskHandle handle);

    // Forgets every task and id (ids start again at 1), clears the log and stops the worker.
    // The tick count is kept.
    void Reset();

    // The last reading of the clock, in ms since 1970-01-01 00:00:00 UTC.
    double GetMillisecondsTime() const { return nowTime.load(std::memory_order_relaxed); }
    double GetUTCMilliseconds() const;
    // Two digits at least: 7 gives "07", 12 gives "12".
    static std::string GetTimeStr(int time);

    // Calendar of the injected wall clock's "now", in local time.
    int GetYear() const;
    int GetMonth() const;                // 1..12
    int GetDay() const;                  // 1..31
    int GetDayOfWeek() const;            // 0 = Sunday
    std::string GetLocalTimeStr() const; // "HH:mm:ss"

    // One tick: due time tasks, due frame tasks, pending deletions, freed ids.
    void Update();

private:
    friend struct TaskTimerTestAccess; // tests set the id counter to reach the wrap

    // The background tick: one worker, stopped through `stop` and joined, never detached.
    struct SrvTimer {
        std::thread worker;
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;          // under mutex
        std::thread::id workerId{}; // under mutex; set when the worker starts
    };
    struct Hooks {
        std::shared_ptr<const TaskLog> log;
        std::shared_ptr<const TaskHandle> handle;
    };

    // The tasks of one kind (time or frame): additions and deletions wait in the pending lists
    // under `lock` until the next tick takes them; the active list belongs to the ticking thread.
    template <class Task> struct Lane {
        std::mutex lock;
        std::vector<Task> pending;  // under lock
        std::vector<int> deletions; // under lock
        std::vector<Task> active;   // ticking thread
        // Set under the lock, read without it, so that a tick with nothing pending takes no lock.
        std::atomic<bool> hasPending{false};
        std::atomic<bool> hasDeletions{false};
    };

    int GetTid();
    void WriteLog(const std::string& text) const;
    Hooks LoadHooks() const;
    static void RunTask(const Hooks& hooks, const TaskCallback& callback, int tid);
    // Runs the task; true when its callback replaced it.
    bool RunAndCheckReplaced(const Hooks& hooks, const TaskCallback& callback, int tid);
    // The tick of both kinds: takes the pending tasks in, then runs every task due at `now` (ms
    // for time tasks, the tick number for frame tasks) and counts it down.
    template <class Task> void TakePending(Lane<Task>& lane);
    template <class Task> void RunDue(Lane<Task>& lane, double now);
    template <class Task> void Add(Lane<Task>& lane, Task task);
    template <class Task> void Delete(Lane<Task>& lane, int tid);
    template <class Task> bool Replace(Lane<Task>& lane, Task task);
    template <class Task> void ApplyDeletions(Lane<Task>& lane);
    template <class Task> static void Clear(Lane<Task>& lane);
    void StopServer();
    void ServerLoop(SrvTimer& srv, int interval);

    // The locks are per scheduler: each scheduler's lists are its own, so separate schedulers
    // never wait on one another. No lock is taken while another is held.
    mutable std::mutex lockTid; // tid, tidLst
    // The log and the handle may be set from any thread while a worker ticks; a tick reads them
    // only when it has something to run or to log.
    mutable std::mutex lockHook;

    Hooks hooks; // under lockHook

    const Engine::DateTime startDateTime{0};
    std::atomic<double> nowTime{0.0};

    int tid = 0;                // under lockTid
    std::vector<int> tidLst;    // under lockTid
    std::vector<int> recTidLst; // ticking thread: ids freed by this tick

    Lane<PETimeTask> timeTasks;
    Lane<PEFrameTask> frameTasks;
    // Written by the ticking thread, read by AddFrameTask on any thread.
    std::atomic<int> frameCounter{0};

    // The task whose callback is running (ticking thread). A task replaced from its own callback
    // is the new task from then on: it skips the count handling of the run that replaced it.
    int runningTid = -1;
    bool runningReplaced = false;

    std::unique_ptr<SrvTimer> srvTimer; // set by the constructor when an interval is given
};

} // namespace Zarn::Uti
