// State machine: start, change, update, clear, and states that change the machine from inside
// their own actions.
#include "framework/FSM.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives a state machine through a Fighter whose states append each action to a log, so a test can
// compare the exact order of exits, entries and updates. Each Recording action logs first, then
// calls the fighter's hook, then writes to its own counter, which lets a test change or clear the
// machine while an action is still running. The fixture registers five of the six steps, starts in
// Enter and empties the log, so expected logs begin with the test's own calls. Out stays
// unregistered there and serves as the unknown id.
enum class Step { Enter, Search, Idle, Attack, Hit, Out };

// The expected logs spell these strings out, so changing one breaks the comparisons.
const char* Name(Step s) {
    switch (s) {
    case Step::Enter:
        return "Enter";
    case Step::Search:
        return "Search";
    case Step::Idle:
        return "Idle";
    case Step::Attack:
        return "Attack";
    case Step::Hit:
        return "Hit";
    case Step::Out:
        return "Out";
    }
    // Reached only for a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return "?";
}

struct Fighter;
using Machine = Framework::FSM<Step, Fighter>;

// The states refer back to this object and its machine, so a Fighter has to stay at one address
// once states are added.
struct Fighter {
    Machine fsm;
    std::vector<std::string> log;
    bool inReach = false;
    bool allowHit = true;
    // Hooks a test sets to make a state act on the machine from inside an action.
    std::function<void(Step)> onEnter;
    std::function<void(Step)> onUpdate;
    std::function<void(Step)> onExit;
};

class Recording : public Framework::AbstractState<Step, Fighter> {
public:
    Recording(Machine& fsm, Fighter& owner, Step id) : AbstractState(fsm, owner), id_(id) {}

protected:
    // Only Hit can be refused, and only while allowHit is false; the other steps accept every
    // entry.
    bool OnCondition() override { return id_ != Step::Hit || Owner().allowHit; }
    void OnEnter() override {
        // Logged before the hook runs, so whatever a nested change logs comes after this entry.
        Owner().log.push_back(std::string("enter ") + Name(id_));
        // Calling an empty std::function throws, so a hook the test left unset is skipped.
        if (Owner().onEnter) {
            Owner().onEnter(id_);
        }
        // Still writes to itself after any change the hook made.
        ++entered_;
    }
    void OnUpdate() override {
        Owner().log.push_back(std::string("update ") + Name(id_));
        if (Owner().onUpdate) {
            Owner().onUpdate(id_);
        }
        ++updated_;
    }
    void OnExit() override {
        Owner().log.push_back(std::string("exit ") + Name(id_));
        if (Owner().onExit) {
            Owner().onExit(id_);
        }
        // If the hook cleared the machine, this write happens after Clear has returned, so the
        // state object must still exist here.
        ++exited_;
    }

private:
    Step id_;
    int entered_ = 0;
    int updated_ = 0;
    int exited_ = 0;
};

class FSMTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    // Registers Enter, Search, Idle, Attack and Hit (not Out) and starts in Enter.
    void Build() {
        for (Step s : {Step::Enter, Step::Search, Step::Idle, Step::Attack, Step::Hit}) {
            // AddState throws for an id that is already registered, so Build needs an empty
            // machine; a test that builds again has to call Clear first.
            f.fsm.AddState(s, std::make_unique<Recording>(f.fsm, f, s));
        }
        f.fsm.StartState(Step::Enter);
        // Drops the "enter Enter" entry that StartState has just produced.
        f.log.clear();
    }
    Fighter f;
};

TEST_F(FSMTest, StartStateEntersAndUpdateRunsTheCurrentState) {
    Fighter fresh;
    fresh.fsm.AddState(Step::Idle, std::make_unique<Recording>(fresh.fsm, fresh, Step::Idle));
    EXPECT_EQ(fresh.fsm.CurrentStateId(), std::nullopt);
    fresh.fsm.Update();              // nothing current yet
    fresh.fsm.StartState(Step::Out); // unknown
    EXPECT_EQ(fresh.fsm.CurrentStateId(), std::nullopt);
    fresh.fsm.StartState(Step::Idle);
    fresh.fsm.Update();
    fresh.fsm.Update();
    EXPECT_EQ(fresh.log, (std::vector<std::string>{"enter Idle", "update Idle", "update Idle"}));
    EXPECT_EQ(fresh.fsm.CurrentStateId(), Step::Idle);
    // A start is not a change: nothing was left, so there is no previous state.
    EXPECT_EQ(fresh.fsm.PreviousStateId(), std::nullopt);
}

