// The boot object: makes the package "DefaultPackage" in its play mode, waits for the
// initialisation and hands over to GameSystem.StartGame. Also offers the content-server update
// steps, which the start-up does not call.
#pragma once

#include "api/ZarnBase.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/assets/AssetPackage.h"

#include <filesystem>
#include <string>

namespace Zarn::Manager {
class IGameSystem;
}

namespace Zarn {

class Boot final : public Engine::Component, public ZarnController {
public:
    // Answers whether a file ships inside the application (host mode).
    class QueryStreamingAssetsFileServices {
    public:
        explicit QueryStreamingAssetsFileServices(std::filesystem::path builtinRoot)
            : builtinRoot_(std::move(builtinRoot)) {}
        bool QueryStreamingAssets(const std::string& fileName) const;

    private:
        std::filesystem::path builtinRoot_;
    };

    // Settings; set before the object first becomes active.
    std::string packageName = "DefaultPackage";
    Engine::EPlayMode PlayMode = Engine::EPlayMode::EditorSimulateMode;
    std::string netPath = "http://127.0.0.1:8080";
    std::string packageVersion = "v0.1";
    int downloadingMaxNum = 10;
    int failedTryAgain = 3;
    int timeout = 60;
    // Where the package's files are: the source tree (editor), the installed copy (offline) or
    // the shipped files (host). Empty: the application's data path.
    std::filesystem::path packageRoot;
    // Host mode's download cache. Empty: packageRoot / "cache".
    std::filesystem::path cacheRoot;

    void Awake() override;
    void Start() override;

    Manager::IGameSystem& GetGameSys();
    // The package made by the start-up (nullptr before it).
    Engine::AssetPackage* Package() const { return package_; }

    Engine::Routine UpdatePack(Engine::AssetPackage* package);
    Engine::Routine UpdatePatchPack(Engine::AssetPackage* package);
    Engine::Routine Download();
    Engine::Routine WeakNetworking();
    // Replaces the scene with the scene sceneName of the package (ResourcesSys::Load) and waits
    // for its load. The routine ends with this object, which the new scene replaces.
    Engine::Routine Load(std::string sceneName);
    void InitGameAndUI() {}

private:
    Engine::Routine StartUp();
    std::filesystem::path Root() const;

    Engine::AssetPackage* package_ = nullptr; // owned by the package registry
    Manager::IGameSystem* _gameSystem = nullptr;
};

} // namespace Zarn
