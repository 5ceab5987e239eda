#include "boot/GameScene.h"

#include "boot/GameComponents.h"
#include "config/ConfigError.h"
#include "config/ContentPackage.h"
#include "engine/Prefab.h"
#include "engine/assets/AssetManifest.h"

namespace Zarn {

std::string MissingSceneFault(const cfg::ContentPackage& package, std::string_view sceneName) {
    const std::string name(sceneName);
    if (!package.Contains(name) || !package.FileName(name).ends_with(".scene")) {
        return package.Root().string() + ": the package has no scene " + name;
    }
    return {};
}

bool LoadGameScene(Engine::World& world, const std::filesystem::path& packageRoot, std::string* error,
                   std::string_view sceneName) {
    RegisterGameComponents();
    std::string why;
    try {
        const cfg::ContentPackage package(packageRoot);
        const std::string name(sceneName);
        why = MissingSceneFault(package, name);
        if (why.empty()) {
            if (Engine::PrefabPtr scene = Engine::PrefabTemplate::ParseScene(name, package.Bytes(name), &why,
                                                                             package.Templates())) {
                scene->InstantiateScene(world);
                return true;
            }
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
