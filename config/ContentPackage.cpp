#include "config/ContentPackage.h"

#include "config/RowReader.h"
#include "core/AssetNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetPackage.h"
#include "engine/render/Bitmap.h"

#include <system_error>

namespace cfg {

namespace {

// The last warning or error the engine logged while `capture` lived, or `fallback`.
std::string LastProblem(const Engine::LogCapture& capture, std::string fallback) {
    // Searched from the newest line back, so the problem logged closest to the failure wins.
    for (auto it = capture.Lines().rbegin(); it != capture.Lines().rend(); ++it) {
        if (it->level != Engine::LogLevel::Info) {
            return it->text;
        }
    }
    return fallback;
}

} // namespace

ContentPackage::ContentPackage(const std::filesystem::path& root) : root_(root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        throw ConfigError(root.string() + ": not a folder");
    }
    installed_ = Engine::LocalPlayModeOf(root) == Engine::EPlayMode::OfflinePlayMode;
    std::string packageName = "DefaultPackage";
    if (installed_) {
        // Offline play refuses the manifest of another package; the name comes from the copy itself.
        std::string why;
        const auto manifest = Engine::Manifest::ReadFile(root / Engine::kManifestFileName, &why);
        if (!manifest) {
            throw ConfigError(root.string() + ": " + why);
        }
        packageName = manifest->packageName;
    }
    package_ = std::make_unique<Engine::AssetPackage>(packageName);
    Engine::LogCapture capture;
    const Engine::AsyncOperation init =
        installed_ ? package_->InitializeOffline({root}) : package_->InitializeEditorSimulate({root});
    package_->Pump(); // a local initialisation ends in the first pump
    if (!init.Succeeded()) {
        throw ConfigError(root.string() + ": " +
                          (init.Error().empty() ? LastProblem(capture, "unusable package") : init.Error()));
    }
}

// Defined here because the header only forward-declares AssetPackage, and unique_ptr needs the
// complete type to delete it.
ContentPackage::~ContentPackage() = default;

std::size_t ContentPackage::AssetCount() const {
    return package_->ActiveManifest().Size();
}

bool ContentPackage::Contains(std::string_view assetName) const {
    return package_->Contains(assetName);
}

