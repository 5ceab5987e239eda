/*
 * Checks the list of assets that describes a package: how it is gathered from a folder, written to
 * JSON, read back and looked up by short name. Most tests build a throwaway folder, turn it into a
 * Manifest and query that; one feeds hand-made JSON to the parser, and the last runs on the real
 * asset folder. Failures come back as an empty result plus a reason in the error string, and the
 * tests check that the reason names the culprit.
 */
#include "engine/assets/AssetManifest.h"
#include "engine/assets/Sha256.h"

#include "support/AssetFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Engine;
using TestSupport::TempDir;
using TestSupport::WriteText;

TEST(AssetManifest, KindsByExtension) {
    struct Case {
        const char* path;
        AssetKind kind;
    };
    // Upper-case extensions count like lower-case ones, as rows.CSV and photo.JPG show. In
    // x.dir/noext the dot belongs to the folder, so the file has no extension and falls to Other.
    const Case cases[] = {
        {"AssetRaw/Configs/item_tbitem.json", AssetKind::Text},
        {"a/notes.txt", AssetKind::Text},
        {"a/table.bytes", AssetKind::Text},
        {"a/rows.CSV", AssetKind::Text},
        {"AssetRaw/Actor/Hero_01.prefab", AssetKind::Template},
        {"ui/icon.png", AssetKind::Sprite},
        {"ui/photo.JPG", AssetKind::Sprite},
        {"snd/a.wav", AssetKind::Audio},
        {"snd/b.ogg", AssetKind::Audio},
        {"snd/c.mp3", AssetKind::Audio},
        {"Main.scene", AssetKind::Scene},
        {"x/model.fbx", AssetKind::Other},
        {"x.dir/noext", AssetKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetKindOfPath(c.path), c.kind) << c.path;
    }
}

// Four extra files are laid beside the fixture's assets: the package's own two, one in a hidden
// folder and a half-written ".part". The size of 5 proves that none of them gets in.
TEST(AssetManifest, BuildFromFolderNamesSizesAndHashes) {
    TempDir dir;
    TestSupport::MakeSmallPackage(dir.path());
    WriteText(dir / "manifest.json", "{}"); // the package's own files are not assets
    WriteText(dir / "version.txt", "v1");
    WriteText(dir / ".hidden/secret.json", "{}");
    WriteText(dir / "AssetRaw/Configs/half.json.part", "{");
    std::string error;
    auto m = Manifest::BuildFromFolder(dir.path(), "v1", "DefaultPackage", &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->version, "v1");
    EXPECT_EQ(m->packageName, "DefaultPackage");
    ASSERT_EQ(m->Size(), 5u);
    const ManifestEntry* item = m->Find("item_tbitem");
    ASSERT_NE(item, nullptr);
    // Must match byte for byte what the fixture writes, since both size and hash are derived from
    // it.
    const std::string text = R"([{"id":1,"name":"coin"}])";
    EXPECT_EQ(item->path, "AssetRaw/Configs/item_tbitem.json");
    EXPECT_EQ(item->size, text.size());
    EXPECT_EQ(item->sha256, Sha256::HexOf(text));
    EXPECT_EQ(m->Find("icon_gold")->size, 12u);
    EXPECT_EQ(m->Find("Hero_01")->Kind(), AssetKind::Template);
    EXPECT_EQ(m->Find("manifest"), nullptr);
    EXPECT_EQ(m->Find("secret"), nullptr);
    EXPECT_EQ(m->Find("half"), nullptr);
    // Strictly ascending paths give an order that doesn't depend on how the folder is listed, and
    // they rule out the same path twice.
    for (size_t i = 1; i < m->Entries().size(); ++i) {
        EXPECT_LT(m->Entries()[i - 1].path, m->Entries()[i].path);
    }
}

