// Loading the shipped configuration: the whole Tables build (read the 21 files, parse, build rows,
// resolve references) against simdjson parsing the same bytes alone. The ratio is what the typed,
// checked rows cost on top of parsing.
#include "config/Tables.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <map>
#include <string>

namespace {

const std::filesystem::path kPackage = ZARN_ASSET_DIR;

std::map<std::string, std::string> ShippedTexts() {
    std::map<std::string, std::string> texts;
    const cfg::Loader loader = cfg::PackageLoader(kPackage);
    for (std::string_view name : cfg::Tables::kBuildOrder) {
        texts[std::string(name)] = loader(name);
    }
    return texts;
}

std::size_t TotalBytes(const std::map<std::string, std::string>& texts) {
    std::size_t bytes = 0;
    for (const auto& [name, text] : texts) {
        bytes += text.size();
    }
    return bytes;
}

// Read from disk, parse, build, resolve.
void BM_TablesFromFiles(benchmark::State& state) {
    const std::size_t bytes = TotalBytes(ShippedTexts());
    for (auto _ : state) {
        cfg::Tables tables(cfg::PackageLoader(kPackage));
        benchmark::DoNotOptimize(tables.TbCardBaseAttr().DataList().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_TablesFromFiles)->Unit(benchmark::kMicrosecond);

// Parse, build, resolve from texts already in memory (how start-up feeds it loaded text assets).
void BM_TablesFromMemory(benchmark::State& state) {
    const auto texts = ShippedTexts();
    for (auto _ : state) {
        cfg::Tables tables([&](std::string_view name) { return texts.at(std::string(name)); });
        benchmark::DoNotOptimize(tables.TbCardBaseAttr().DataList().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(texts)));
}
BENCHMARK(BM_TablesFromMemory)->Unit(benchmark::kMicrosecond);

// simdjson alone over the same bytes, touching every row so nothing is skipped.
void BM_SimdjsonParseOnly(benchmark::State& state) {
    const auto texts = ShippedTexts();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        std::size_t rows = 0;
        for (const auto& [name, text] : texts) {
            simdjson::dom::array array;
            if (parser.parse(text).get_array().get(array) == simdjson::SUCCESS) {
                rows += array.size();
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(texts)));
}
BENCHMARK(BM_SimdjsonParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
