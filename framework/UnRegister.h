// Handles that undo a registration (an event handler, a value listener).
//
// A handle stays valid however long it lives: once its registration is gone (already undone, or
// the event bus or value it belongs to destroyed) UnRegister() does nothing. Dropping a handle
// does not undo anything; tie it to an object or collect it in an UnRegisterList for that.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Framework {

namespace detail {

// What a handle points back to: a list of handlers that can drop one of them by id.
class SlotOwner {
public:
    virtual ~SlotOwner() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

} // namespace detail

// Scene objects that can tell when they are destroyed or stop being active. Each listener is
// called once and then dropped (the engine's GameObject provides both).
template <class S>
concept DestroyNotifier = requires(S& scope, std::function<void()> listener) {
    scope.AddDestroyListener(std::move(listener));
};
template <class S>
concept DisableNotifier = requires(S& scope, std::function<void()> listener) {
    scope.AddDisableListener(std::move(listener));
};

class IUnRegister {
public:
    virtual ~IUnRegister() = default;
    virtual void UnRegister() = 0;
};

class UnRegisterList;

class UnRegisterHandle final : public IUnRegister {
public:
    // An empty handle: UnRegister() does nothing.
    UnRegisterHandle() = default;
    UnRegisterHandle(std::weak_ptr<detail::SlotOwner> owner, std::uint64_t id);

    // Removes the registration if it still exists. Safe to call more than once and from inside a
    // delivery (the handler is then not called again, not even later in the same delivery).
    void UnRegister() override;

    // Removes the registration when the scope is destroyed. Returns this handle for chaining.
    template <DestroyNotifier S> UnRegisterHandle UnRegisterWhenGameObjectDestroyed(S& scope) const {
        scope.AddDestroyListener([handle = *this]() mutable { handle.UnRegister(); });
        return *this;
    }

    // Removes the registration when the scope stops being active (the "while active" pattern:
    // register again on the next activation).
    template <DisableNotifier S> UnRegisterHandle UnRegisterWhenDisabled(S& scope) const {
        scope.AddDisableListener([handle = *this]() mutable { handle.UnRegister(); });
        return *this;
    }

    UnRegisterHandle AddToUnRegisterList(UnRegisterList& list) const;

private:
    std::weak_ptr<detail::SlotOwner> owner_;
    std::uint64_t id_ = 0;
};

// Collects handles and undoes them all at once; also when the list itself is destroyed, so a
// list kept as a member removes its owner's handlers before the owner is gone.
class UnRegisterList {
public:
    UnRegisterList() = default;
    ~UnRegisterList();
    UnRegisterList(const UnRegisterList&) = delete;
    UnRegisterList& operator=(const UnRegisterList&) = delete;

    void Add(UnRegisterHandle handle);
    void UnRegisterAll();
    std::size_t Size() const { return handles_.size(); }

private:
    std::vector<UnRegisterHandle> handles_;
};

} // namespace Framework
