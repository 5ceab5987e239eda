/*
 * Works through a list of actions as a chain of timers: a timer's callback takes one action off
 * the front, runs it, and calls the scheduling function again for the rest. The callbacks hold the
 * shared list, which keeps it alive between steps.
 */
#include "util/TaskList.h"

#include "util/TimerManager.h"

#include <string>

namespace ThirdPart::Utility {

void TaskList::Schedule(float wait, std::function<void()> step, size_t actionsLeft, bool ignoreTime) {
    UniTimer* timer = TimerManager::CreateTimer("ThirdPart.Utility.TaskList_" + std::to_string(actionsLeft));
    // Without a timer the chain ends here, and the remaining actions stay in the list.
    if (timer != nullptr) {
        timer->StartTiming(wait, false, std::move(step), {}, ignoreTime);
    }
}

void TaskList::RunFirst(TaskActions& actions) {
    // Off the list before it runs: the action may add to the list, which would move it.
    TaskAction action = std::move(actions.front());
    actions.erase(actions.begin());
    if (action) {
        action();
    }
}

void TaskList::ExecuteTaskLst(float interval, std::shared_ptr<TaskActions> actions, bool ignoreTime) {
    if (!actions || actions->empty()) {
        return;
    }
    const size_t left = actions->size();
    Schedule(
        interval,
        [interval, actions, ignoreTime] {
            // The caller shares the list and may have emptied it during the wait.
            if (actions->empty()) {
                return;
            }
            RunFirst(*actions);
            // Called once the action has returned, so actions it added are counted and the next
            // wait starts from its end.
            ExecuteTaskLst(interval, actions, ignoreTime);
        },
        left, ignoreTime);
}

void TaskList::ExecuteTaskLst(std::vector<float> intervalLst, std::shared_ptr<TaskActions> actions,
                              bool ignoreTime) {
    // The waits move into one shared vector, so the steps pass a pointer on instead of copying
    // them.
    ExecuteShared(std::make_shared<const std::vector<float>>(std::move(intervalLst)), std::move(actions),
                  ignoreTime);
}

void TaskList::ExecuteShared(std::shared_ptr<const std::vector<float>> intervalLst,
                             std::shared_ptr<TaskActions> actions, bool ignoreTime) {
    if (!actions || actions->empty() || intervalLst->empty()) {
        return;
    }
    const size_t left = actions->size();
    const auto count = static_cast<std::ptrdiff_t>(intervalLst->size());
    // Signed, because with more actions than waits an unsigned difference would wrap. With 3
    // waits, 5 actions left give -2 and so index 0, 3 left give 0, and 1 left gives 2, the last
    // wait.
    const std::ptrdiff_t k = count - static_cast<std::ptrdiff_t>(left);
    const float wait = (*intervalLst)[static_cast<size_t>(k < 0 ? 0 : k)];
    Schedule(
        wait,
        [intervalLst, actions, ignoreTime] {
            if (actions->empty()) {
                return;
            }
            RunFirst(*actions);
            ExecuteShared(intervalLst, actions, ignoreTime);
        },
        left, ignoreTime);
}

} // namespace ThirdPart::Utility
