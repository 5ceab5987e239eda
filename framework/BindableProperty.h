// BindableProperty<T>: a value that tells its listeners when it changes.
//
// SetValue with a value equal to the current one (operator==) does nothing; a different value is
// stored and then every listener is called with it. Listeners receive the property's current
// value by reference: a listener that sets the property again (a clamp, say) starts a nested
// notification with the newer value, and the listeners after it in the outer round then also see
// the newer value, so every listener ends up with the value the property really holds.
// Listener lists follow the rules of Signal (framework/Signal.h); in particular a listener may
// unregister itself while it is being notified.
#pragma once

#include "framework/Signal.h"
#include "framework/UnRegister.h"

#include <concepts>
#include <functional>
#include <utility>

namespace Framework {

template <std::equality_comparable T> class BindableProperty {
public:
    using Listener = std::function<void(const T&)>;

    BindableProperty() = default;
    explicit BindableProperty(T initial) : value_(std::move(initial)) {}
    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    const T& Value() const { return value_; }
    operator const T&() const { return value_; }

    void SetValue(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        changed_.Invoke(value_);
    }

    // Stores without notifying (loading a saved value before anyone should react).
    void SetValueWithoutEvent(T value) { value_ = std::move(value); }

    UnRegisterHandle Register(Listener listener) { return changed_.Register(std::move(listener)); }

    template <class C, std::invocable<C*, const T&> M> UnRegisterHandle Register(C* object, M method) {
        return changed_.Register(object, method);
    }

    // Calls the listener at once with the current value, then registers it.
    UnRegisterHandle RegisterWithInitValue(Listener listener) {
        listener(value_);
        return changed_.Register(std::move(listener));
    }

    template <class C, std::invocable<C*, const T&> M>
    UnRegisterHandle RegisterWithInitValue(C* object, M method) {
        std::invoke(method, object, value_);
        return changed_.Register(object, method);
    }

    // Removes the latest listener registered with this same (object, method); false if none.
    template <class C, class M> bool UnRegister(C* object, M method) {
        return changed_.UnRegister(object, method);
    }

    std::size_t ListenerCount() const { return changed_.Count(); }

private:
    T value_{};
    Signal<const T&> changed_;
};

} // namespace Framework
