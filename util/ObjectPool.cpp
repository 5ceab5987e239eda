#include "util/ObjectPool.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <cstdint>

namespace ThirdPart::Utility {
namespace {

struct State {
    std::vector<PoolPrefab> prefabs;
    // Few sub-pools: a list in order of making, searched by name.
    std::vector<std::unique_ptr<SubPool>> pools;
    uint64_t worldSerial = 0; // the world the sub-pools' instances live in
};

State& S() {
    return Engine::Context::Current().Get<State>();
}

// The sub-pools of a world that is gone (or no longer current) hold nothing reusable.
std::vector<std::unique_ptr<SubPool>>& Pools() {
    State& s = S();
    const Engine::World* w = Engine::World::Current();
    // Serial 0 stands for "no world" and is also the starting value, so leaving a world without
    // entering another drops the sub-pools as well.
    const uint64_t serial = w != nullptr ? w->serial() : 0;
    if (serial != s.worldSerial) {
        s.pools.clear();
        s.worldSerial = serial;
    }
    return s.pools;
}

} // namespace

bool ObjectPool::AddPrefab(std::string name, PrefabFactory factory) {
    // Uses ContainObj instead of GetPrefab, which would log a warning for each new name.
    if (ContainObj(name)) {
        return false;
    }
    S().prefabs.push_back({std::move(name), std::move(factory)});
    return true;
}

const std::vector<PoolPrefab>& ObjectPool::Prefabs() {
    return S().prefabs;
}

Engine::GameObject* ObjectPool::Spawn(std::string_view name, Engine::Transform* trans, bool fix) {
    SubPool* pool = nullptr;
    for (const auto& p : Pools()) {
        if (p->Name() == name) {
            pool = p.get();
            break;
        }
    }
    if (pool == nullptr) {
        pool = RegisterNew(name, trans);
        if (pool == nullptr) {
            return nullptr;
        }
    }
    return pool->Spawn(fix ? nullptr : trans, fix);
}

// Expects that no sub-pool of this name exists yet: it does not look for one, and the lookups by
// name stop at the first match.
SubPool* ObjectPool::RegisterNew(std::string_view name, Engine::Transform* trans) {
    const PoolPrefab* prefab = GetPrefab(name);
    if (prefab == nullptr) {
        return nullptr;
    }
    auto& pools = Pools();
    pools.push_back(std::make_unique<SubPool>(trans, *prefab));
    // The list owns the sub-pools through unique_ptr, so this address stays valid when the list
    // grows.
    return pools.back().get();
}

// The pointer refers into the template list; a later AddPrefab may move the entries, so use it at
// once and do not store it.
const PoolPrefab* ObjectPool::GetPrefab(std::string_view name) {
    for (const PoolPrefab& p : S().prefabs) {
        if (p.name == name) {
            return &p;
        }
    }
    std::string text = "找不到预制体:";
    text += name;
    text += "！";
    Engine::Log::Warning(text);
    return nullptr;
}

bool ObjectPool::ContainObj(std::string_view name) {
    for (const PoolPrefab& p : S().prefabs) {
        if (p.name == name) {
            return true;
        }
    }
    return false;
}

SubPool* ObjectPool::GetSubPool(std::string_view poolName) {
    for (const auto& p : Pools()) {
        if (p->Name() == poolName) {
            return p.get();
        }
    }
    std::string text = "查无此池:";
    text += poolName;
    Engine::Log::Info(text);
    return nullptr;
}

void ObjectPool::Recycle(Engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    // Ownership is decided by Contain and not by the object's name, so an object that belongs to
    // no sub-pool passes through unchanged.
    for (const auto& p : Pools()) {
        if (p->Contain(go)) {
            p->UnSpawn(go);
            return;
        }
    }
}

void ObjectPool::RecycleAll() {
    auto& pools = Pools();
    // By index: an OnUnSpawn may make a sub-pool.
    for (size_t i = 0; i < pools.size(); ++i) {
        pools[i]->UnSpawnAll();
    }
}

void ObjectPool::Clear() {
    Pools().clear();
}

void ObjectPool::ResetAll() {
    // Giving back must come first: once the sub-pools are forgotten, nothing knows which instances
    // are still out.
    RecycleAll();
    Clear();
}

void ObjectPool::ResetStatics() {
    State& s = S();
    s.pools.clear();
    s.prefabs.clear();
    s.worldSerial = 0;
}

} // namespace ThirdPart::Utility
