#include "engine/Object.h"

namespace Engine {
namespace {

// Never destroyed: objects held by other statics may be freed during static destruction.
SlotTable<Object*>& Objects() {
    static auto* table = new SlotTable<Object*>();
    return *table;
}

} // namespace

Object::Object() : id_(Objects().Add(this)) {}

Object::~Object() {
    Objects().Release(id_);
}

bool Object::IsAlive(ObjectId id) {
    return Objects().Contains(id);
}

} // namespace Engine
