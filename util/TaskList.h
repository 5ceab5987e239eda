// Runs a list of actions one after another, with a wait before each, on pooled timers.
//
// The list is shared with the caller and consumed as it runs: when the last action has run the
// caller's list is empty, and an action added meanwhile runs in its turn. A run cannot be
// cancelled; one that finds the list empty stops.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ThirdPart::Utility {

using TaskAction = std::function<void()>;
using TaskActions = std::vector<TaskAction>;

class TaskList {
public:
    // The first action interval seconds after the call, each further one interval seconds after
    // the one before. ignoreTime: the real clock; else the game clock.
    static void ExecuteTaskLst(float interval, std::shared_ptr<TaskActions> actions, bool ignoreTime);
    // The wait before each action from intervalLst, aligned to the end: with n actions left the
    // wait is intervalLst[count - n] (intervalLst[0] while that index is negative). An empty
    // intervalLst schedules nothing.
    static void ExecuteTaskLst(std::vector<float> intervalLst, std::shared_ptr<TaskActions> actions,
                               bool ignoreTime);

private:
    static void Schedule(float wait, std::function<void()> step, size_t actionsLeft, bool ignoreTime);
    // Takes the first action off the list and runs it.
    static void RunFirst(TaskActions& actions);
    static void ExecuteShared(std::shared_ptr<const std::vector<float>> intervalLst,
                              std::shared_ptr<TaskActions> actions, bool ignoreTime);
};

} // namespace ThirdPart::Utility
