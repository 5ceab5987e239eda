// zarn-validate [PACKAGE_DIR] [--durations FILE]
// Loads the package's 21 tables through the game's loader and its "allSkillData" document, runs
// every content rule and prints what it covered. Exit 0: valid; 1: rule violations (each printed
// with table, row and field); 2: unreadable or malformed package, or a bad command line.
#include "config/SkillEvents.h"
#include "config/Tables.h"
#include "config/Validator.h"
#include "engine/anim/SkeletonData.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kValid = 0;
constexpr int kViolations = 1;
constexpr int kUnreadable = 2;

void Usage() {
    std::fprintf(stderr,
                 "usage: zarn-validate [PACKAGE_DIR] [--durations FILE]\n"
                 "  PACKAGE_DIR  content package (default: %s)\n"
                 "  --durations  animation lengths per hero, to check skill-event times\n"
                 "               (default: the package's skeleton files, skipped when it has none)\n",
                 ZARN_ASSET_DIR);
}

// Animation lengths per hero from the package's skeleton files
// (AssetRaw/Actor/Skeleton/<Hero>_Skeleton.json), read by the game's own reader. Nothing when the
// package has no such folder; a file it refuses throws.
std::optional<cfg::AnimationDurations> PackageAnimationDurations(const std::filesystem::path& folder) {
    constexpr std::string_view kSuffix = "_Skeleton";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return std::nullopt;
    }
    cfg::AnimationDurations out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.ends_with(kSuffix)) {
            continue;
        }
        std::string error;
        Engine::SkeletonDataPtr data = Engine::SkeletonData::Load(entry.path(), &error);
        if (!data) {
            throw cfg::ConfigError(error);
        }
        auto& hero = out[stem.substr(0, stem.size() - kSuffix.size())];
        for (const Engine::AnimationData& a : data->Animations()) {
            hero[a.name] = a.duration;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path package = ZARN_ASSET_DIR;
    std::filesystem::path durationsPath;
    bool durationsGiven = false;
    bool packageGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage();
            return kValid;
        }
        if (arg == "--durations") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zarn-validate: --durations needs a file\n");
                return kUnreadable;
            }
            durationsPath = argv[++i];
            durationsGiven = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "zarn-validate: unknown option %s\n", arg.c_str());
            Usage();
            return kUnreadable;
        } else if (packageGiven) {
            std::fprintf(stderr, "zarn-validate: only one PACKAGE_DIR may be given\n");
            return kUnreadable;
        } else {
            package = arg;
            packageGiven = true;
        }
    }

    try {
        const cfg::Loader loader = cfg::PackageLoader(package);
        const cfg::Tables tables(loader);
        const cfg::SkillEventDocument events = cfg::ParseSkillEvents(loader("allSkillData"));
        std::optional<cfg::AnimationDurations> durations;
        if (!durationsGiven) {
            durationsPath = package / "AssetRaw" / "Actor" / "Skeleton";
            durations = PackageAnimationDurations(durationsPath);
        } else if (auto text = cfg::ReadTextFile(durationsPath)) {
            durations = cfg::ParseAnimationDurations(*text);
        } else {
            std::fprintf(stderr, "zarn-validate: cannot read %s\n", durationsPath.string().c_str());
            return kUnreadable;
        }

        const cfg::ValidationReport report = cfg::Validate(tables, events, durations ? &*durations : nullptr);

        std::printf("package %s\n", package.string().c_str());
        for (const auto& [name, rows] : cfg::RowCounts(tables)) {
            std::printf("  %-34s %6zu rows\n", name.c_str(), rows);
        }
        std::size_t eventCount = 0;
        for (const auto& [hero, data] : events) {
            for (const auto& [animation, list] : data.aniEvtArr) {
                eventCount += list.size();
            }
        }
        std::printf("  %-34s %6zu heroes, %zu effect events\n", "allSkillData", events.size(), eventCount);
        std::printf("references checked: %d\n", report.referencesChecked);
        std::printf("event times checked against animation lengths: %s\n",
                    report.durationsChecked ? durationsPath.string().c_str() : "no (lengths unknown)");
        for (const auto& violation : report.violations) {
            std::printf("VIOLATION %s\n", violation.ToString().c_str());
        }
        std::printf("rules passed: %d/%zu\n", report.RulesPassed(), report.rules.size());
        for (const auto& rule : report.rules) {
            if (rule.violations == 0) {
                std::printf("  ok    %s\n", rule.name.c_str());
            } else {
                std::printf("  FAIL  %s (%d)\n", rule.name.c_str(), rule.violations);
            }
        }
        if (!report.Passed()) {
            std::printf("%zu violations\n", report.violations.size());
            return kViolations;
        }
        std::printf("valid\n");
        return kValid;
    } catch (const cfg::ConfigError& error) {
        std::fprintf(stderr, "zarn-validate: %s\n", error.what());
        return kUnreadable;
    }
}
