// FSM<TStateId, TOwner>: a finite-state machine whose states are objects keyed by an id (an
// enumeration, typically), and AbstractState, the base of those states.
//
// Rules:
// - AddState(id, state) registers a state; the machine owns it. An id is registered once.
// - StartState(id) makes a registered state current and runs its enter action (no exit action
//   runs; meant for starting a fresh machine). An unknown id does nothing.
// - ChangeState(id) does nothing when the machine has no current state (not started, or
//   cleared), when id is the current state or is not registered, or when the target's
//   condition is false. Otherwise: exit action of the current state, switch (the old id becomes
//   the previous one), enter action of the new state.
// - Update() runs the current state's per-frame action. Clear() forgets every state, the current
//   one and the previous id. Stop() forgets only the current state and the previous id: the
//   machine stands still as if cleared, and its states wait for the next StartState (a pooled
//   owner starts again without making its states anew).
// States may call ChangeState, Clear, AddState and StartState from inside their own actions:
// - a change requested from an enter or per-frame action runs at once (nested); the action
//   that asked goes on running afterwards and must not assume it is still current;
// - a change requested from an exit action is ignored (the machine is already leaving);
// - Clear from inside an action keeps the cleared states alive until the outermost action
//   returns, and a transition whose exit action cleared the machine stops there.
#pragma once

#include "framework/MisuseError.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Framework {

template <class TStateId, class TOwner> class FSM;

template <class TStateId, class TOwner> class AbstractState {
public:
    using Machine = FSM<TStateId, TOwner>;

    AbstractState(Machine& fsm, TOwner& owner) : fsm_(fsm), owner_(owner) {}
    virtual ~AbstractState() = default;
    AbstractState(const AbstractState&) = delete;
    AbstractState& operator=(const AbstractState&) = delete;

protected:
    friend Machine;

    // Whether ChangeState may enter this state.
    virtual bool OnCondition() { return true; }
    virtual void OnEnter() {}
    // Once per Update() while current.
    virtual void OnUpdate() {}
    virtual void OnExit() {}

    Machine& Fsm() const { return fsm_; }
    TOwner& Owner() const { return owner_; }

private:
    Machine& fsm_;
    TOwner& owner_;
};

template <class TStateId, class TOwner> class FSM {
    static_assert(std::copyable<TStateId> && std::equality_comparable<TStateId>,
                  "state ids are copied and compared (an enumeration, typically)");

public:
    using State = AbstractState<TStateId, TOwner>;

    FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // Throws MisuseError on a null state or an id already registered.
    void AddState(TStateId id, std::unique_ptr<State> state) {
        if (state == nullptr) {
            throw MisuseError("FSM::AddState: null state");
        }
        if (Find(id) != nullptr) {
            throw MisuseError("FSM::AddState: a state is already registered under this id");
        }
        states_.push_back(Entry{std::move(id), std::move(state)});
    }

    bool HasState(const TStateId& id) const { return Find(id) != nullptr; }

    void StartState(const TStateId& id) {
        State* state = Find(id);
        if (state == nullptr) {
            return;
        }
        ActionScope scope(*this);
        current_ = state;
        currentId_ = id;
        state->OnEnter();
    }

    void ChangeState(const TStateId& id) {
        if (current_ == nullptr || leaving_ || *currentId_ == id) {
            return;
        }
        State* next = Find(id);
        if (next == nullptr) {
            return;
        }
        ActionScope scope(*this);
        const std::uint64_t generation = generation_;
        if (!next->OnCondition() || generation != generation_ || current_ == nullptr) {
            return;
        }
        {
            LeavingScope leaving(*this);
            current_->OnExit();
        }
        if (generation != generation_) {
            return; // cleared by the exit action
        }
        previousId_ = currentId_;
        current_ = next;
        currentId_ = id;
        next->OnEnter();
    }

    void Update() {
        if (current_ == nullptr) {
            return;
        }
        ActionScope scope(*this);
        current_->OnUpdate();
    }

    void Clear() {
        for (Entry& entry : states_) {
            retired_.push_back(std::move(entry.state));
        }
        states_.clear();
        current_ = nullptr;
        currentId_.reset();
        previousId_.reset();
        ++generation_;
        if (running_ == 0) {
            retired_.clear();
        }
    }

    void Stop() {
        current_ = nullptr;
        currentId_.reset();
        previousId_.reset();
        ++generation_;
    }

    // Empty before the first StartState and after Clear or Stop.
    const std::optional<TStateId>& CurrentStateId() const { return currentId_; }
    // The state left by the latest ChangeState; empty if there was none.
    const std::optional<TStateId>& PreviousStateId() const { return previousId_; }
    State* CurrentState() const { return current_; }

private:
    struct Entry {
        TStateId id;
        std::unique_ptr<State> state;
    };

    // Counts the state actions on the stack; when the last returns, cleared states are freed.
    class ActionScope {
    public:
        explicit ActionScope(FSM& fsm) : fsm_(fsm) { ++fsm_.running_; }
        ~ActionScope() {
            if (--fsm_.running_ == 0) {
                fsm_.retired_.clear();
            }
        }
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;

    private:
        FSM& fsm_;
    };

    class LeavingScope {
    public:
        explicit LeavingScope(FSM& fsm) : fsm_(fsm) { fsm_.leaving_ = true; }
        ~LeavingScope() { fsm_.leaving_ = false; }
        LeavingScope(const LeavingScope&) = delete;
        LeavingScope& operator=(const LeavingScope&) = delete;

    private:
        FSM& fsm_;
    };

    State* Find(const TStateId& id) const {
        for (const Entry& entry : states_) {
            if (entry.id == id) {
                return entry.state.get();
            }
        }
        return nullptr;
    }

    std::vector<Entry> states_;
    std::vector<std::unique_ptr<State>> retired_; // cleared while an action was running
    State* current_ = nullptr;
    std::optional<TStateId> currentId_;
    std::optional<TStateId> previousId_;
    int running_ = 0;
    bool leaving_ = false;
    std::uint64_t generation_ = 0; // bumped by Clear
};

} // namespace Framework
