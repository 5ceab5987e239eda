#include "core/Global.h"

#include <algorithm>

namespace Zarn {

// Constant-initialised, so a listener added from another file's start-up code finds it ready.
constinit Signal Global::OnLanguageChanged;

Signal::ListenerId Signal::Add(Listener listener) {
    if (!listener) {
        return 0;
    }
    const ListenerId id = nextId_++;
    (depth_ > 0 ? pending_ : entries_).push_back(Entry{id, std::move(listener), true});
    return id;
}

bool Signal::Remove(ListenerId id) {
    if (id == 0) {
        return false;
    }
    auto pending =
        std::find_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.id == id; });
    if (pending != pending_.end()) {
        pending_.erase(pending);
        return true;
    }
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id && e.alive; });
    if (it == entries_.end()) {
        return false;
    }
    if (depth_ > 0) {
        // The listener may be the one running: keep its callable alive until the trigger ends.
        it->alive = false;
        dirty_ = true;
    } else {
        entries_.erase(it);
    }
    return true;
}

void Signal::Trigger() {
    struct DepthGuard {
        Signal& s;
        explicit DepthGuard(Signal& sig) : s(sig) { ++s.depth_; }
        ~DepthGuard() {
            if (--s.depth_ == 0) {
                s.Compact();
            }
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    } guard(*this);

    // Entries added meanwhile go to pending_, so the size and the elements stay put.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].alive) {
            entries_[i].fn();
        }
    }
}

std::size_t Signal::Count() const {
    const auto alive =
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; });
    return static_cast<std::size_t>(alive) + pending_.size();
}

void Signal::Clear() {
    pending_.clear();
    if (depth_ > 0) {
        for (Entry& e : entries_) {
            e.alive = false;
        }
        dirty_ = true;
    } else {
        entries_.clear();
    }
}

void Signal::Compact() {
    if (dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }
    if (!pending_.empty()) {
        for (Entry& e : pending_) {
            entries_.push_back(std::move(e));
        }
        pending_.clear();
    }
}

} // namespace Zarn
