// EventBus: typed events. Each event type is its own channel; a record sent on it is delivered
// synchronously, before Send returns, to every handler registered for that type, in registration
// order, by const reference (the record is the sender's; do not keep a reference to it).
// Delivery follows the rules of Signal (framework/Signal.h): re-entrant, removal during delivery
// takes effect at once, handlers added during a delivery wait for the next one.
#pragma once

#include "framework/Signal.h"
#include "framework/UnRegister.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Framework {

namespace detail {

std::size_t NextEventSlot();

// A small dense number per event type, the same for every bus of the process.
template <class E> std::size_t EventSlot() {
    static const std::size_t slot = NextEventSlot();
    return slot;
}

} // namespace detail

class EventBus {
public:
    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class E> void Send(const E& event) {
        if (auto* channel = Find<E>()) {
            channel->Invoke(event);
        }
    }

    // Sends a default-constructed record.
    template <class E> void Send() {
        const E event{};
        Send<E>(event);
    }

    template <class E> UnRegisterHandle Register(std::function<void(const E&)> handler) {
        auto& channel = Channel<E>();
        const std::uint64_t id = channel.Add(std::move(handler), {});
        return UnRegisterHandle(channels_[detail::EventSlot<E>()], id);
    }

    // Calls (object->*method)(event); removable by the same pair with UnRegister<E>(object, method).
    template <class E, class C, std::invocable<C*, const E&> M>
    UnRegisterHandle Register(C* object, M method) {
        auto& channel = Channel<E>();
        const std::uint64_t id =
            channel.Add([object, method](const E& event) { std::invoke(method, object, event); },
                        detail::MethodKey::Of(object, method));
        return UnRegisterHandle(channels_[detail::EventSlot<E>()], id);
    }

    // Removes the latest handler of E registered with this same (object, method); false if none.
    template <class E, class C, class M> bool UnRegister(C* object, M method) {
        auto* channel = Find<E>();
        return channel != nullptr && channel->RemoveByKey(detail::MethodKey::Of(object, method));
    }

    template <class E> std::size_t HandlerCount() {
        auto* channel = Find<E>();
        return channel != nullptr ? channel->Count() : 0;
    }

private:
    template <class E> using ChannelOf = detail::SignalSlots<const E&>;

    template <class E> ChannelOf<E>* Find() {
        static_assert(std::is_same_v<E, std::remove_cvref_t<E>>,
                      "send and register events by their plain type");
        const std::size_t slot = detail::EventSlot<E>();
        if (slot >= channels_.size() || !channels_[slot]) {
            return nullptr;
        }
        return static_cast<ChannelOf<E>*>(channels_[slot].get());
    }

    template <class E> ChannelOf<E>& Channel() {
        if (auto* channel = Find<E>()) {
            return *channel;
        }
        const std::size_t slot = detail::EventSlot<E>();
        if (slot >= channels_.size()) {
            channels_.resize(slot + 1);
        }
        auto channel = std::make_shared<ChannelOf<E>>();
        auto& result = *channel;
        channels_[slot] = std::move(channel);
        return result;
    }

    // Indexed by EventSlot<E>(); the entry of slot E holds a ChannelOf<E>.
    std::vector<std::shared_ptr<detail::SlotOwner>> channels_;
};

} // namespace Framework
