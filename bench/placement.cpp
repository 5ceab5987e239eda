// Placing things in the world, without the rest of a game:
//   BM_TriggerAreasBelt   one frame of a claw machine's trigger areas: N doll boxes under a
//                         belt (half of them carried along each frame, half at rest) and the
//                         claw's tip; no pair overlaps
//   BM_FollowInCanvas     a bar in a canvas follows a fighter that moves: the fighter's world
//                         position read, turned into the bar's parent's space, set
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/TriggerArea2D.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

void BM_TriggerAreasBelt(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    GameObject* canvas = world.CreateUIObject("Canvas");
    GameObject* panel = world.CreateUIObject("Panel", &canvas->transform());
    GameObject* belt = world.CreateUIObject("Belt", &panel->transform());
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1.f});
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> moving;
    for (int i = 0; i < n; ++i) {
        GameObject* doll = world.CreateUIObject("Doll" + std::to_string(i), &belt->transform());
        doll->transform().SetLocalPosition({301.f * static_cast<float>(i), -740.f, 0.f});
        doll->transform().SetLocalScale({1.2f, 1.2f, 1.f});
        doll->AddComponent<TriggerArea2D>()->SetSize({150.f, 220.f});
        if (i % 2 == 0) {
            moving.push_back(&doll->transform());
        }
    }
    GameObject* tip = world.CreateUIObject("Tip", &panel->transform());
    tip->transform().SetLocalPosition({72.f, -200.f, 0.f});
    tip->AddComponent<TriggerArea2D>()->SetSize({80.f, 60.f});
    float dx = 0.5f;
    for (auto _ : state) {
        for (Transform* t : moving) {
            const Vec3 p = t->localPosition();
            t->SetLocalPosition({p.x + dx, p.y, p.z});
        }
        dx = -dx;
        world.Step();
    }
    state.counters["areas"] = static_cast<double>(n + 1);
}
BENCHMARK(BM_TriggerAreasBelt)->Arg(6)->Arg(30);

void BM_FollowInCanvas(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    GameObject* room = world.CreateObject("Room");
    GameObject* fighter = world.CreateObject("Fighter", &room->transform());
    room->transform().SetLocalScale({1.5f, 1.5f, 1.f});
    GameObject* canvas = world.CreateUIObject("Canvas");
    canvas->rectTransform()->SetSizeDelta({1080.f, 1920.f});
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1.f});
    GameObject* layer = world.CreateUIObject("Bars", &canvas->transform());
    layer->rectTransform()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    GameObject* bar = world.CreateUIObject("Bar", &layer->transform());
    float x = 0.f;
    for (auto _ : state) {
        x = x > 5.f ? 0.f : x + 0.01f;
        fighter->transform().SetLocalPosition({x, 1.f, 0.f});
        const Vec3 at = fighter->transform().position();
        bar->transform().SetPosition({at.x, at.y + 0.5f, bar->transform().position().z});
        benchmark::DoNotOptimize(bar->transform().localPosition());
    }
}
BENCHMARK(BM_FollowInCanvas);

} // namespace
