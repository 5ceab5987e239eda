// A list of listeners of an interface control (a click, a changed value).
//
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event is being invoked: one added then waits for the next invocation, one removed is skipped.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener (never 0).
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    // false when no listener has that id.
    bool RemoveListener(int id) {
        for (auto& l : listeners_) {
            if (l.id == id) {
                l.id = 0;
                dirty_ = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) {
            l.id = 0;
        }
        dirty_ = true;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) {
            n += l.id != 0 ? 1 : 0;
        }
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].id == 0) {
                continue;
            }
            // A copy: the listener may remove itself (and so free its own function) while running.
            Listener fn = listeners_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id; // 0: removed
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
            dirty_ = false;
        }
    }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace Engine
