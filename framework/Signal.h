// Signal<Args...>: a list of handlers called in registration order. The one signal type of the
// code base: the building block of the event bus (one signal per event type) and of
// BindableProperty, and usable on its own (the game's global broadcasts, a component's own
// notifications).
//
// Delivery rules (they hold for nested deliveries too):
// - a handler removed during a delivery is not called afterwards, not even later in that delivery;
// - a handler added during a delivery is not called by that delivery, only by later ones
//   (including deliveries nested inside it);
// - a handler may invoke the same signal again; the inner delivery completes before the outer
//   one continues.
// Removal during a delivery only marks the slot; slots are compacted when the outermost delivery
// ends, so handlers never move or die while one of them runs and a delivery allocates nothing.
// A signal must outlive its own delivery (do not destroy it from inside one of its handlers).
#pragma once

#include "framework/UnRegister.h"

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Framework {

namespace detail {

// The identity of a handler registered as (object, member function): two keys are equal when
// both the object and the member function are the same, which is what removal by pair needs.
class MethodKey {
public:
    MethodKey() = default;

    template <class C, class M> static MethodKey Of(const C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "pass &Class::Method");
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
        MethodKey key;
        key.object_ = object;
        key.same_ = &SameMethod<M>;
        std::memcpy(key.method_, &method, sizeof(M));
        return key;
    }

    bool IsSet() const { return same_ != nullptr; }
    bool operator==(const MethodKey& other) const {
        return same_ != nullptr && same_ == other.same_ && object_ == other.object_ &&
               same_(method_, other.method_);
    }

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    // One instance per member-function-pointer type, so its address also tells the types apart.
    template <class M> static bool SameMethod(const unsigned char* a, const unsigned char* b) {
        M ma;
        M mb;
        std::memcpy(&ma, a, sizeof(M));
        std::memcpy(&mb, b, sizeof(M));
        return ma == mb;
    }

    const void* object_ = nullptr;
    bool (*same_)(const unsigned char*, const unsigned char*) = nullptr;
    unsigned char method_[kMethodBytes] = {};
};

template <class... Args> class SignalSlots final : public SlotOwner {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler handler, MethodKey key) {
        assert(handler && "registering an empty handler");
        const std::uint64_t id = nextId_++;
        slots_.push_back(Slot{id, std::move(handler), key, true});
        ++live_;
        return id;
    }

    void Remove(std::uint64_t id) override {
        // Ids grow with every Add and compaction keeps the order, so the slots are sorted by id.
        auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                                   [](const Slot& slot, std::uint64_t value) { return slot.id < value; });
        if (it != slots_.end() && it->id == id && it->live) {
            Kill(it);
        }
    }

    // Removes the most recently added live handler with this key, like removing a delegate.
    bool RemoveByKey(const MethodKey& key) {
        for (auto it = slots_.end(); it != slots_.begin();) {
            --it;
            if (it->live && it->key == key) {
                Kill(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        if (delivering_ == 0) {
            slots_.clear();
        } else {
            for (Slot& slot : slots_) {
                slot.live = false;
            }
            compact_ = !slots_.empty();
        }
        live_ = 0;
    }

    void Invoke(Args... args) {
        const std::size_t count = slots_.size();
        DeliveryScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = slots_[i];
            if (slot.live) {
                slot.handler(args...);
            }
        }
    }

    std::size_t Count() const { return live_; }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        MethodKey key;
        bool live;
    };
    using Iterator = typename std::deque<Slot>::iterator;

    class DeliveryScope {
    public:
        explicit DeliveryScope(SignalSlots& slots) : slots_(slots) { ++slots_.delivering_; }
        ~DeliveryScope() {
            if (--slots_.delivering_ == 0 && slots_.compact_) {
                slots_.compact_ = false;
                std::erase_if(slots_.slots_, [](const Slot& slot) { return !slot.live; });
            }
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        SignalSlots& slots_;
    };

    void Kill(Iterator it) {
        --live_;
        if (delivering_ == 0) {
            slots_.erase(it);
        } else {
            it->live = false;
            compact_ = true;
        }
    }

    // A deque: adding during a delivery never moves the handler that is running.
    std::deque<Slot> slots_;
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    int delivering_ = 0; // nesting depth of Invoke
    bool compact_ = false;
};

} // namespace detail

template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    UnRegisterHandle Register(Handler handler) { return Add(std::move(handler), {}); }

    // Calls (object->*method)(args...); removable with UnRegister(object, method).
    template <class C, std::invocable<C*, Args...> M> UnRegisterHandle Register(C* object, M method) {
        assert(object != nullptr && "registering a member function of a null object");
        return Add([object, method](Args... args) { std::invoke(method, object, args...); },
                   detail::MethodKey::Of(object, method));
    }

    // Removes the latest handler registered with this same (object, method); false if none.
    template <class C, class M> bool UnRegister(C* object, M method) {
        return slots_ && slots_->RemoveByKey(detail::MethodKey::Of(object, method));
    }

    void UnRegisterAll() {
        if (slots_) {
            slots_->RemoveAll();
        }
    }

    void Invoke(Args... args) {
        if (slots_) {
            slots_->Invoke(args...);
        }
    }

    // Live handlers.
    std::size_t Count() const { return slots_ ? slots_->Count() : 0; }

private:
    UnRegisterHandle Add(Handler handler, detail::MethodKey key) {
        if (!slots_) {
            slots_ = std::make_shared<detail::SignalSlots<Args...>>();
        }
        const std::uint64_t id = slots_->Add(std::move(handler), key);
        return UnRegisterHandle(slots_, id);
    }

    // Made on the first registration; handles keep only a weak reference to it.
    std::shared_ptr<detail::SignalSlots<Args...>> slots_;
};

} // namespace Framework
