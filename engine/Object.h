// Identity and checked weak references for scene objects.
//
// Every GameObject and Component takes a slot in one process-wide SlotTable. A slot's generation
// changes when its object is freed, so an ObjectRef made earlier finds out safely that the object
// is gone instead of touching freed memory.
#pragma once

#include "engine/SlotTable.h"

#include <cstdint>

namespace Engine {

using ObjectId = SlotKey;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    static bool IsAlive(ObjectId id);

private:
    ObjectId id_;
};

// A non-owning reference that turns null once its object has been freed.
template <class T> class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* obj) : ptr_(obj), id_(obj ? obj->Id() : ObjectId{}) {} // NOLINT: implicit by design

    T* Get() const { return (ptr_ != nullptr && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    void Reset() { *this = ObjectRef(); }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

} // namespace Engine
