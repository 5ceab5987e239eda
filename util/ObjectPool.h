// The one object pool of the game: a sub-pool per template name, templates registered by name.
//
// Templates (Prefabs) are factories and do not belong to a world. The sub-pools and their
// instances belong to the current world: when another world becomes current the pool forgets
// its sub-pools (the old instances are no longer reused).
#pragma once

#include "util/SubPool.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace ThirdPart::Utility {

class ObjectPool {
public:
    // Registers a template under its name. A name already known keeps its first template
    // (returns false). The prefab loader registers factories that build a parsed template.
    static bool AddPrefab(std::string name, PrefabFactory factory);
    static const std::vector<PoolPrefab>& Prefabs();

    // An active instance of the template name under trans (its last child); the sub-pool is made
    // on first use. An unknown name warns "找不到预制体:<name>！" and gives nullptr, no sub-pool.
    // fix leaves a reused instance where it is and a new one under the sub-pool's first parent.
    static Engine::GameObject* Spawn(std::string_view name, Engine::Transform* trans, bool fix = false);
    // Makes the sub-pool of a template, with trans as the parent of its new instances. nullptr
    // (after the warning of GetPrefab) when there is no such template.
    static SubPool* RegisterNew(std::string_view name, Engine::Transform* trans);
    // The first template of that name; warns "找不到预制体:<name>！" and gives nullptr.
    static const PoolPrefab* GetPrefab(std::string_view name);
    static bool ContainObj(std::string_view name);
    // The sub-pool of that name; logs "查无此池:<poolName>" and gives nullptr.
    static SubPool* GetSubPool(std::string_view poolName);
    // Gives go back to the sub-pool that made it; anything else is left alone.
    static void Recycle(Engine::GameObject* go);
    static void RecycleAll();
    // Forgets every sub-pool; the instances stay in the scene as they are.
    static void Clear();
    static void ResetAll();

    // Forgets the templates and the sub-pools.
    static void ResetStatics();
};

} // namespace ThirdPart::Utility
