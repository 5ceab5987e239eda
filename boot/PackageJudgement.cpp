#include "boot/PackageJudgement.h"

#include "boot/GameComponents.h"
#include "boot/GameScene.h"
#include "config/ConfigError.h"
#include "config/ContentPackage.h"
#include "core/AssetNames.h"
#include "engine/Context.h"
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

void CheckScene(const cfg::ContentPackage& package, PackageJudgement& judgement) {
    judgement.report.Rule("the game's scene and its interface root", [&] {
        std::string fault;
        judgement.scene = ReadGameScene(package, &fault);
        if (!judgement.scene) {
            AddError(judgement.report, fault, std::string(kGameScene) + ".scene");
        }
    });
}

// Reads every skeleton once: the violations, the skeletons that read and the hero animations'
// lengths (nullopt when the package has no hero skeleton).
std::optional<cfg::AnimationDurations> CheckSkeletons(const cfg::ContentPackage& package,
                                                      PackageJudgement& judgement) {
    cfg::ValidationReport& report = judgement.report;
    cfg::AnimationDurations lengths;
    const auto& heroes = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
    report.Rule("a skeleton for every hero, every skeleton reads", [&] {
        for (std::string_view hero : heroes) {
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
            Engine::SkeletonDataPtr data;
            try {
                data = Engine::SkeletonData::Parse(file, package.Bytes(name), &error);
                if (!data) {
                    AddError(report, error, file);
                    continue;
                }
            } catch (const cfg::ConfigError& e) {
                AddError(report, e.what(), name);
                continue;
            }
            const std::string hero = name.substr(0, name.size() - std::string_view("_Skeleton").size());
            if (std::find(heroes.begin(), heroes.end(), hero) != heroes.end()) {
                auto& animations = lengths[hero];
                for (const Engine::AnimationData& animation : data->Animations()) {
                    animations[animation.name] = animation.duration;
                }
            }
            judgement.skeletons.emplace_back(name, std::move(data));
        }
    });
    if (lengths.empty()) {
        return std::nullopt;
    }
    return lengths;
}

// `lengths`: the animation lengths to check event times against (nullptr: only that they are not
// negative).
void CheckSkillEventDocument(const cfg::ContentPackage& package, const cfg::AnimationDurations* lengths,
                             PackageJudgement& judgement) {
    cfg::ValidationReport& report = judgement.report;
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
    CheckScene(package, judgement);
    // The hero skeletons' lengths, unless given; with a skeleton that does not read (the skeleton
    // rule's violation), those of the others.
    const std::optional<cfg::AnimationDurations> read = CheckSkeletons(package, judgement);
    CheckSkillEventDocument(package, lengths != nullptr ? lengths : (read ? &*read : nullptr), judgement);
    cfg::CheckImages(package, judgement.report);
    return judgement;
}

FolderJudgement JudgePackageFolder(const std::filesystem::path& packageRoot) {
    FolderJudgement judged;
    try {
        const cfg::ContentPackage package(packageRoot);
        judged.judgement = JudgePackage(package);
    } catch (const cfg::ConfigError& e) {
        judged.unreadable = e.what();
    }
    return judged;
}

std::future<FolderJudgement> JudgePackageFolderAsync(std::filesystem::path packageRoot) {
    RegisterGameComponents(); // the type registry is filled here and only read on the thread
    return std::async(std::launch::async, [root = std::move(packageRoot)] {
        Engine::Context own;
        Engine::Context::SetCurrent(&own);
        FolderJudgement judged = JudgePackageFolder(root);
        Engine::Context::SetCurrent(nullptr); // `own` resets what the package left as it goes
        return judged;
    });
}

bool LoadJudgedScene(Engine::World& world, FolderJudgement judged, std::string* error) {
    std::string why = std::move(judged.unreadable);
    if (why.empty()) {
        PackageJudgement& judgement = judged.judgement;
        for (const cfg::Violation& w : judgement.warnings) {
            Engine::Log::Warning("WARNING " + w.ToString());
        }
        const auto& violations = judgement.report.violations;
        if (violations.empty()) {
            try {
                for (auto& [name, data] : judgement.skeletons) {
                    Engine::SkeletonDataLibrary::Add(name, std::move(data));
                }
                judgement.scene->InstantiateScene(world);
                return true;
            } catch (const cfg::ConfigError& e) {
                why = e.what();
            }
        }
        for (const cfg::Violation& v : violations) {
            Engine::Log::Error("VIOLATION " + v.ToString());
        }
        if (!violations.empty()) {
            why = violations.front().ToString();
            if (violations.size() > 1) {
                why += " (and " + std::to_string(violations.size() - 1) + " more; zarn-validate lists them)";
            }
        }
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

bool JudgeAndLoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot,
                           std::string* error) {
    RegisterGameComponents();
    return LoadJudgedScene(world, JudgePackageFolder(packageRoot), error);
}

} // namespace Zarn
