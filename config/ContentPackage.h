// A content package read the way the game reads it: every asset by its name, through the package's
// manifest (engine/assets). A folder that holds a manifest.json is an installed copy, read like offline
// play (each file checked against its size and SHA-256); any other folder is scanned like the editor
// simulation, which refuses two files of one asset name. Tables and documents are found by their
// asset names wherever the package keeps them.
//
// Also here: the package-wide checks of the validator that go beyond the tables (templates) and the
// one place that reads the animation lengths the skill-event times are checked against.
#pragma once

#include "config/SkillEvents.h"
#include "config/Tables.h"
#include "config/Validator.h"
#include "engine/Prefab.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AssetPackage;
}

namespace cfg {

class ContentPackage {
public:
    // Opens the package at `root`; throws ConfigError naming the folder and what is wrong (no such
    // folder, a manifest that cannot be read, two files of one asset name).
    explicit ContentPackage(const std::filesystem::path& root);
    ~ContentPackage();
    ContentPackage(const ContentPackage&) = delete;
    ContentPackage& operator=(const ContentPackage&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Whether the folder is an installed copy (it has a manifest.json) rather than a source folder.
    bool Installed() const { return installed_; }
    std::size_t AssetCount() const;
    bool Contains(std::string_view assetName) const;
    // Names of every asset, in manifest (path) order.
    std::vector<std::string> AssetNames() const;
    // Names of the template (.prefab) and scene (.scene) assets, in manifest (path) order.
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;
    // The templates that templates and scenes place by name (valid while the package lives).
    Engine::TemplateResolver Templates() const;

    // The bytes of a text asset (with the spare capacity the JSON parser reads in place); throws
    // ConfigError "<name>: ..." when the package has no such asset, it is not a text file, or it
    // cannot be read (or, installed, differs from its manifest entry).
    std::string Text(std::string_view assetName) const;
    // The bytes of any asset; throws as Text does.
    std::string Bytes(std::string_view assetName) const;
    // The file name of the asset ("Ailier_Skeleton.json"), or "" when the package has no such asset.
    std::string FileName(std::string_view assetName) const;

    // The tables' loader: Text of each table's asset name.
    Loader TableLoader() const;

private:
    std::filesystem::path root_;
    bool installed_ = false;
    std::unique_ptr<Engine::AssetPackage> package_;
};

// Parses every template and scene of the package with the registered component types (the caller
// registers the game's before), the templates they place coming from the package, and instantiates
// each, switched off, in a scratch world: one violation (table "<name>.prefab" or "<name>.scene")
// per template that names an unknown component type or field, holds a malformed value, places a
// template the package lacks or does not build. The figures take their skeleton data ("*_Skeleton")
// from this package (one violation per skeleton file that does not parse). Runs as the rule
// "templates parse and instantiate"; counts report.templatesChecked (scenes included).
void CheckTemplates(const ContentPackage& package, ValidationReport& report);

// Decodes every image asset (.png, .jpg) with the game's decoder: one violation (table: the file
// name) per image the game could not show, with the decoder's reason (an image announcing more
// than Bitmap::kMaxDecodeSide pixels a side included). Runs as the rule "images decode".
void CheckImages(const ContentPackage& package, ValidationReport& report);

// The animation lengths the skill-event times are checked against: with `lengthsFile` given, the
// lengths that JSON file lists ({"Ailier": {"attack1": 0.8, ...}}, nullopt when it cannot be read);
// otherwise those of the package's hero skeletons (the assets "<Hero>_Skeleton", read by the
// game's skeleton reader; nullopt when the package has none). Throws ConfigError for a file or a
// skeleton that is refused. The one place to change when the lengths come from elsewhere.
std::optional<AnimationDurations> ReadAnimationDurations(const ContentPackage& package,
                                                         const std::filesystem::path& lengthsFile = {});

} // namespace cfg
