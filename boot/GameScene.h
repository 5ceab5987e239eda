// The game's scene, loaded by name from a package folder when the game starts (before the boot
// object in it has made the package "DefaultPackage"): the root object, the boot object and the
// interface root with every panel under its `design` container.
#pragma once

#include "engine/Prefab.h"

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

// The game's scene from the package: parsed with the templates it places, and holding the interface
// root (UIRoot) among its top-level objects. nullptr with the reason in *error: the package has no
// such scene, it does not parse, or it lacks the interface root. The game's start (LoadGameScene)
// and the content validator both judge the scene by it.
Engine::PrefabPtr ReadGameScene(const cfg::ContentPackage& package, std::string* error,
                                std::string_view sceneName = kGameScene);

// Reads the package folder the way the game reads it (an installed copy through its manifest,
// any other folder scanned), parses the scene `sceneName` with the templates it places and makes
// its objects in the world (the registry must be installed). false, with the reason in *error,
// when the folder is no package or ReadGameScene refuses the scene; the world is then left as it
// was.
bool LoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot, std::string* error,
                   std::string_view sceneName = kGameScene);

} // namespace Zarn
