/*
 * Packs a source folder with PackPackage and judges the result by what lands on disk. One test
 * opens the output as an offline package and compares the loaded bytes with the source, one packs
 * twice into the same place, and one checks that refused input leaves the folders as they were.
 * Each test builds its own temporary folders.
 */
#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageBuilder.h"

#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::TempDir;
using TestSupport::WriteText;
namespace fs = std::filesystem;

TEST(AssetPack, OutputIsAnInstalledCopyThatOfflineModeReads) {
    TempDir src, out;
    TestSupport::MakeSmallPackage(src.path());
    std::string error;
    Manifest written;
    ASSERT_EQ(PackPackage(src.path(), out / "pkg", "v3", "DefaultPackage", &error, &written), PackResult::Ok)
        << error;
    EXPECT_EQ(written.Size(), 5u);
    EXPECT_EQ(TestSupport::ReadText(out / "pkg/version.txt"), "v3\n");
    auto onDisk = Manifest::ReadFile(out / "pkg/manifest.json");
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, written);

    Log::SetQuiet(true);
    AssetPackage p("DefaultPackage");
    auto init = p.InitializeOffline({out / "pkg"});
    // Initialisation finishes in Pump, called by hand here because the package is attached to no
    // world. The log is switched back on before the next ASSERT, which could leave the test early.
    p.Pump();
    Log::SetQuiet(false);
    ASSERT_TRUE(init.Succeeded()) << init.Error();
    EXPECT_EQ(p.PackageVersion(), "v3");
    for (const auto& e : written.Entries()) {
        AssetPtr a = p.LoadAssetSync(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->bytes, TestSupport::ReadText(src / e.path));
        EXPECT_EQ(a->path, out / "pkg" / e.path);
    }
}

TEST(AssetPack, EarlierOutputIsReplacedWholly) {
    TempDir src, out;
    TestSupport::MakeSmallPackage(src.path());
    std::string error;
    ASSERT_EQ(PackPackage(src.path(), out.path(), "v1", "DefaultPackage", &error), PackResult::Ok) << error;
    fs::remove(src / "AssetRaw/Audio/click.wav");
    // The second run may replace the folder because it holds an earlier package; a folder with
    // foreign files is refused, as the next test shows.
    ASSERT_EQ(PackPackage(src.path(), out.path(), "v2", "DefaultPackage", &error), PackResult::Ok) << error;
    EXPECT_FALSE(fs::exists(out / "AssetRaw/Audio/click.wav")); // no stale file survives
    EXPECT_EQ(Manifest::ReadFile(out / "manifest.json")->version, "v2");
}

TEST(AssetPack, BadInputIsRefusedAndNothingIsWritten) {
    TempDir src, other;
    TestSupport::MakeSmallPackage(src.path());
    WriteText(other / "mine/notes.txt", "keep me");
    TempDir dup;
    WriteText(dup / "a/item_tbitem.json", "[]");
    WriteText(dup / "b/item_tbitem.json", "[]");
    struct Case {
        fs::path source;
        fs::path out;
        std::string version;
        const char* reason;
    };
    // Overlap is refused both ways round: output inside the source, and source inside the output.
    const Case cases[] = {
        {src / "absent", other / "o1", "v1", "does not exist"},
        {src.path(), src / "packed", "v1", "overlap"},
        {src / "AssetRaw", src.path(), "v1", "overlap"},
        {src.path(), other / "mine", "v1", "neither empty nor"},
        {dup.path(), other / "o2", "v1", "a/item_tbitem.json"},
        {src.path(), other / "o3", "../up", "not a folder-safe name"},
        {src.path(), other / "o4", "", "not a folder-safe name"},
    };
    // The cases share their folders, which works because a refused call must not write: a stray
    // file could disturb a later case or the checks after the loop.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(PackPackage(c.source, c.out, c.version, "DefaultPackage", &error), PackResult::BadInput)
            << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(TestSupport::ReadText(other / "mine/notes.txt"), "keep me");
    EXPECT_FALSE(fs::exists(other / "o1"));
    EXPECT_FALSE(fs::exists(src / "packed"));
}