TEST_F(FSMTest, ChangeStateExitsSwitchesAndEnters) {
    f.fsm.ChangeState(Step::Idle);
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit Enter", "enter Idle"}));
    EXPECT_EQ(f.fsm.CurrentStateId(), Step::Idle);
    EXPECT_EQ(f.fsm.PreviousStateId(), Step::Enter);
}

TEST_F(FSMTest, ChangeStateIgnoresCurrentUnknownBlockedAndClearedMachines) {
    struct Case {
        const char* what;
        std::function<void(Fighter&)> prepare;
        Step target;
    };
    const std::vector<Case> cases = {
        {"current", [](Fighter&) {}, Step::Enter},
        {"unknown", [](Fighter&) {}, Step::Out},
        {"condition false", [](Fighter& x) { x.allowHit = false; }, Step::Hit},
        {"cleared", [](Fighter& x) { x.fsm.Clear(); }, Step::Idle},
        {"stopped", [](Fighter& x) { x.fsm.Stop(); }, Step::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before: Clear makes room for Build to register the same ids, and
        // allowHit may still be false from the blocked case.
        f.fsm.Clear();
        f.allowHit = true;
        Build();
        c.prepare(f);
        // Enter for the first three cases and empty for the cleared and stopped ones, so one
        // comparison covers both kinds.
        const auto before = f.fsm.CurrentStateId();
        f.fsm.ChangeState(c.target);
        EXPECT_TRUE(f.log.empty());
        EXPECT_EQ(f.fsm.CurrentStateId(), before);
    }
}

TEST_F(FSMTest, AHitWhileInHitDoesNotRestartIt) {
    f.fsm.ChangeState(Step::Hit);
    f.fsm.ChangeState(Step::Hit);
    // A restart would have added "exit Hit" and a second "enter Hit".
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit Enter", "enter Hit"}));
}

TEST_F(FSMTest, ClearForgetsEverythingAndTheMachineCanBeBuiltAgain) {
    f.fsm.ChangeState(Step::Idle);
    f.fsm.Clear();
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);
    EXPECT_EQ(f.fsm.PreviousStateId(), std::nullopt);
    EXPECT_FALSE(f.fsm.HasState(Step::Idle));
    f.fsm.Update();
    // Idle was registered before Clear, so this start fails only because the states themselves are
    // gone.
    f.fsm.StartState(Step::Idle);
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);

    // The id is free again after Clear, so this does not throw as a duplicate.
    f.fsm.AddState(Step::Idle, std::make_unique<Recording>(f.fsm, f, Step::Idle));
    f.fsm.StartState(Step::Idle);
    EXPECT_EQ(f.fsm.CurrentStateId(), Step::Idle);
}

TEST_F(FSMTest, StopStandsStillWithoutExitAndKeepsTheStatesForTheNextStart) {
    f.fsm.ChangeState(Step::Idle);
    f.log.clear();
    f.fsm.Stop();
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);
    EXPECT_EQ(f.fsm.PreviousStateId(), std::nullopt);
    f.fsm.Update();
    f.fsm.ChangeState(Step::Attack);
    EXPECT_TRUE(f.log.empty()); // no exit of Idle, no update, no change
    EXPECT_TRUE(f.fsm.HasState(Step::Idle));
    // No AddState is needed after Stop, and the log below opens with "enter Enter", with no late
    // exit of Idle.
    f.fsm.StartState(Step::Enter);
    f.fsm.ChangeState(Step::Attack);
    EXPECT_EQ(f.log, (std::vector<std::string>{"enter Enter", "exit Enter", "enter Attack"}));
}

