// The validator's view of a package: through the manifest and the asset names, as the game reads it,
// and every template parsed and instantiated.
#include "config/ContentPackage.h"
#include "engine/render/Bitmap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/assets/AssetManifest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;
using TestSupport::WriteText;

// Only ever a source for copies: the tests change files in their own temporary folder.
const fs::path kMini = fs::path(ZARN_TEST_DATA_DIR) / "config" / "mini";

// The mini tables under `folder` of a new package.
void CopyMiniTables(const fs::path& root, const fs::path& folder) {
    // The copy would create just the last folder level, so the parents of a nested target such as
    // Data/Tables/v2 have to exist first.
    fs::create_directories(root / folder);
    fs::copy(kMini, root / folder, fs::copy_options::recursive);
}

// Gives the message of the ConfigError thrown on opening, or an empty text if the package opens.
// Exceptions of other types are not caught and fail the test.
std::string OpenError(const fs::path& root) {
    try {
        cfg::ContentPackage package(root);
        return "";
    } catch (const cfg::ConfigError& error) {
        return error.what();
    }
}

// Templates name their components by type, so the engine's types are registered before each test.
// Quiet logging is global state, and TearDown runs even after a fatal assertion, so the setting
// does not carry over into other tests.
class ContentPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineComponents();
        Engine::Log::SetQuiet(true);
    }
    void TearDown() override { Engine::Log::SetQuiet(false); }
};

// (Its templates need the game's component types: tests/boot/TemplateCheckTest.cpp.)
TEST_F(ContentPackageTest, ShippedPackageBuildsItsTables) {
    const cfg::ContentPackage package(ZARN_ASSET_DIR);
    // The installed case further down gets true here after a manifest has been written into the
    // folder.
    EXPECT_FALSE(package.Installed());
    const cfg::Tables tables(package.TableLoader());
    EXPECT_EQ(tables.TbCardLevelUp().DataList().size(), 499u);
    EXPECT_GE(package.TemplateNames().size(), 100u);
}

TEST_F(ContentPackageTest, TablesAreFoundByAssetNameWhereverThePackageKeepsThem) {
    TempDir dir;
    CopyMiniTables(dir.path(), "Data/Tables/v2");
    // One table now lies at the root and the others three folders deep, so a loader that expected
    // a fixed folder would miss one or the other.
    fs::rename(dir.path() / "Data/Tables/v2/card_tbcard.json", dir.path() / "card_tbcard.json");
    const cfg::ContentPackage package(dir.path());
    const cfg::Tables tables(package.TableLoader());
    EXPECT_EQ(tables.TbCard().Get(1001).Res(), "ailier");
    // The addresses are compared, not the values: a reference between tables points at the row
    // held by the same Tables object and is valid only while that object lives.
    EXPECT_EQ(tables.TbMainStage().Get(1001).Wave1_Ref(), &tables.TbMonsterWave().Get(1));
}

TEST_F(ContentPackageTest, TwoFilesOfOneAssetNameAreRefused) {
    TempDir dir;
    CopyMiniTables(dir.path(), "AssetRaw/Configs");
    fs::create_directories(dir.path() / "Old");
    // Folder and ending are not part of an asset name, so the two files collide even though their
    // contents are identical.
    fs::copy(kMini / "item_tbitem.json", dir.path() / "Old" / "item_tbitem.json");
    const std::string error = OpenError(dir.path());
    // The message has to give the name and both paths, relative to the package, so that the reader
    // can tell which file to remove.
    EXPECT_NE(error.find("item_tbitem"), std::string::npos) << error;
    EXPECT_NE(error.find("Old/item_tbitem.json"), std::string::npos) << error;
    EXPECT_NE(error.find("AssetRaw/Configs/item_tbitem.json"), std::string::npos) << error;
}

TEST_F(ContentPackageTest, MissingOrWrongKindOfTableNamesTheAsset) {
    TempDir dir;
    CopyMiniTables(dir.path(), "Configs");
    // The first table is simply gone, while the second is replaced by a template of the same asset
    // name: that name is found, but its kind is wrong. The .json must be removed before the
    // package is opened, as two files of one name would be refused there.
    fs::remove(dir.path() / "Configs/summon_tbsummon.json");
    WriteText(dir.path() / "Configs/summonrate_tbsummonrate.prefab", "{}");
    fs::remove(dir.path() / "Configs/summonrate_tbsummonrate.json");
    // Opening succeeds all the same, because the constructor does not ask for particular tables;
    // the failure comes with the first read.
    const cfg::ContentPackage package(dir.path());
    try {
        (void)package.Text("summon_tbsummon");
        FAIL() << "expected a ConfigError";
    } catch (const cfg::ConfigError& error) {
        EXPECT_STREQ(error.what(), "summon_tbsummon: the package has no asset of that name");
    }
    try {
        (void)package.Text("summonrate_tbsummonrate");
        FAIL() << "expected a ConfigError";
    } catch (const cfg::ConfigError& error) {
        EXPECT_STREQ(error.what(), "summonrate_tbsummonrate: expected a text asset, found a template file");
    }
    // The loader passes the refusal on, so a missing table stops the construction and does not
    // leave an empty table behind.
    EXPECT_THROW(cfg::Tables tables(package.TableLoader()), cfg::ConfigError);
}

