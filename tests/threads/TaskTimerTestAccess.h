// Test-only view into a TaskTimer: sets the id counter (to reach the wrap without two billion
// additions) and reads what the scheduler holds.
#pragma once

#include "util/TaskTimer.h"

#include <algorithm>
#include <mutex>

namespace Zarn::Uti {

struct TaskTimerTestAccess {
    static void SetLastTid(TaskTimer& t, int value) {
        std::lock_guard lock(t.lockTid);
        t.tid = value;
    }
    static bool IdInUse(TaskTimer& t, int id) {
        std::lock_guard lock(t.lockTid);
        return std::find(t.tidLst.begin(), t.tidLst.end(), id) != t.tidLst.end();
    }
    static size_t IdsInUse(TaskTimer& t) {
        std::lock_guard lock(t.lockTid);
        return t.tidLst.size();
    }
    // Ticking thread only.
    static size_t ActiveTimeTasks(const TaskTimer& t) { return t.timeTasks.active.size(); }
    static size_t ActiveFrameTasks(const TaskTimer& t) { return t.frameTasks.active.size(); }
    static bool HasWorker(const TaskTimer& t) { return t.srvTimer != nullptr; }
};

} // namespace Zarn::Uti
