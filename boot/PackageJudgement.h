// The judgement of a content package beyond its tables, one for the game's start and the content
// validator: what it refuses, the game does not start on (with the same message); what it warns
// about, the game plays on with (with the same warning). It holds:
//   - an installed copy's every file matches its manifest (size and SHA-256);
//   - the game's scene with its interface root (ReadGameScene);
//   - every hero has its skeleton data, and every skeleton file reads with the game's reader (the
//     game could not show a hero without one);
//   - the skill-event document reads with the game's reader and holds the skill-event rule, event
//     times checked against the animation lengths of the hero skeletons; events of a hero the game
//     does not have are a warning (never played);
//   - every image decodes with the game's decoder (at most Bitmap::kMaxDecodeSide pixels a side).
// The tables' own rules are cfg::ValidateTables, which the game runs once the tables are loaded.
#pragma once

#include "config/SkillEvents.h"
#include "config/Validator.h"
#include "engine/Prefab.h"
#include "engine/anim/SkeletonData.h"

#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace cfg {
class ContentPackage;
}
namespace Engine {
class World;
}

namespace Zarn {

struct PackageJudgement {
    cfg::ValidationReport report; // the refusals, as rules
    std::vector<cfg::Violation> warnings;
    Engine::PrefabPtr scene; // the game's scene as read, when it holds
    // Every skeleton that reads, by asset name: the game's figures take them instead of reading
    // them a second time.
    std::vector<std::pair<std::string, Engine::SkeletonDataPtr>> skeletons;
};

// Judges `package`. `lengths`, when given, are the animation lengths to check event times against
// instead of the package's hero skeletons.
PackageJudgement JudgePackage(const cfg::ContentPackage& package,
                              const cfg::AnimationDurations* lengths = nullptr);

// The package folder opened as the game reads it and judged, without a world: the first half of
// the game's start.
struct FolderJudgement {
    PackageJudgement judgement;
    std::string unreadable; // why the folder could not be opened as a package (then nothing was judged)
};
// Judges on the calling thread, in its current session context (the game components must be
// registered: RegisterGameComponents).
FolderJudgement JudgePackageFolder(const std::filesystem::path& packageRoot);
// Registers the game components, then judges on a thread of its own with a session context of its
// own (opening a package keeps state there), so that the caller makes its window and renderer
// meanwhile. The game plays on nothing of the package before LoadJudgedScene has the result.
std::future<FolderJudgement> JudgePackageFolderAsync(std::filesystem::path packageRoot);

// The second half, on the main thread: every violation is logged as an error and every warning as
// a warning, each as "VIOLATION ..." / "WARNING ..." the way zarn-validate prints it; when the
// package holds, the skeletons it read go to the figures' library and the scene's objects are made
// in the world (the registry must be installed). false, with the first violation in *error (and how
// many more), when the game cannot start on the package; the world is then left as it was.
bool LoadJudgedScene(Engine::World& world, FolderJudgement judged, std::string* error);

// Both halves on the calling thread.
bool JudgeAndLoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot,
                           std::string* error);

} // namespace Zarn
