#include "engine/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    uint32_t generation = 1;
    bool used = false;
};

// Index 0 is reserved for "none".
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

} // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].used = true;
    id_ = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = Slots()[id_.index];
    slot.used = false;
    ++slot.generation;
    FreeSlots().push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const auto& slots = Slots();
    return id.index != 0 && id.index < slots.size() && slots[id.index].used &&
           slots[id.index].generation == id.generation;
}

} // namespace Engine