std::vector<std::string> ContentPackage::AssetNames() const {
    std::vector<std::string> names;
    for (const Engine::ManifestEntry& entry : package_->ActiveManifest().Entries()) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> ContentPackage::TemplateNames() const {
    std::vector<std::string> names;
    for (const Engine::ManifestEntry& entry : package_->ActiveManifest().Entries()) {
        if (entry.Kind() == Engine::AssetKind::Template) {
            names.push_back(entry.name);
        }
    }
    return names;
}

std::vector<std::string> ContentPackage::SceneNames() const {
    std::vector<std::string> names;
    for (const Engine::ManifestEntry& entry : package_->ActiveManifest().Entries()) {
        if (entry.Kind() == Engine::AssetKind::Scene) {
            names.push_back(entry.name);
        }
    }
    return names;
}

Engine::TemplateResolver ContentPackage::Templates() const {
    // The callback reports failure as nullopt with *error filled, so a ConfigError from Bytes does
    // not escape into the engine code that calls it.
    return Engine::PrefabTemplate::ResolverFrom(
        [this](std::string_view name, std::string* error) -> std::optional<std::string> {
            // The kind is checked before the read: the name of a scene or a text asset is refused
            // here, although Bytes could read it.
            if (package_->KindOf(name) != Engine::AssetKind::Template) {
                *error = "the package has no template of that name";
                return std::nullopt;
            }
            try {
                return Bytes(name);
            } catch (const ConfigError& e) {
                *error = e.what();
                return std::nullopt;
            }
        });
}

std::string ContentPackage::Bytes(std::string_view assetName) const {
    const std::string name(assetName);
    // Checked first so that an absent name gets its own message instead of whatever the load would
    // log.
    if (!package_->Contains(assetName)) {
        throw ConfigError(name + ": the package has no asset of that name");
    }
    Engine::LogCapture capture;
    const Engine::AssetPtr asset = package_->LoadAssetSync(assetName);
    if (!asset) {
        throw ConfigError(name + ": " + LastProblem(capture, "cannot be read"));
    }
    // The result owns its bytes and so outlives the asset handle. Its spare capacity lets
    // JsonParser work in place; moving the string keeps that capacity, while copying it may not.
    return PaddedCopy(asset->Text());
}

std::string ContentPackage::Text(std::string_view assetName) const {
    const Engine::AssetKind kind = package_->KindOf(assetName);
    // The kind is judged only for a name the package holds; an absent one goes on to Bytes, whose
    // message says that it is missing.
    if (package_->Contains(assetName) && kind != Engine::AssetKind::Text) {
        throw ConfigError(std::string(assetName) + ": expected a text asset, found a " +
                          Engine::AssetKindName(kind) + " file");
    }
    return Bytes(assetName);
}

std::string ContentPackage::FileName(std::string_view assetName) const {
    const Engine::ManifestEntry* entry = package_->ActiveManifest().Find(assetName);
    // The manifest path may include folders, and only its last part is returned.
    return entry != nullptr ? std::filesystem::path(entry->path).filename().string() : std::string();
}

Loader ContentPackage::TableLoader() const {
    // The loader holds a pointer to this package and must not outlive it.
    return [this](std::string_view assetName) { return Text(assetName); };
}

void CheckTemplates(const ContentPackage& package, ValidationReport& report) {
    report.Rule("templates parse and instantiate", [&] {
        Engine::World world;
        // Built under a switched-off holder: no Awake or OnEnable of a game component runs here.
        Engine::GameObject* holder = world.CreateObject("templates");
        holder->SetActive(false);
        const Engine::TemplateResolver placed = package.Templates();
        // The game's figures find their skeleton data in its default package, which the validator
        // has not: the data of this package is put in their library for the check, and dropped after.
        for (const std::string& name : package.AssetNames()) {
            if (!name.ends_with("_Skeleton")) {
                continue;
            }
            std::string error;
            if (Engine::SkeletonDataPtr data =
                    Engine::SkeletonData::Parse(package.FileName(name), package.Bytes(name), &error)) {
                Engine::SkeletonDataLibrary::Add(name, std::move(data));
            } else {
                report.Add(package.FileName(name), "", "", error);
            }
        }
        auto check = [&](const std::string& name, bool scene) {
            const std::string table = name + (scene ? ".scene" : ".prefab");
            std::string text;
            try {
                text = package.Bytes(name);
            } catch (const ConfigError& error) {
                report.Add(table, "", "", error.what());
                return;
            }
            std::string error;
            Engine::LogCapture capture;
            const Engine::PrefabPtr prefab =
                scene ? Engine::PrefabTemplate::ParseScene(name, text, &error, placed)
                      : Engine::PrefabTemplate::Parse(name, text, &error, placed);
            if (!prefab) {
                report.Add(table, "", "", error.empty() ? LastProblem(capture, "cannot be parsed") : error);
                return;
            }
            // A scene builds like a template whose root is the scene: switched off with the rest.
            Engine::GameObject* instance = prefab->Instantiate(world, &holder->transform());
            if (instance == nullptr || instance->name() != name) {
                report.Add(table, "", "", "does not instantiate as an object named \"" + name + "\"");
                return;
            }
            ++report.templatesChecked;
        };
        for (const std::string& name : package.TemplateNames()) {
            check(name, false);
        }
        for (const std::string& name : package.SceneNames()) {
            check(name, true);
        }
        Engine::SkeletonDataLibrary::Clear();
    });
}

void CheckImages(const ContentPackage& package, ValidationReport& report) {
    report.Rule("images decode", [&] {
        for (const std::string& name : package.AssetNames()) {
            const std::string file = package.FileName(name);
            if (Engine::AssetKindOfPath(file) != Engine::AssetKind::Sprite) {
                continue;
            }
            std::string error;
            Engine::Bitmap image;
            try {
                if (!image.Decode(package.Bytes(name), &error)) {
                    report.Add(file, "", "", "not a readable image (" + error + ")");
                }
            } catch (const ConfigError& e) {
                report.Add(file, "", "", e.what());
            }
        }
    });
}

std::optional<AnimationDurations> ReadAnimationDurations(const ContentPackage& package,
                                                         const std::filesystem::path& lengthsFile) {
    // A given file decides alone: if it cannot be read the result is nullopt, without falling back
    // to the skeletons.
    if (!lengthsFile.empty()) {
        const std::optional<std::string> text = ReadTextFile(lengthsFile);
        if (!text) {
            return std::nullopt;
        }
        return ParseAnimationDurations(*text, lengthsFile.filename().string());
    }
    AnimationDurations durations;
    for (std::string_view hero : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        const std::string asset = std::string(hero) + "_Skeleton";
        // A hero without a skeleton asset is passed over, so one absence does not cost the lengths
        // of the others.
        if (!package.Contains(asset)) {
            continue;
        }
        std::string error;
        const Engine::SkeletonDataPtr data =
            Engine::SkeletonData::Parse(package.FileName(asset), package.Bytes(asset), &error);
        if (!data) {
            throw ConfigError(error);
        }
        // Indexing creates the hero's entry even if the skeleton has no animations, so such a hero
        // still makes the result non-empty.
        auto& lengths = durations[std::string(hero)];
        for (const Engine::AnimationData& animation : data->Animations()) {
            lengths[animation.name] = animation.duration;
        }
    }
    if (durations.empty()) {
        return std::nullopt;
    }
    return durations;
}

} // namespace cfg
