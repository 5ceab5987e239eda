#include "boot/ResourcesSys.h"

#include "api/InitTrace.h"
#include "core/Consts.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/UtiJson.h"

namespace Zarn::Manager {

using Engine::AssetHandle;
using Engine::AssetPtr;
using ThirdPart::Utility::ObjectPool;

// The text source is removed before the map it reads from is dropped. The map is static, so
// destroying an instance empties it for every user.
ResourcesSys::~ResourcesSys() {
    Uti::UtiJson::SetTextAssetSource({});
    TextAssetsDic().reset();
}

void ResourcesSys::OnInit() {
    InitTrace::Note("ResourcesSys");
    // The configuration loader reads the tables from the text assets this system has loaded.
    Uti::UtiJson::SetTextAssetSource([](std::string_view name) -> std::optional<std::string> {
        // Only looks up what is already stored and never starts a load, so a table must have been
        // loaded as a text asset before the configuration asks for it.
        AssetPtr asset = GetLoadedTextAsset(name);
        if (!asset) {
            return std::nullopt;
        }
        return std::string(asset->Text());
    });
}

// A missing package is logged and package_ stays null; each later operation then reports it again
// through RequirePackage.
void ResourcesSys::InitResPkg() {
    package_ = Engine::AssetSystem::GetPackage(Data::Consts::PackageName);
    if (package_ == nullptr) {
        Engine::Log::Error("ResourcesSys: no package \"DefaultPackage\"; the boot object makes it");
    }
}

Engine::AssetPackage* ResourcesSys::RequirePackage(std::string_view operation) const {
    if (package_ == nullptr) {
        Engine::Log::Error("ResourcesSys::" + std::string(operation) + ": no package (InitResPkg first)");
    }
    return package_;
}

namespace {
struct TextAssetsState {
    std::unique_ptr<ResourcesSys::TextAssetMap> dic;
};
} // namespace

std::unique_ptr<ResourcesSys::TextAssetMap>& ResourcesSys::TextAssetsDic() {
    return Engine::Context::Current().Get<TextAssetsState>().dic;
}

// The reference is good only until the map is dropped by UnloadAllTextAsset or the destructor, so
// fetch it again instead of keeping it.
ResourcesSys::TextAssetMap& ResourcesSys::TextAssets() {
    auto& dic = TextAssetsDic();
    if (!dic) {
        dic = std::make_unique<TextAssetMap>();
    }
    return *dic;
}

// An empty handle has two meanings: the text is already stored, or there is no package. The second
// also logs an error.
AssetHandle ResourcesSys::LoadTextAssetAsync(std::string_view path) {
    if (TextAssets().contains(std::string(path))) {
        return {};
    }
    auto* package = RequirePackage("LoadTextAssetAsync");
    if (package == nullptr) {
        return {};
    }
    // The callback owns a copy of the name, since the caller's view may be gone by the time the
    // load completes.
    return package->LoadAssetAsync(path, [name = std::string(path)](const AssetHandle& handle) {
        AssetPtr asset = handle.GetAsset();
        if (!asset) {
            return; // the package has reported the failure
        }
        auto& map = TextAssets();
        // Two loads of one name can both pass the check at the top while neither has finished. The
        // first to complete is kept, the second only logs a warning.
        if (map.contains(name)) {
            Engine::Log::Warning(name + " 重复加载！");
            return;
        }
        map.emplace(name, std::move(asset));
    });
}

AssetPtr ResourcesSys::GetLoadedTextAsset(std::string_view path) {
    // Reads the holder directly instead of through TextAssets, so a lookup does not create the
    // map; a map that does not exist counts as a miss.
    if (const auto& dic = TextAssetsDic()) {
        auto it = dic->find(std::string(path));
        if (it != dic->end()) {
            return it->second;
        }
    }
    Engine::Log::Warning("加载 " + std::string(path) + " 失败！");
    return nullptr;
}

AssetPtr ResourcesSys::LoadTextAsset(std::string_view path, bool cache) {
    auto& map = TextAssets();
    if (auto it = map.find(std::string(path)); it != map.end()) {
        return it->second;
    }
    auto* package = RequirePackage("LoadTextAsset");
    AssetPtr asset = package != nullptr ? package->LoadAssetSync(path) : nullptr;
    // Failures are not stored, so the next request tries the package again. `cache` governs
    // storing only: a stored asset is returned even when it is false.
    if (asset && cache) {
        map.emplace(std::string(path), asset);
    }
    return asset;
}

void ResourcesSys::UnloadAllTextAsset() {
    TextAssetsDic().reset();
}

// Delivers the raw asset: unlike AddObjectPoolPrefabs, it neither parses the template nor adds it
// to the pool.
AssetHandle ResourcesSys::LoadPrefabAsync(std::string_view path) {
    auto* package = RequirePackage("LoadPrefabAsync");
    return package != nullptr ? package->LoadAssetAsync(path) : AssetHandle{};
}

// The resolver holds the package by reference, so the package must outlive it. It also writes
// failures through `error` without testing the pointer, so callers must supply one.
Engine::TemplateResolver ResourcesSys::PackageTemplates(Engine::AssetPackage& package) {
    return Engine::PrefabTemplate::ResolverFrom(
        [&package](std::string_view name, std::string* error) -> std::optional<std::string> {
            if (!package.Contains(name) || package.KindOf(name) != Engine::AssetKind::Template) {
                *error = "the package has no template of that name";
                return std::nullopt;
            }
            AssetPtr asset = package.LoadAssetSync(name);
            if (!asset) {
                *error = "it cannot be read";
                return std::nullopt;
            }
            return std::string(asset->Text());
        });
}

// Accepts a null asset and returns null, which lets callers pass a load result straight in.
// Without a package the template is parsed with no resolver for nested templates.
Engine::PrefabPtr ResourcesSys::ParseTemplate(const AssetPtr& asset) const {
    if (!asset) {
        return nullptr;
    }
    return package_ != nullptr ? Engine::PrefabTemplate::Parse(asset->name, asset->Text(), nullptr,
                                                               PackageTemplates(*package_))
                               : Engine::PrefabTemplate::Parse(asset->name, asset->Text());
}

AssetHandle ResourcesSys::Load(std::string_view sceneName) {
    // A static method has no package_, so the package is looked up here and the call does not
    // depend on InitResPkg.
    Engine::AssetPackage* package = Engine::AssetSystem::GetPackage(Data::Consts::PackageName);
    if (package == nullptr) {
        Engine::Log::Error("ResourcesSys::Load: no package \"DefaultPackage\" to load the scene " +
                           std::string(sceneName) + " from");
        return {};
    }
    return package->LoadAssetAsync(sceneName, [package](const AssetHandle& handle) {
        AssetPtr asset = handle.GetAsset();
        if (!asset) {
            return; // the package has reported the failure
        }
        if (package->KindOf(asset->name) != Engine::AssetKind::Scene) {
            Engine::Log::Error("ResourcesSys::Load: " + asset->name + " is not a scene");
            return;
        }
        // The new scene is parsed before anything is destroyed, so a malformed one leaves the
        // current world as it was.
        Engine::PrefabPtr scene = Engine::PrefabTemplate::ParseScene(asset->name, asset->Text(), nullptr,
                                                                     PackageTemplates(*package));
        Engine::World* world = Engine::World::Current();
        if (!scene || world == nullptr) {
            return; // the parser has reported what is wrong
        }
        // Iterates over its own copy of the list, since destroying roots may change the world's.
        const std::vector<Engine::Transform*> roots = world->Roots();
        for (Engine::Transform* root : roots) {
            // Switched off first, so the old objects are already inactive when the new scene is
            // instantiated.
            root->gameObject()->SetActive(false);
            world->Destroy(root->gameObject());
        }
        scene->InstantiateScene(*world);
        Uti::MyLog::Log("Scene name is " + asset->name);
    });
}

void ResourcesSys::AddToPool(const Engine::PrefabPtr& prefab) {
    // A template is remembered only if the pool accepted it, so poolTemplates_ never claims a name
    // whose factory came from elsewhere.
    if (ObjectPool::AddPrefab(prefab->name(), Engine::PrefabTemplate::AsFactory(prefab))) {
        poolTemplates_.emplace(prefab->name(), prefab);
    }
}

Engine::PrefabPtr ResourcesSys::LoadPrefabSync(std::string_view path, bool reusable) {
    const std::string name(path);
    // A pooled name that this system parsed returns the same template again. A name pooled by
    // others is parsed afresh and not added, and an unknown name is added only when `reusable` is
    // set.
    if (ObjectPool::ContainObj(name)) {
        if (auto it = poolTemplates_.find(name); it != poolTemplates_.end()) {
            return it->second;
        }
        // The pool got this name from elsewhere: it keeps its own factory, the caller gets a copy.
        reusable = false;
    }
    auto* package = RequirePackage("LoadPrefabSync");
    Engine::PrefabPtr prefab = package != nullptr ? ParseTemplate(package->LoadAssetSync(name)) : nullptr;
    if (prefab && reusable) {
        AddToPool(prefab);
    }
    return prefab;
}

AssetHandle ResourcesSys::AddObjectPoolPrefabs(std::string_view path) {
    auto* package = RequirePackage("AddObjectPoolPrefabs");
    if (package == nullptr) {
        return {};
    }
    // The callback uses this object, so the system must still exist when the load completes. A
    // failed load gives a null prefab and leaves the pool alone.
    return package->LoadAssetAsync(path, [this](const AssetHandle& handle) {
        if (Engine::PrefabPtr prefab = ParseTemplate(handle.GetAsset())) {
            AddToPool(prefab);
        }
    });
}

void ResourcesSys::SetImageAsync(Engine::Image* image, std::string_view path) {
    if (image == nullptr) {
        return;
    }
    const std::string name(path);
    if (spDic_.contains(name)) {
        image->SetSprite(name);
        return;
    }
    auto* package = RequirePackage("SetImageAsync");
    if (package == nullptr) {
        return;
    }
    Engine::ObjectRef<Engine::Image> target(image);
    package->LoadAssetAsync(name, [this, target, name](const AssetHandle& handle) {
        // Images name their sprite; one the package lacks is drawn as generated placeholder art.
        if (Engine::Image* img = target.Get()) {
            img->SetSprite(name);
        }
        // Keeps the first of two overlapping loads. A sprite the package lacks is remembered too
        // (as no asset): the next image of that name is set at once, without another load.
        spDic_.emplace(name, handle.GetAsset());
    });
}

AssetPtr ResourcesSys::CachedSprite(std::string_view path) const {
    auto it = spDic_.find(std::string(path));
    return it != spDic_.end() ? it->second : nullptr;
}

// Shares its cache with SetImageAsync, so a sprite loaded for an image is returned here without a
// load.
AssetPtr ResourcesSys::LoadSprite(std::string_view path, bool cache) {
    const std::string name(path);
    if (auto it = spDic_.find(name); it != spDic_.end()) {
        return it->second;
    }
    auto* package = RequirePackage("LoadSprite");
    AssetPtr asset = package != nullptr ? package->LoadAssetSync(name) : nullptr;
    if (asset && cache) {
        spDic_.emplace(name, asset);
    }
    return asset;
}

AssetPtr ResourcesSys::LoadAudio(std::string_view path, bool cache) {
    const std::string name(path);
    if (auto it = adDic_.find(name); it != adDic_.end()) {
        return it->second;
    }
    auto* package = RequirePackage("LoadAudio");
    AssetPtr asset = package != nullptr ? package->LoadAssetSync(name) : nullptr;
    if (asset && cache) {
        adDic_.emplace(name, asset);
    }
    return asset;
}

// Goes to the package directly: it neither consults nor fills the sound cache that LoadAudio uses.
AssetHandle ResourcesSys::LoadAudioAsync(std::string_view path) {
    auto* package = RequirePackage("LoadAudioAsync");
    return package != nullptr ? package->LoadAssetAsync(path) : AssetHandle{};
}

} // namespace Zarn::Manager
