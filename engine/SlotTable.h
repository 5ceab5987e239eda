// SlotTable<T>: values reached through generational keys.
//
// A key is a slot index plus the slot's generation. Index 0 is never handed out, so a zero key
// means "none". Releasing a slot gives it a new generation, so every key made before the release
// finds nothing from then on, even after the slot has been reused. Scene objects (ObjectId) and
// the asset package's handles are keys of such tables.
//
// Not thread-safe: the owner serialises every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

struct SlotKey {
    uint32_t index = 0; // 0 means "none"
    uint32_t generation = 0;
    constexpr bool operator==(const SlotKey&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

template <class T> class SlotTable {
public:
    // Stores the value in a free slot (the most recently freed first) and returns its key.
    SlotKey Add(T value) {
        uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.used = true;
        return {index, slot.generation};
    }

    // The value of a live key; nullptr for a released, foreign or zero key.
    T* Get(SlotKey key) { return Contains(key) ? &slots_[key.index].value : nullptr; }
    const T* Get(SlotKey key) const { return Contains(key) ? &slots_[key.index].value : nullptr; }
    bool Contains(SlotKey key) const {
        return key.index != 0 && key.index < slots_.size() && slots_[key.index].used &&
               slots_[key.index].generation == key.generation;
    }

    // Frees the slot and destroys its value; false (and nothing done) when the key is not live.
    bool Release(SlotKey key) {
        if (!Contains(key)) {
            return false;
        }
        Slot& slot = slots_[key.index];
        slot.used = false;
        // Destroyed on return, once the table is consistent again.
        [[maybe_unused]] T old = std::exchange(slot.value, T{});
        // Generation 0 is skipped on wrap-around, so a zero key never matches a slot.
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        free_.push_back(key.index);
        return true;
    }

    // Live slots.
    std::size_t Size() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        T value{};
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1); // slot 0 stays unused
    std::vector<uint32_t> free_;
};

} // namespace Engine
