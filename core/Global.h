// Game-wide broadcasts and the build-time settings asset.
#pragma once

#include "core/Enums.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zarn {

// A parameterless event: Trigger() calls the listeners in the order they were added.
// Listeners may add or remove listeners (themselves included) and trigger again while it runs:
// a listener removed during a trigger is not called after its removal, and one added during a
// trigger is first called by the next trigger started after the outermost one has ended.
// Not thread-safe: one thread, like the rest of the game.
class Signal {
public:
    using Listener = std::function<void()>;
    // Identifies one registration; 0 is never handed out.
    using ListenerId = std::uint64_t;

    constexpr Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Registers a listener; an empty one is ignored and gets 0.
    ListenerId Add(Listener listener);
    // Unregisters; false when the id is unknown or already removed.
    bool Remove(ListenerId id);
    void Trigger();
    // Listeners still registered (pending ones included).
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool alive;
    };
    void Compact();

    std::vector<Entry> entries_;
    // Added while a trigger runs: entries_ must not reallocate under a running listener.
    std::vector<Entry> pending_;
    ListenerId nextId_ = 1;
    int depth_ = 0; // nesting of running triggers
    bool dirty_ = false;
};

struct Global {
    // Fired by the language switch after it has set the current language; localised labels
    // refresh on it.
    static Signal OnLanguageChanged;
};

namespace Data {

// The build-time settings asset: the default language.
struct CreateLocalSetting {
    Data::LangType LangType = Data::LangType::Chinese;
};

} // namespace Data

} // namespace Zarn
