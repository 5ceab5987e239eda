// The instances of one template: reuses inactive ones and makes a new one only when all are out.
#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
class World;
} // namespace Engine

namespace ThirdPart::Utility {

// Builds one instance of a template in world under parent (nullptr: the top level), local
// placement kept, and returns its root object.
using PrefabFactory = std::function<Engine::GameObject*(Engine::World& world, Engine::Transform* parent)>;

// A template known to the pool: instantiated by name.
struct PoolPrefab {
    std::string name;
    PrefabFactory factory;
};

class SubPool {
public:
    // parent: where new instances are first made (nullptr: the top level).
    SubPool(Engine::Transform* parent, PoolPrefab prefab);

    const std::string& Name() const { return prefab_.name; }

    // An active instance: the last inactive one, or a new one when every instance is out. Unless
    // fix, it is moved under transform (local placement kept) as its last child. Every IReusable
    // component hears OnSpawn. nullptr only when the template fails to build.
    Engine::GameObject* Spawn(Engine::Transform* transform, bool fix = false);
    // One of its instances: OnUnSpawn, then inactive, left under its parent. Others are ignored.
    void UnSpawn(Engine::GameObject* go);
    // UnSpawn of every active instance, in order of making.
    void UnSpawnAll();
    bool Contain(const Engine::GameObject* go) const;
    // Every instance made, in order of making (instances freed by the scene are skipped).
    size_t Count() const { return _objecs.size(); }
    Engine::GameObject* At(size_t index) const { return _objecs[index].Get(); }

private:
    Engine::GameObject* Instantiate();

    std::vector<Engine::ObjectRef<Engine::GameObject>> _objecs;
    PoolPrefab prefab_;
    Engine::ObjectRef<Engine::GameObject> _parent; // null (or freed since): the top level
};

} // namespace ThirdPart::Utility
