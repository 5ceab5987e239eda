#include "boot/GameScene.h"

#include "boot/GameComponents.h"
#include "config/ConfigError.h"
#include "config/ContentPackage.h"
#include "core/Consts.h"
#include "engine/Prefab.h"
#include "engine/assets/AssetManifest.h"

#include <algorithm>

namespace Zarn {

Engine::PrefabPtr ReadGameScene(const cfg::ContentPackage& package, std::string* error,
                                std::string_view sceneName) {
    const std::string name(sceneName);
    std::string why;
    Engine::PrefabPtr scene;
    if (!package.Contains(name) || !package.FileName(name).ends_with(".scene")) {
        why = package.Root().string() + ": the package has no scene " + name;
    } else if ((scene = Engine::PrefabTemplate::ParseScene(name, package.Bytes(name), &why,
                                                           package.Templates()))) {
        // The scene's top-level objects are the children of node 0.
        const auto& nodes = scene->Nodes();
        const bool hasRoot =
            std::any_of(nodes.begin(), nodes.end(), [](const Engine::PrefabTemplate::Node& n) {
                return n.parent == 0 && n.name == Data::Consts::UIRoot;
            });
        if (!hasRoot) {
            why = name + ".scene: the scene has no interface root " + std::string(Data::Consts::UIRoot) +
                  " among its top-level objects";
            scene.reset();
        }
    }
    if (!scene && error != nullptr) {
        *error = why;
    }
    return scene;
}

bool LoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot, std::string* error,
                   std::string_view sceneName) {
    RegisterGameComponents();
    std::string why;
    try {
        const cfg::ContentPackage package(packageRoot);
        if (Engine::PrefabPtr scene = ReadGameScene(package, &why, sceneName)) {
            scene->InstantiateScene(world);
            return true;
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
