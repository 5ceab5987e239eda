// Skeletal animation: the pose of sixty shipped figures per frame (advancing their state,
// applying the key frames and placing every bone in the world), the same inside a full world
// frame, and reading one skeleton file.
#include "core/AssetNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSkeletons = fs::path(ZARN_ASSET_DIR) / "AssetRaw" / "Actor" / "Skeleton";

bool ReadShipped(std::string_view name, std::string& text) {
    std::ifstream in(kSkeletons / (std::string(name) + ".json"), std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Sixty figures, three of every hero, each in its own animation (loops and one-shots mixed).
std::vector<Engine::SkeletonAnimation*> MakeCast(Engine::World& world) {
    Engine::SkeletonDataLibrary::SetLoader(&ReadShipped);
    static constexpr const char* kAnims[] = {"idle", "run", "attack1", "skill1", "hit1"};
    std::vector<Engine::SkeletonAnimation*> cast;
    const auto& heroes = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
    for (int i = 0; i < 60; ++i) {
        Engine::GameObject* go = world.CreateObject("Fighter");
        go->transform().SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.f});
        auto* s = go->AddComponent<Engine::SkeletonAnimation>();
        s->SetSkeletonDataName(std::string(heroes[static_cast<size_t>(i) % heroes.size()]) + "_Skeleton");
        s->state().SetAnimation(0, kAnims[i % 5], true);
        cast.push_back(s);
    }
    return cast;
}

void BM_Pose60Figures(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    Engine::World world;
    std::vector<Engine::SkeletonAnimation*> cast = MakeCast(world);
    size_t bones = 0;
    for (auto* s : cast) {
        bones += s->skeletonData()->Bones().size();
    }
    for (auto _ : state) {
        for (auto* s : cast) {
            s->state().Update(1.f / 60.f);
            s->UpdatePose();
        }
        benchmark::DoNotOptimize(cast.back()->Pose().bones.data());
    }
    state.counters["bones"] = static_cast<double>(bones);
    state.counters["bones/s"] =
        benchmark::Counter(static_cast<double>(bones), benchmark::Counter::kIsIterationInvariantRate);
    Engine::SkeletonDataLibrary::Clear();
}
BENCHMARK(BM_Pose60Figures);

// A whole world frame with the sixty figures (their Update and LateUpdate hooks).
void BM_WorldFrame60Figures(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    Engine::World world;
    std::vector<Engine::SkeletonAnimation*> cast = MakeCast(world);
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    benchmark::DoNotOptimize(cast.front()->Pose().bones.data());
    Engine::SkeletonDataLibrary::Clear();
}
BENCHMARK(BM_WorldFrame60Figures);

void BM_ParseHeroSkeleton(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    std::string text;
    ReadShipped("Alading_Skeleton", text);
    for (auto _ : state) {
        auto data = Engine::SkeletonData::Parse("Alading_Skeleton.json", text);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseHeroSkeleton);

} // namespace
