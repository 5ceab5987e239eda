// Loads of the shipped package's 22 configuration assets, and the hashing behind the checks.
#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageBuilder.h"
#include "engine/assets/Sha256.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// The names come from the active manifest, so callers initialise the package and pump it before
// asking.
std::vector<std::string> ConfigNames(const AssetPackage& p) {
    std::vector<std::string> names;
    for (const auto& e : p.ActiveManifest().Entries()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (e.path.rfind("AssetRaw/Configs/", 0) == 0) {
            names.push_back(e.name);
        }
    }
    return names;
}

// An installed copy of the shipped package, made once per process and removed at exit.
struct InstalledCopyDir {
    // The process id keeps benchmark processes running at the same time from packing into, and
    // later deleting, one another's folder.
    fs::path dir = fs::temp_directory_path() / ("zarn-bench-assets-" + std::to_string(::getpid()));
    InstalledCopyDir() {
        std::string error;
        if (PackPackage(ZARN_ASSET_DIR, dir, "v0.1", "DefaultPackage", &error) != PackResult::Ok) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
        }
    }
    ~InstalledCopyDir() {
        // With an error code, a failed removal is ignored instead of throwing a filesystem error
        // out of a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
const fs::path& InstalledCopy() {
    // Packing waits for the first call, so a run that selects only editor cases never pays for it.
    // Later calls, including repeated runs of the offline case, reuse the same folder.
    static const InstalledCopyDir copy;
    return copy.dir;
}

// range(0): 0 editor simulation (no checks), 1 offline (size and SHA-256 checked per load).
void BM_AsyncLoadConfigs(benchmark::State& state) {
    Log::SetQuiet(true);
    AssetPackage p("DefaultPackage");
    if (state.range(0) == 0) {
        p.InitializeEditorSimulate({ZARN_ASSET_DIR});
    } else {
        p.InitializeOffline({InstalledCopy()});
    }
    p.Pump();
    const auto names = ConfigNames(p);
    size_t bytes = 0;
    for (auto _ : state) {
        // The handles live for one iteration, so releasing them is timed along with the loads.
        std::vector<AssetHandle> handles;
        handles.reserve(names.size());
        for (const auto& n : names) {
            handles.push_back(p.LoadAssetAsync(n));
        }
        p.Pump(); // delivers all of them
        for (const auto& h : handles) {
            bytes += h.GetAsset()->bytes.size();
        }
    }
    // The sum already covers every iteration, so it is not multiplied by the iteration count as in
    // BM_Sha256.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["assets"] = static_cast<double>(names.size());
    state.SetLabel(state.range(0) == 0 ? "editor" : "offline, verified");
}
BENCHMARK(BM_AsyncLoadConfigs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SyncLoadConfigs(benchmark::State& state) {
    Log::SetQuiet(true);
    AssetPackage p("DefaultPackage");
    p.InitializeEditorSimulate({ZARN_ASSET_DIR});
    p.Pump();
    const auto names = ConfigNames(p);
    for (auto _ : state) {
        for (const auto& n : names) {
            // The result is a temporary dropped before the next load, whereas BM_AsyncLoadConfigs
            // holds all its handles until the iteration ends.
            benchmark::DoNotOptimize(p.LoadAssetSync(n));
        }
    }
}
BENCHMARK(BM_SyncLoadConfigs)->Unit(benchmark::kMicrosecond);

// Editor-mode start: scanning and hashing the whole source tree.
void BM_SimulatedManifest(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Manifest::BuildFromFolder(ZARN_ASSET_DIR, "Simulate"));
    }
}
BENCHMARK(BM_SimulatedManifest)->Unit(benchmark::kMillisecond);

void BM_Sha256(benchmark::State& state) {
    const std::string data(static_cast<size_t>(state.range(0)), 'z');
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sha256::HexOf(data));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// SHA-256 works in 64-byte blocks and appends at least 9 bytes of padding and length. The 64-byte
// input therefore takes two blocks, which shows the fixed cost, while 1 << 20 bytes take 16384 + 1
// blocks, which shows the throughput.
BENCHMARK(BM_Sha256)->Arg(64)->Arg(1 << 20);

} // namespace
