// The game's scene, loaded by name from a package folder when the game starts (before the boot
// object in it has made the package "DefaultPackage"): the root object, the boot object and the
// interface root with every panel under its `design` container.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {
class World;
}
namespace cfg {
class ContentPackage;
}

namespace Zarn {

inline constexpr std::string_view kGameScene = "GameScene";

// Why the package cannot give the game its scene `sceneName`; "" when it has that scene. The game's
// start and the content validator both ask this.
std::string MissingSceneFault(const cfg::ContentPackage& package, std::string_view sceneName = kGameScene);

// Reads the package folder the way the game reads it (an installed copy through its manifest,
// any other folder scanned), parses the scene `sceneName` with the templates it places and makes
// its objects in the world (the registry must be installed). false, with the reason in *error,
// when the folder is no package, it has no such scene or the scene does not build; the world is
// then left as it was.
bool LoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot, std::string* error,
                   std::string_view sceneName = kGameScene);

} // namespace Zarn
