#include "boot/Boot.h"

#include "api/IGameSystem.h"
#include "boot/ResourcesSys.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Cached.h"

#include <memory>

namespace Zarn {

bool Boot::QueryStreamingAssetsFileServices::QueryStreamingAssets(const std::string& fileName) const {
    std::error_code ec;
    // With the error code overload, a missing or unreadable path gives false instead of throwing.
    return std::filesystem::is_regular_file(builtinRoot_ / fileName, ec);
}

Manager::IGameSystem& Boot::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}

std::filesystem::path Boot::Root() const {
    return packageRoot.empty() ? std::filesystem::path(Engine::Application::DataPath()) : packageRoot;
}

void Boot::Awake() {
    Engine::Log::Info(std::string("资源系统运行模式：") + Engine::PlayModeName(PlayMode));
}

void Boot::Start() {
    StartCoroutine(StartUp());
}

Engine::Routine Boot::StartUp() {
    package_ = &Engine::AssetSystem::CreatePackage(packageName);
    Engine::AssetSystem::SetDefaultPackage(package_);
    package_->AttachTo(world());
    Engine::AsyncOperation init;
    switch (PlayMode) {
    case Engine::EPlayMode::EditorSimulateMode:
        // An installed copy is read as one, its files checked against its manifest, as the content
        // validator reads it: a scan would take a changed file unchecked.
        if (Engine::LocalPlayModeOf(Root()) == Engine::EPlayMode::OfflinePlayMode) {
            Engine::Log::Info("Boot: " + Root().string() + " is an installed copy; read in offline play");
            init = package_->InitializeOffline({Root()});
        } else {
            init = package_->InitializeEditorSimulate({Root()});
        }
        break;
    case Engine::EPlayMode::OfflinePlayMode:
        init = package_->InitializeOffline({Root()});
        break;
    case Engine::EPlayMode::HostPlayMode: {
        Engine::HostPlayModeParameters params;
        params.builtinRoot = Root();
        auto query = std::make_shared<QueryStreamingAssetsFileServices>(Root());
        params.queryBuiltinFile = [query](const std::string& file) {
            return query->QueryStreamingAssets(file);
        };
        params.mainServer = netPath;
        params.fallbackServer = netPath;
        params.cacheRoot = cacheRoot.empty() ? Root() / "cache" : cacheRoot;
        init = package_->InitializeHost(std::move(params));
        break;
    }
    default:
        Engine::Log::Error("Boot: unknown play mode " + std::to_string(static_cast<int>(PlayMode)));
        co_return; // the game never starts
    }
    co_await init;
    // A failed initialisation still starts the game: the loads then fail one by one.
    GetGameSys().StartGame(*this);
}

// The name is taken by value because the coroutine may outlive the caller's string. An invalid
// handle is not awaited, and the routine just ends.
Engine::Routine Boot::Load(std::string sceneName) {
    Engine::AssetHandle handle = Manager::ResourcesSys::Load(sceneName);
    if (handle.IsValid()) {
        co_await handle;
    }
}

Engine::Routine Boot::UpdatePack(Engine::AssetPackage* package) {
    Engine::AsyncOperation op = package->RequestPackageVersion(true, 60);
    co_await op;
    // On failure packageVersion keeps its earlier value.
    if (op.Succeeded()) {
        packageVersion = op.Value();
    } else {
        Engine::Log::Error("版本号更新失败，可能是找不到服务器");
    }
}

Engine::Routine Boot::UpdatePatchPack(Engine::AssetPackage* package) {
    Engine::AsyncOperation op = package->UpdatePackageManifest(packageVersion, true, 60);
    co_await op;
    if (!op.Succeeded()) {
        Engine::Log::Error("Mainfest更新失败！");
    }
}

Engine::Routine Boot::Download() {
    Engine::AssetPackage* package = Engine::AssetSystem::GetPackage("DefaultPackage");
    if (package == nullptr) {
        co_return;
    }
    // Lives in the coroutine's frame, so it stays alive across the wait below.
    Engine::PackageDownloader downloader =
        package->CreateResourceDownloader(downloadingMaxNum, failedTryAgain, timeout);
    if (downloader.NothingToDownload()) {
        co_return;
    }
    Engine::AsyncOperation op = downloader.BeginDownload();
    co_await op;
    if (op.Succeeded()) {
        Engine::Log::Info("下载完成");
    } else {
        Engine::Log::Error("下载失败");
    }
}

Engine::Routine Boot::WeakNetworking() {
    Engine::AssetPackage* package = Engine::AssetSystem::GetPackage("DefaultPackage");
    if (package == nullptr) {
        co_return;
    }
    Engine::AsyncOperation version = package->RequestPackageVersion(true, 60);
    co_await version;
    // A version answer means the server can be reached, so the check of the content already held
    // is needed only when the request fails.
    if (version.Succeeded()) {
        co_return;
    }
    Engine::AsyncOperation pre = package->PreDownloadContent(package->PackageVersion(), 60);
    co_await pre;
    if (pre.Succeeded() && pre.GetManifest() != nullptr) {
        // Only asks whether anything is missing; nothing is done with the answer.
        (void)package->CreateResourceDownloader(10, 3, 60, pre.GetManifest()).TotalDownloadCount();
    }
}

} // namespace Zarn
