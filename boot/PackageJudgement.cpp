#include "boot/PackageJudgement.h"

#include "boot/GameComponents.h"
#include "boot/GameScene.h"
#include "config/ConfigError.h"
#include "config/ContentPackage.h"
#include "core/AssetNames.h"
#include "engine/Log.h"
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <optional>

namespace Zarn {

namespace {

// A reader's error "<name>: <reason>" as a violation whose text is that error, word for word: the
// validator and the game then print the same line whichever of them read it first.
void AddError(cfg::ValidationReport& report, const std::string& what, const std::string& name) {
    const std::string prefix = name + ": ";
    if (what.starts_with(prefix)) {
        report.Add(name, "", "", what.substr(prefix.size()));
    } else {
        report.Add(name, "", "", what);
    }
}

void CheckInstalledFiles(const cfg::ContentPackage& package, cfg::ValidationReport& report) {
    if (!package.Installed()) {
        return;
    }
    report.Rule("every file matches the manifest", [&] {
        for (const std::string& name : package.AssetNames()) {
            try {
                (void)package.Bytes(name);
            } catch (const cfg::ConfigError& e) {
                AddError(report, e.what(), name);
            }
        }
    });
}

void CheckScene(const cfg::ContentPackage& package, cfg::ValidationReport& report) {
    report.Rule("the game's scene and its interface root", [&] {
        std::string fault;
        if (!ReadGameScene(package, &fault)) {
            AddError(report, fault, std::string(kGameScene) + ".scene");
        }
    });
}

void CheckSkeletons(const cfg::ContentPackage& package, cfg::ValidationReport& report) {
    report.Rule("a skeleton for every hero, every skeleton reads", [&] {
        for (std::string_view hero : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
            const std::string asset = std::string(hero) + "_Skeleton";
            if (!package.Contains(asset)) {
                report.Add(asset, "", "", "missing: the game cannot show the hero " + std::string(hero));
            }
        }
        for (const std::string& name : package.AssetNames()) {
            if (!name.ends_with("_Skeleton")) {
                continue;
            }
            const std::string file = package.FileName(name);
            std::string error;
            try {
                if (!Engine::SkeletonData::Parse(file, package.Bytes(name), &error)) {
                    AddError(report, error, file);
                }
            } catch (const cfg::ConfigError& e) {
                AddError(report, e.what(), name);
            }
        }
    });
}

void CheckSkillEventDocument(const cfg::ContentPackage& package, const cfg::AnimationDurations* given,
                             PackageJudgement& judgement) {
    cfg::ValidationReport& report = judgement.report;
    std::optional<cfg::AnimationDurations> read;
    if (given == nullptr) {
        try {
            read = cfg::ReadAnimationDurations(package);
        } catch (const cfg::ConfigError&) {
            // A skeleton that does not read is the skeleton rule's violation; times are then only
            // checked to be non-negative.
        }
    }
    const cfg::AnimationDurations* lengths = given != nullptr ? given : (read ? &*read : nullptr);
    std::optional<cfg::SkillEventsRead> events;
    report.Rule("skill events of every hero", [&] {
        try {
            events = package.Contains(cfg::kSkillEventsAsset)
                         ? cfg::ReadSkillEvents(package.Text(cfg::kSkillEventsAsset))
                         : cfg::SkillEventsRead::Failed(std::string(cfg::kSkillEventsAsset) +
                                                        ": the package has no asset of that name");
        } catch (const cfg::ConfigError& e) {
            events = cfg::SkillEventsRead::Failed(e.what());
        }
        cfg::CheckSkillEvents(*events, lengths, report);
    });
    report.durationsChecked = lengths != nullptr;
    if (!events->document) {
        return;
    }
    const auto& heroes = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
    for (const auto& [hero, data] : *events->document) {
        if (std::find(heroes.begin(), heroes.end(), hero) == heroes.end()) {
            judgement.warnings.push_back({std::string(cfg::kSkillEventsAsset), hero, "",
                                          "the game has no such hero: its events are never played"});
        }
    }
}

} // namespace

PackageJudgement JudgePackage(const cfg::ContentPackage& package, const cfg::AnimationDurations* lengths) {
    PackageJudgement judgement;
    CheckInstalledFiles(package, judgement.report);
    CheckScene(package, judgement.report);
    CheckSkeletons(package, judgement.report);
    CheckSkillEventDocument(package, lengths, judgement);
    cfg::CheckImages(package, judgement.report);
    return judgement;
}

bool JudgePackageForStart(const std::filesystem::path& packageRoot, std::string* error) {
    RegisterGameComponents();
    std::string why;
    try {
        const cfg::ContentPackage package(packageRoot);
        const PackageJudgement judgement = JudgePackage(package);
        for (const cfg::Violation& w : judgement.warnings) {
            Engine::Log::Warning("WARNING " + w.ToString());
        }
        const auto& violations = judgement.report.violations;
        if (violations.empty()) {
            return true;
        }
        for (const cfg::Violation& v : violations) {
            Engine::Log::Error("VIOLATION " + v.ToString());
        }
        why = violations.front().ToString();
        if (violations.size() > 1) {
            why += " (and " + std::to_string(violations.size() - 1) + " more; zarn-validate lists them)";
        }
    } catch (const cfg::ConfigError& e) {
        why = e.what();
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

} // namespace Zarn