TEST(AssetManifest, JsonRoundTripThroughFile) {
    TempDir dir;
    TestSupport::MakeSmallPackage(dir / "pkg");
    auto m = Manifest::BuildFromFolder(dir / "pkg", "v0.1");
    ASSERT_TRUE(m);
    std::string error;
    // The test doesn't create "out" itself, so writing has to make the folder. The check after it
    // makes sure that no ".part" file stays behind once the write has succeeded.
    ASSERT_TRUE(m->WriteFile(dir / "out/manifest.json", &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/manifest.json.part"));
    auto back = Manifest::ReadFile(dir / "out/manifest.json", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, *m);
    // Looks up by name in the copy that was read back, so the name lookup must work after parsing
    // as well as after a build.
    EXPECT_EQ(back->Find("allSkillData")->path, "AssetRaw/Configs/allSkillData.json");
    EXPECT_EQ(back->ToJson(), m->ToJson());
}

// An asset's name is its file name without folder or extension, so these two files collide
// although both folder and type differ. The build is refused as a whole instead of picking one of
// them.
TEST(AssetManifest, DuplicateNamesInFolderNameBothPaths) {
    TempDir dir;
    WriteText(dir / "AssetRaw/Configs/item_tbitem.json", "[]");
    WriteText(dir / "AssetRaw/Old/item_tbitem.txt", "x");
    std::string error;
    EXPECT_FALSE(Manifest::BuildFromFolder(dir.path(), "v1", "DefaultPackage", &error));
    EXPECT_NE(error.find("item_tbitem"), std::string::npos) << error;
    EXPECT_NE(error.find("AssetRaw/Configs/item_tbitem.json"), std::string::npos) << error;
    EXPECT_NE(error.find("AssetRaw/Old/item_tbitem.txt"), std::string::npos) << error;
}

TEST(AssetManifest, MalformedJsonIsRefusedWithAReason) {
    // A SHA-256 in hex has 64 digits, so this passes as a well-formed hash and leaves the other
    // field as the reason for a refusal.
    const std::string sha(64, 'a');
    auto asset = [&](const std::string& name, const std::string& path) {
        return nlohmann::json{{"name", name}, {"path", path}, {"size", 1}, {"sha256", sha}};
    };
    auto doc = [&](nlohmann::json assets) {
        // nlohmann::json turns a braced list of pairs with string keys into an object and other
        // lists into an array, so the braces at the call sites decide the shape of the assets.
        return nlohmann::json{{"package", "DefaultPackage"}, {"version", "v1"}, {"assets", assets}}.dump();
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"package":"DefaultPackage","assets":[]})", "lacks"},
        {doc({{{"name", "a"}, {"path", "a.json"}, {"size", -1}, {"sha256", sha}}}), "needs"},
        {doc({{{"name", "a"}, {"path", "a.json"}, {"size", 1}, {"sha256", "xyz"}}}), "sha256"},
        {doc({asset("a", "x/a.json"), asset("a", "y/a.txt")}), "x/a.json"},
        {doc({asset("evil", "../../etc/evil.json")}), "outside the package"},
        {doc({asset("abs", "/etc/abs.json")}), "outside the package"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Manifest::FromJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // The counter-check: the same helpers with a valid entry are accepted, so the refusals above
    // come from the bad values and not from the way the text is built.
    EXPECT_TRUE(Manifest::FromJson(doc({asset("a", "x/a.json")}), &error)) << error;
}

TEST(AssetManifest, ShippedPackageHasEveryConfigAsset) {
    std::string error;
    auto m = Manifest::BuildFromFolder(ZARN_ASSET_DIR, "Simulate", "DefaultPackage", &error);
    ASSERT_TRUE(m) << error;
    const ManifestEntry* skills = m->Find("allSkillData");
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->path, "AssetRaw/Configs/allSkillData.json");
    ASSERT_NE(m->Find("item_tbitem"), nullptr);
    EXPECT_EQ(m->Find("item_tbitem")->path, "AssetRaw/Configs/item_tbitem.json");
    // Counts the paths that begin with the config folder; rfind with position 0 tests the prefix
    // alone. Adding or removing a config file means changing the 22.
    int configs = 0;
    for (const auto& e : m->Entries()) {
        configs += e.path.rfind("AssetRaw/Configs/", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(configs, 22);
}