TEST_F(ContentPackageTest, InstalledCopyIsCheckedAgainstItsManifest) {
    TempDir dir;
    CopyMiniTables(dir.path(), "AssetRaw/Configs");
    std::string why;
    // The manifest describes the files as they are now, so it is built after the copy and before
    // the change made further down.
    auto manifest = Engine::Manifest::BuildFromFolder(dir.path(), "v1", "DefaultPackage", &why);
    ASSERT_TRUE(manifest.has_value()) << why;
    ASSERT_TRUE(manifest->WriteFile(dir.path() / Engine::kManifestFileName, &why)) << why;
    {
        // This package is opened on unchanged files, to show that the manifest itself is accepted;
        // without it the refusal below could have another cause.
        const cfg::ContentPackage package(dir.path());
        EXPECT_TRUE(package.Installed());
        const cfg::Tables tables(package.TableLoader());
        EXPECT_EQ(tables.TbItem().DataList().size(), 4u);
    }
    // Changed after installation: the game would refuse the file, so does the validator.
    WriteText(dir.path() / "AssetRaw/Configs/item_tbitem.json", "[]");
    // A changed file does not keep the package from opening. It is refused when its text is asked
    // for.
    const cfg::ContentPackage package(dir.path());
    try {
        (void)package.Text("item_tbitem");
        FAIL() << "expected a ConfigError";
    } catch (const cfg::ConfigError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("item_tbitem: ", 0), 0u) << message;
        EXPECT_NE(message.find("not used"), std::string::npos) << message;
    }
}

TEST_F(ContentPackageTest, NoFolderOrNoManifestIsUnusable) {
    TempDir dir;
    // The message starts with the path as it was given, since there is no package yet whose asset
    // could be named.
    EXPECT_EQ(OpenError(dir.path() / "nothing"), (dir.path() / "nothing").string() + ": not a folder");
    WriteText(dir.path() / Engine::kManifestFileName, "{broken");
    // A damaged manifest is an error: the package does not fall back to being read as a plain
    // folder.
    EXPECT_NE(OpenError(dir.path()), "");
}