TEST_F(FSMTest, AStateMayChangeStateFromItsEnterAction) {
    // A ranged searcher that finds its target attacks at once.
    f.onEnter = [this](Step s) {
        if (s == Step::Search) {
            f.fsm.ChangeState(Step::Attack);
        }
    };
    // The change to Attack runs inside Search's enter action, before this call returns. Search
    // must already be current by then, or "exit Search" would be missing, and the outer change
    // must not overwrite the result when it resumes: previous ends as Search, not Enter.
    f.fsm.ChangeState(Step::Search);
    const std::vector<std::string> expected = {"exit Enter", "enter Search", "exit Search", "enter Attack"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.fsm.CurrentStateId(), Step::Attack);
    EXPECT_EQ(f.fsm.PreviousStateId(), Step::Search);
}

TEST_F(FSMTest, AStateMayChangeStateFromItsUpdateAction) {
    f.fsm.ChangeState(Step::Search);
    f.log.clear();
    f.onUpdate = [this](Step s) {
        if (s == Step::Search && f.inReach) {
            f.fsm.ChangeState(Step::Attack);
        }
    };
    // Out of reach, so the first update only logs. The second logs and then changes to Attack,
    // which is entered but not updated within that same call; its first update comes from the
    // third.
    f.fsm.Update();
    f.inReach = true;
    f.fsm.Update();
    f.fsm.Update();
    const std::vector<std::string> expected = {"update Search", "update Search", "exit Search",
                                               "enter Attack", "update Attack"};
    EXPECT_EQ(f.log, expected);
}

TEST_F(FSMTest, AChangeRequestedFromAnExitActionIsIgnored) {
    // Hit is registered and its condition holds, so the request is refused only because a
    // transition is already under way.
    f.onExit = [this](Step) { f.fsm.ChangeState(Step::Hit); };
    f.fsm.ChangeState(Step::Idle);
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit Enter", "enter Idle"}));
    EXPECT_EQ(f.fsm.CurrentStateId(), Step::Idle);
}

TEST_F(FSMTest, ClearFromInsideAnActionKeepsTheRunningStateAlive) {
    // The running state writes to its own fields after Clear returns; the sanitizer build checks it.
    f.onUpdate = [this](Step) { f.fsm.Clear(); };
    f.fsm.Update();
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);
    EXPECT_FALSE(f.fsm.HasState(Step::Enter));
    // Removes the "update Enter" entry so that the empty log below proves no further action ran.
    f.log.clear();
    f.fsm.Update();
    f.fsm.ChangeState(Step::Idle);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(FSMTest, ATransitionWhoseExitClearsTheMachineStops) {
    f.onExit = [this](Step) { f.fsm.Clear(); };
    // Idle is a valid target when the change begins, but the exit action removes it, so the
    // machine must not go on to enter it.
    f.fsm.ChangeState(Step::Idle);
    EXPECT_EQ(f.log, (std::vector<std::string>{"exit Enter"}));
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);
}

TEST_F(FSMTest, ClearFromAnEnterActionReachedThroughANestedChange) {
    f.onEnter = [this](Step s) {
        if (s == Step::Search) {
            f.fsm.ChangeState(Step::Attack);
        } else if (s == Step::Attack) {
            f.fsm.Clear();
        }
    };
    // Clear is called two enter actions deep: Attack's runs inside Search's. Both states still
    // increment their counters as the calls unwind, so both must outlive the outermost change.
    f.fsm.ChangeState(Step::Search);
    const std::vector<std::string> expected = {"exit Enter", "enter Search", "exit Search", "enter Attack"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.fsm.CurrentStateId(), std::nullopt);
}

TEST_F(FSMTest, AddStateRejectsASecondStateForAnIdAndNullStates) {
    // The fixture has already registered Idle.
    EXPECT_THROW(f.fsm.AddState(Step::Idle, std::make_unique<Recording>(f.fsm, f, Step::Idle)),
                 Framework::MisuseError);
    EXPECT_THROW(f.fsm.AddState(Step::Out, nullptr), Framework::MisuseError);
    // The rejected null must not leave an entry behind for its id.
    EXPECT_FALSE(f.fsm.HasState(Step::Out));
}

} // namespace
