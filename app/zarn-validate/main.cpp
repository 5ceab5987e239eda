// zarn-validate [PACKAGE_DIR] [--durations FILE]
// Reads the package the way the game does (through its manifest and the asset names: an installed
// copy with its manifest.json, or a source folder scanned like the editor simulation), builds its 21
// tables with the game's loader, reads its "allSkillData" document with the game's reader and the
// animation lengths from its hero skeletons, parses and instantiates every template with the game's
// component types, runs every content rule and prints what it covered. Exit 0: valid; 1: rule violations
// (each printed with table, row and field); 2: an unusable package or table (what would stop the game's
// start-up), or a bad command line.
#include "boot/GameComponents.h"
#include "boot/PackageJudgement.h"
#include "config/ContentPackage.h"
#include "config/SkillEvents.h"
#include "config/Tables.h"
#include "config/Validator.h"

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
                 "  PACKAGE_DIR  content package: an installed copy (with manifest.json) or a source\n"
                 "               folder (default: %s)\n"
                 "  --durations  a JSON file of animation lengths per hero, to check skill-event times\n"
                 "               (default: the package's hero skeletons, skipped when it has none)\n",
                 ZARN_ASSET_DIR);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path packageDir = ZARN_ASSET_DIR;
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
            packageDir = arg;
            packageGiven = true;
        }
    }

    try {
        Zarn::RegisterGameComponents();
        const cfg::ContentPackage package(packageDir);
        const cfg::Tables tables(package.TableLoader());
        const std::optional<cfg::AnimationDurations> durations =
            cfg::ReadAnimationDurations(package, durationsPath);
        if (!durations && durationsGiven) {
            std::fprintf(stderr, "zarn-validate: cannot read %s\n", durationsPath.string().c_str());
            return kUnreadable;
        }
        const std::string durationsSource =
            durationsGiven ? durationsPath.string() : std::string("the package's hero skeletons");

        // The tables' rules, then what the game's start holds against the package (its scene,
        // skeletons, skill events, images), then the templates.
        cfg::ValidationReport report = cfg::ValidateTables(tables);
        Zarn::PackageJudgement judgement = Zarn::JudgePackage(package, durations ? &*durations : nullptr);
        report.violations.insert(report.violations.end(), judgement.report.violations.begin(),
                                 judgement.report.violations.end());
        report.rules.insert(report.rules.end(), judgement.report.rules.begin(), judgement.report.rules.end());
        report.durationsChecked = judgement.report.durationsChecked;
        cfg::CheckTemplates(package, report);
        // The document as the game reads it, for the counts below (the judgement has checked it).
        const cfg::SkillEventsRead events =
            package.Contains(cfg::kSkillEventsAsset)
                ? cfg::ReadSkillEvents(package.Text(cfg::kSkillEventsAsset))
                : cfg::SkillEventsRead::Failed("allSkillData: the package has no asset of that name");

        std::printf("package %s (%s, %zu assets)\n", packageDir.string().c_str(),
                    package.Installed() ? "installed copy" : "source folder", package.AssetCount());
        for (const auto& [name, rows] : cfg::RowCounts(tables)) {
            std::printf("  %-34s %6zu rows\n", name.c_str(), rows);
        }
        std::size_t eventCount = 0;
        if (events.document) {
            for (const auto& [hero, data] : *events.document) {
                for (const auto& [animation, list] : data.AniEvtArr) {
                    eventCount += list.size();
                }
            }
        }
        std::printf("  %-34s %6zu heroes, %zu effect events\n", "allSkillData",
                    events.document ? events.document->size() : 0, eventCount);
        std::printf("references checked: %d\n", report.referencesChecked);
        std::printf("templates parsed and instantiated: %d\n", report.templatesChecked);
        std::printf("event times checked against animation lengths: %s\n",
                    report.durationsChecked ? durationsSource.c_str() : "no (lengths unknown)");
        for (const auto& warning : judgement.warnings) {
            std::printf("WARNING %s\n", warning.ToString().c_str());
        }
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
