// The resource system: assets by name from the package "DefaultPackage", with a text-asset map,
// sprite and sound caches, and the object pool's template set for reusable templates.
#pragma once

#include "api/IResourceSys.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Zarn::Manager {

class ResourcesSys final : public IResourceSys {
public:
    using TextAssetMap = std::unordered_map<std::string, Engine::AssetPtr>;

    // A new registry starts with an empty text-asset map.
    ~ResourcesSys() override;

    void InitResPkg() override;
    Engine::AssetHandle LoadAudioAsync(std::string_view path) override;
    Engine::AssetHandle LoadTextAssetAsync(std::string_view path) override;
    void UnloadAllTextAsset() override;
    Engine::AssetHandle LoadPrefabAsync(std::string_view path) override;
    Engine::PrefabPtr LoadPrefabSync(std::string_view path, bool reusable = false) override;
    Engine::AssetHandle AddObjectPoolPrefabs(std::string_view path) override;
    void SetImageAsync(Engine::Image* image, std::string_view path) override;

    // The text asset stored under path; nullptr after the warning "加载 " + path + " 失败！".
    static Engine::AssetPtr GetLoadedTextAsset(std::string_view path);
    // The stored asset, else a synchronous load (stored when cache).
    Engine::AssetPtr LoadTextAsset(std::string_view path, bool cache = true);
    Engine::AssetPtr LoadSprite(std::string_view path, bool cache = false);
    Engine::AssetPtr LoadAudio(std::string_view path, bool cache = false);

    // Loads the scene asset sceneName from "DefaultPackage" and, once loaded, replaces the current
    // world's scene with it (every top-level object is destroyed; the scene's objects are made and
    // switched on), then writes "Scene name is " + its name to the game's log. The handle of the
    // load (empty, with an error logged, without the package); a name that is no scene, or a scene
    // that does not parse, is logged and changes nothing.
    static Engine::AssetHandle Load(std::string_view sceneName);
    // Templates placed by other templates, by name from the package.
    static Engine::TemplateResolver PackageTemplates(Engine::AssetPackage& package);

    // The selected package (nullptr before InitResPkg or when the boot made none).
    Engine::AssetPackage* Package() const { return package_; }
    // Whether the sprite cache holds the name (and what it holds).
    Engine::AssetPtr CachedSprite(std::string_view path) const;

protected:
    void OnInit() override;

private:
    // The package, or nullptr after an error naming the operation.
    Engine::AssetPackage* RequirePackage(std::string_view operation) const;
    // Parses a loaded template asset; nullptr (logged by the parser) when malformed.
    Engine::PrefabPtr ParseTemplate(const Engine::AssetPtr& asset) const;
    void AddToPool(const Engine::PrefabPtr& prefab);

    // The text-asset map is shared by every user, made on first use and again after it has been
    // dropped.
    static TextAssetMap& TextAssets();
    // Where the map lives: never destroyed, so a registry torn down at exit can still drop it.
    static std::unique_ptr<TextAssetMap>& TextAssetsDic();

    Engine::AssetPackage* package_ = nullptr; // not owned: the package registry holds it
    std::unordered_map<std::string, Engine::AssetPtr> adDic_;
    std::unordered_map<std::string, Engine::AssetPtr> spDic_;
    // Templates this system parsed into the pool, so a later synchronous request returns the
    // same template without loading.
    std::unordered_map<std::string, Engine::PrefabPtr> poolTemplates_;
};

} // namespace Zarn::Manager
