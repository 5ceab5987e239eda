// Loading the shipped configuration: the whole Tables build (read the 21 files, parse, build rows,
// resolve references) against simdjson parsing the same bytes alone. The ratio is what the typed,
// checked rows cost on top of parsing. BM_LoadRatio is the measure to read: it times both in the same
// iterations, so a busy machine slows both alike, and reports the ratio as a counter (the goal: at
// most 2). BM_TablesFromFiles and BM_TablesFromMemory time a whole build as start-up does it once,
// including freeing the tables again. Start-up also reads the skill-event document
// ("allSkillData"): BM_LoadRatio times it too, on its own and within the whole.
#include "config/RowReader.h"
#include "config/SkillEvents.h"
#include "config/Tables.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <map>
#include <memory>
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
        cfg::Tables tables(
            [&](std::string_view name) { return cfg::PaddedCopy(texts.at(std::string(name))); });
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

std::size_t BareParse(simdjson::dom::parser& parser, const std::map<std::string, std::string>& texts) {
    std::size_t rows = 0;
    for (const auto& [name, text] : texts) {
        simdjson::dom::array array;
        if (parser.parse(text).get_array().get(array) == simdjson::SUCCESS) {
            rows += array.size();
        }
    }
    return rows;
}

// simdjson alone over the skill-event document, touching every hero's entry.
std::size_t BareParseSkills(simdjson::dom::parser& parser, const std::string& text) {
    std::size_t entries = 0;
    simdjson::dom::object object;
    if (parser.parse(text).get_object().get(object) == simdjson::SUCCESS) {
        for (auto field : object) {
            entries += field.value.is_object() ? 1 : 0;
        }
    }
    return entries;
}

// The goal's measure, taken in one run so that a busy machine slows every part alike. Each iteration
// parses the 21 texts bare and builds the Tables from the same texts, each twice:
//   warm: with a parser kept between iterations (its buffers already allocated and touched);
//   cold: with a new parser, as start-up builds its Tables once (the first use of the parser's
//         buffers costs page faults, for the bare parse as for the load).
// Counters in microseconds per iteration, and ratio = load_warm / bare_warm,
// ratio_cold = load_cold / bare_cold.
void BM_LoadRatio(benchmark::State& state) {
    const auto texts = ShippedTexts();
    // A copy for each table, as start-up's loader makes one from the loaded text asset.
    const cfg::Loader loader = [&](std::string_view name) {
        return cfg::PaddedCopy(texts.at(std::string(name)));
    };
    const std::string skills = cfg::PaddedCopy(cfg::PackageLoader(kPackage)(cfg::kSkillEventsAsset));
    simdjson::dom::parser bareWarm;
    cfg::JsonParser loadWarm;
    using Clock = std::chrono::steady_clock;
    Clock::duration times[6]{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BareParse(bareWarm, texts));
        const auto t1 = Clock::now();
        {
            simdjson::dom::parser bareCold;
            benchmark::DoNotOptimize(BareParse(bareCold, texts));
        }
        const auto t2 = Clock::now();
        auto warm = std::make_unique<cfg::Tables>(loader, loadWarm);
        benchmark::DoNotOptimize(warm->TbCardBaseAttr().DataList().data());
        const auto t3 = Clock::now();
        auto cold = std::make_unique<cfg::Tables>(loader);
        benchmark::DoNotOptimize(cold->TbCardBaseAttr().DataList().data());
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(BareParseSkills(bareWarm, skills));
        const auto t5 = Clock::now();
        auto skillMap = cfg::ParseSkillEvents(skills);
        benchmark::DoNotOptimize(skillMap.size());
        const auto t6 = Clock::now();
        // Freeing the tables is not part of loading them (start-up keeps them for the whole run).
        warm.reset();
        cold.reset();
        times[0] += t1 - t0;
        times[1] += t2 - t1;
        times[2] += t3 - t2;
        times[3] += t4 - t3;
        times[4] += t5 - t4;
        times[5] += t6 - t5;
    }
    const double n = static_cast<double>(state.iterations());
    auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["bare_warm_us"] = us(times[0]);
    state.counters["bare_cold_us"] = us(times[1]);
    state.counters["load_warm_us"] = us(times[2]);
    state.counters["load_cold_us"] = us(times[3]);
    state.counters["ratio"] = us(times[2]) / us(times[0]);
    state.counters["ratio_cold"] = us(times[3]) / us(times[1]);
    // The skill-event document: bare and typed, and the whole start-up read with it.
    state.counters["skills_bare_us"] = us(times[4]);
    state.counters["skills_load_us"] = us(times[5]);
    state.counters["ratio_with_skills"] = (us(times[2]) + us(times[5])) / (us(times[0]) + us(times[4]));
}
BENCHMARK(BM_LoadRatio)->Unit(benchmark::kMicrosecond);

} // namespace
