// The one way the game asks for assets: by name, synchronously or asynchronously, with caches
// for text assets, sprites and sounds and the object pool's template set for reusable templates.
#pragma once

#include "engine/Prefab.h"
#include "engine/assets/AssetPackage.h"
#include "framework/Roles.h"

#include <string_view>

namespace Engine {
class Image;
}

namespace Zarn::Manager {

class IResourceSys : public Framework::ISystem {
public:
    // Selects the package "DefaultPackage" (made and initialised by the boot object).
    virtual void InitResPkg() = 0;
    virtual Engine::AssetHandle LoadAudioAsync(std::string_view path) = 0;
    // No handle when the text asset is already stored; otherwise a load whose completion stores it.
    virtual Engine::AssetHandle LoadTextAssetAsync(std::string_view path) = 0;
    // Drops the whole text-asset map.
    virtual void UnloadAllTextAsset() = 0;
    virtual Engine::AssetHandle LoadPrefabAsync(std::string_view path) = 0;
    // The pool's template of that name if it has one; otherwise a synchronous load, added to the
    // pool's template set when reusable. nullptr when the template cannot be had.
    virtual Engine::PrefabPtr LoadPrefabSync(std::string_view path, bool reusable = false) = 0;
    // An asynchronous template load whose result joins the pool's template set.
    virtual Engine::AssetHandle AddObjectPoolPrefabs(std::string_view path) = 0;
    // Puts the sprite on the image, at once when cached, else when its load completes.
    virtual void SetImageAsync(Engine::Image* image, std::string_view path) = 0;
};

} // namespace Zarn::Manager
