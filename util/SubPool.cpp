/*
 * Pools the instances of one template, with each object's own active flag as the only mark of
 * whether it is free. Spawn scans the list for an inactive object and otherwise has Instantiate
 * build and record one; UnSpawn switches an object off again, which makes it available. The list
 * holds references that give null once the scene has freed the object.
 */
#include "util/SubPool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "util/IReusable.h"

namespace ThirdPart::Utility {

SubPool::SubPool(Engine::Transform* parent, PoolPrefab prefab)
    : prefab_(std::move(prefab)), _parent(parent != nullptr ? parent->gameObject() : nullptr) {}

Engine::GameObject* SubPool::Instantiate() {
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Engine::Log::Error("SubPool: no world to make \"" + prefab_.name + "\" in");
        return nullptr;
    }
    Engine::GameObject* parent = _parent.Get();
    Engine::GameObject* obj =
        prefab_.factory ? prefab_.factory(*world, parent ? &parent->transform() : nullptr) : nullptr;
    // An empty factory and a factory that returns nothing end the same way: an error in the log,
    // nullptr to the caller and no entry in the list.
    if (obj == nullptr) {
        Engine::Log::Error("SubPool: the template \"" + prefab_.name + "\" built no object");
        return nullptr;
    }
    obj->SetName(prefab_.name + "(Clone)");
    _objecs.emplace_back(obj);
    return obj;
}

Engine::GameObject* SubPool::Spawn(Engine::Transform* transform, bool fix) {
    Engine::GameObject* lastInactive = nullptr;
    for (const auto& ref : _objecs) {
        Engine::GameObject* obj = ref.Get();
        // Freed by the scene, or about to be: not reusable.
        if (obj != nullptr && !obj->IsDestroying() && !obj->activeSelf()) {
            // No break here, so the last match wins: with entries 0 and 2 inactive and 1 active,
            // entry 2 is taken.
            lastInactive = obj;
        }
    }
    Engine::GameObject* obj = lastInactive != nullptr ? lastInactive : Instantiate();
    if (obj == nullptr) {
        return nullptr;
    }
    obj->SetActive(true);
    if (!fix) {
        // Last child, so that instances appear in the order in which they were spawned.
        obj->transform().SetParent(transform, false);
        obj->transform().SetAsLastSibling();
    }
    obj->ForEachComponent<IReusable>([](IReusable& r) { r.OnSpawn(); });
    return obj;
}

void SubPool::UnSpawn(Engine::GameObject* go) {
    if (go == nullptr || !Contain(go)) {
        return;
    }
    // The hooks run while the object is still active, mirroring Spawn, which activates before
    // OnSpawn.
    go->ForEachComponent<IReusable>([](IReusable& r) { r.OnUnSpawn(); });
    go->SetActive(false);
}

void SubPool::UnSpawnAll() {
    // By index: an OnUnSpawn may spawn from this pool.
    for (size_t i = 0; i < _objecs.size(); ++i) {
        // The size is read again each round, so instances appended meanwhile are visited too.
        Engine::GameObject* obj = _objecs[i].Get();
        if (obj != nullptr && obj->activeSelf()) {
            UnSpawn(obj);
        }
    }
}

bool SubPool::Contain(const Engine::GameObject* go) const {
    if (go == nullptr) {
        return false;
    }
    for (const auto& ref : _objecs) {
        if (ref.Get() == go) {
            return true;
        }
    }
    return false;
}

} // namespace ThirdPart::Utility