TEST_F(ContentPackageTest, EveryBrokenTemplateIsOneViolationWithTheParsersMessage) {
    TempDir dir;
    CopyMiniTables(dir.path(), "Configs");
    WriteText(dir.path() / "UI/Good.prefab",
              R"({"name":"Good","components":[{"type":"Image","fields":{"fillAmount":0.5}}],)"
              R"("children":[{"name":"Label","components":[{"type":"Text"}]}]})");
    WriteText(dir.path() / "UI/UnknownType.prefab",
              R"({"name":"UnknownType","components":[{"type":"Wobble"}]})");
    WriteText(dir.path() / "UI/UnknownField.prefab",
              R"({"name":"UnknownField","components":[{"type":"Image","fields":{"colour":"#fff"}}]})");
    WriteText(dir.path() / "UI/WrongValue.prefab",
              R"({"name":"WrongValue","components":[{"type":"Image","fields":{"fillAmount":"half"}}]})");
    WriteText(dir.path() / "UI/NotJson.prefab", R"({"name":)");
    const cfg::ContentPackage package(dir.path());
    cfg::ValidationReport report;
    cfg::CheckTemplates(package, report);
    // Good.prefab is the one counted; each of the other four stops at its first problem and gives
    // one violation.
    EXPECT_EQ(report.templatesChecked, 1);
    ASSERT_EQ(report.violations.size(), 4u);
    ASSERT_EQ(report.rules.size(), 1u);
    // The four violations are booked under the single template rule, whatever their cause.
    EXPECT_EQ(report.rules[0].violations, 4);
    // Looks a message up by file name, so the test does not depend on the order of the reports. A
    // file without a violation gives "(none)", which fails the checks below.
    auto message = [&](const std::string& table) {
        for (const auto& v : report.violations) {
            if (v.table == table) {
                return v.message;
            }
        }
        return std::string("(none)");
    };
    EXPECT_NE(message("UnknownType.prefab").find("unknown component type \"Wobble\""), std::string::npos)
        << message("UnknownType.prefab");
    EXPECT_NE(message("UnknownField.prefab").find("unknown field \"colour\" of Image"), std::string::npos)
        << message("UnknownField.prefab");
    EXPECT_NE(message("WrongValue.prefab").find("fillAmount"), std::string::npos)
        << message("WrongValue.prefab");
    // The JSON ends in the middle, so the wording comes from the JSON parser; only the presence of
    // a violation is checked.
    EXPECT_NE(message("NotJson.prefab"), "(none)");
}

// Images are decoded by the game's decoder: a readable one passes; a file that is no image, and a
// small PNG whose header announces 20,000 x 20,000 pixels, are one violation each with its reason.
TEST_F(ContentPackageTest, EveryImageTheGameCannotShowIsOneViolation) {
    TempDir dir;
    CopyMiniTables(dir.path(), "Configs");
    std::string error;
    fs::create_directories(dir.path() / "UI");
    Engine::Bitmap small(4, 4, {10, 20, 30, 255});
    ASSERT_TRUE(small.SavePng((dir.path() / "UI/good.png").string(), &error)) << error;
    std::string huge = TestSupport::ReadBytes(dir.path() / "UI/good.png");
    for (int i = 0; i < 2; ++i) { // width and height: 20000 (0x00004E20)
        huge[static_cast<size_t>(18 + 4 * i)] = '\x4E';
        huge[static_cast<size_t>(19 + 4 * i)] = '\x20';
    }
    WriteText(dir.path() / "UI/huge.png", huge);
    WriteText(dir.path() / "UI/text.jpg", "not an image");
    const cfg::ContentPackage package(dir.path());
    cfg::ValidationReport report;
    cfg::CheckImages(package, report);
    ASSERT_EQ(report.rules.size(), 1u);
    ASSERT_EQ(report.violations.size(), 2u);
    EXPECT_EQ(report.violations[0].ToString(),
              "huge.png: not a readable image (an image of 20000 x 20000 pixels is larger than 4096 x 4096)");
    EXPECT_EQ(report.violations[1].ToString(),
              "text.jpg: not a readable image (neither a PNG nor a JPEG image)");
}

TEST_F(ContentPackageTest, AnimationLengthsComeFromTheHeroSkeletonsOrAGivenFile) {
    const cfg::ContentPackage shipped(ZARN_ASSET_DIR);
    const auto fromSkeletons = cfg::ReadAnimationDurations(shipped);
    ASSERT_TRUE(fromSkeletons.has_value());
    // The shipped package yields one entry for each hero skeleton, keyed by hero name and then by
    // animation name, so adding a hero's skeleton changes this number.
    EXPECT_EQ(fromSkeletons->size(), 20u);
    EXPECT_GT(fromSkeletons->at("Ailier").at("attack1"), 0.0);

    TempDir dir;
    CopyMiniTables(dir.path(), "Configs");
    WriteText(dir.path() / "lengths.json", R"({"Ailier":{"attack1":0.5}})");
    const cfg::ContentPackage package(dir.path());
    EXPECT_FALSE(cfg::ReadAnimationDurations(package).has_value()); // no skeletons in this package
    // With a file given, the lengths come from it, and the missing skeletons no longer matter.
    const auto fromFile = cfg::ReadAnimationDurations(package, dir.path() / "lengths.json");
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_DOUBLE_EQ(fromFile->at("Ailier").at("attack1"), 0.5);
    // A file that does not exist gives no value rather than an exception, just like a package
    // without skeletons.
    EXPECT_FALSE(cfg::ReadAnimationDurations(package, dir.path() / "missing.json").has_value());
}

TEST_F(ContentPackageTest, RefusedHeroSkeletonNamesItsFile) {
    TempDir dir;
    CopyMiniTables(dir.path(), "Configs");
    // Here a skeleton is present but refused. That has to be an error, because an empty result
    // would look like a package that has no skeletons.
    WriteText(dir.path() / "Figures/Ailier_Skeleton.json",
              R"({"bones":[{"name":"root"}],"animations":[{"name":"attack1"}]})");
    const cfg::ContentPackage package(dir.path());
    try {
        (void)cfg::ReadAnimationDurations(package);
        FAIL() << "expected a ConfigError";
    } catch (const cfg::ConfigError& error) {
        // The prefix test makes sure that the message begins with the file name, so the bad
        // skeleton can be found among many.
        EXPECT_EQ(std::string(error.what()).rfind("Ailier_Skeleton.json: ", 0), 0u) << error.what();
    }
}

} // namespace
