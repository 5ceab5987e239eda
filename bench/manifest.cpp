// Reading a manifest of N entries (listed out of path order, as a hand-edited or merged file may
// be): the time should grow with N, not N squared (BigO reports the fit).
#include "engine/assets/AssetManifest.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

std::string ManifestText(int count) {
    nlohmann::json list = nlohmann::json::array();
    const std::string sha(64, 'c');
    for (int i = count - 1; i >= 0; --i) {
        char path[64];
        std::snprintf(path, sizeof path, "AssetRaw/Many/%06d/a%d.json", i, i);
        list.push_back({{"name", "a" + std::to_string(i)}, {"path", path}, {"size", i}, {"sha256", sha}});
    }
    return nlohmann::json{{"package", "DefaultPackage"}, {"version", "v1"}, {"assets", list}}.dump();
}

void BM_ManifestFromJson(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = ManifestText(count);
    for (auto _ : state) {
        auto m = Engine::Manifest::FromJson(text);
        if (!m || m->Size() != static_cast<size_t>(count)) {
            state.SkipWithError("the manifest did not read");
            break;
        }
        benchmark::DoNotOptimize(m);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ManifestFromJson)
    ->RangeMultiplier(4)
    ->Range(1000, 256000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
