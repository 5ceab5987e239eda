// Spawning from and recycling to the object pool once its instances exist.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "util/IReusable.h"
#include "util/ObjectPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Engine::GameObject;
using Engine::Transform;
using ThirdPart::Utility::ObjectPool;

class Counter final : public Engine::Component, public ThirdPart::Utility::IReusable {
public:
    void OnSpawn() override { ++n; }
    void OnUnSpawn() override { --n; }
    int n = 0;
};

// range(0): instances out at once (the walk of the instance list grows with it).
void BM_SpawnRecycle(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    ObjectPool::ResetStatics();
    Engine::World world;
    // A few other templates so the sub-pool lookup is not trivially the first.
    for (const char* name : {"Room", "Doll", "Tip"}) {
        ObjectPool::AddPrefab(name,
                              [name](Engine::World& w, Transform* p) { return w.CreateObject(name, p); });
    }
    ObjectPool::AddPrefab("DamageNum", [](Engine::World& w, Transform* p) {
        GameObject* obj = w.CreateObject("DamageNum", p);
        obj->AddComponent<Counter>();
        w.CreateObject("Digits", &obj->transform());
        return obj;
    });
    GameObject* a = world.CreateObject("PanelA");
    GameObject* b = world.CreateObject("PanelB");
    for (const char* name : {"Room", "Doll", "Tip"}) {
        ObjectPool::Recycle(ObjectPool::Spawn(name, &a->transform()));
    }
    const auto out = static_cast<size_t>(state.range(0));
    std::vector<GameObject*> live(out);
    for (auto& obj : live) {
        obj = ObjectPool::Spawn("DamageNum", &a->transform());
    }
    size_t next = 0;
    bool toB = true;
    for (auto _ : state) {
        // Give one back and take one out under the other panel.
        ObjectPool::Recycle(live[next]);
        live[next] = ObjectPool::Spawn("DamageNum", toB ? &b->transform() : &a->transform());
        next = (next + 1) % out;
        toB = !toB;
    }
    state.SetItemsProcessed(state.iterations());
    ObjectPool::ResetStatics();
}
BENCHMARK(BM_SpawnRecycle)->Arg(1)->Arg(16)->Arg(256);

} // namespace
