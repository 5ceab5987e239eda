#include "engine/assets/AssetManifest.h"
#include "engine/assets/Sha256.h"

#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

using namespace Engine;
using TestSupport::TempDir;
using TestSupport::WriteText;

// The extension is compared without regard to case (rows.CSV, photo.JPG). In x.dir/noext the dot
// belongs to the folder, and the kind must still be Other.
TEST(AssetManifest, KindsByExtension) {
    struct Case {
        const char* path;
        AssetKind kind;
    };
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
    // The five fixture assets remain. The four files written above are left out: the package's own
    // manifest.json and version.txt, one under a folder starting with a dot, and one ending in
    // .part.
    ASSERT_EQ(m->Size(), 5u);
    const ManifestEntry* item = m->Find("item_tbitem");
    ASSERT_NE(item, nullptr);
    // Must stay byte for byte what the fixture writes, since both the length and the hash are
    // compared with it.
    const std::string text = R"([{"id":1,"name":"coin"}])";
    EXPECT_EQ(item->path, "AssetRaw/Configs/item_tbitem.json");
    EXPECT_EQ(item->size, text.size());
    EXPECT_EQ(item->sha256, Sha256::HexOf(text));
    EXPECT_EQ(m->Find("icon_gold")->size, 12u);
    EXPECT_EQ(m->Find("Hero_01")->Kind(), AssetKind::Template);
    EXPECT_EQ(m->Find("manifest"), nullptr);
    EXPECT_EQ(m->Find("secret"), nullptr);
    EXPECT_EQ(m->Find("half"), nullptr);
    // Strictly less between neighbours shows two things at once: the entries are sorted by path,
    // and no path occurs twice.
    for (size_t i = 1; i < m->Entries().size(); ++i) {
        EXPECT_LT(m->Entries()[i - 1].path, m->Entries()[i].path);
    }
}

// The package sits in pkg and the manifest goes to out, so writing it adds nothing to the scanned
// folder. The test does not create out itself; WriteFile has to.
TEST(AssetManifest, JsonRoundTripThroughFile) {
    TempDir dir;
    TestSupport::MakeSmallPackage(dir / "pkg");
    auto m = Manifest::BuildFromFolder(dir / "pkg", "v0.1");
    ASSERT_TRUE(m);
    std::string error;
    ASSERT_TRUE(m->WriteFile(dir / "out/manifest.json", &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/manifest.json.part"));
    auto back = Manifest::ReadFile(dir / "out/manifest.json", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, *m);
    EXPECT_EQ(back->Find("allSkillData")->path, "AssetRaw/Configs/allSkillData.json");
    EXPECT_EQ(back->ToJson(), m->ToJson());
}

// An asset's name is its file name without folder and extension, so both paths become item_tbitem.
// The build has to fail as a whole rather than keep one of them, and the message has to give both
// paths so that the clash can be found.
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
    // 64 hex digits, the length of a SHA-256 in hex, so that entries from the helper are not
    // refused for their hash before the rule under test is reached.
    const std::string sha(64, 'a');
    // The size is a json value and not an integer so that a case can pass -1, 1.5 or 3e50 to the
    // parser.
    auto asset = [&](const std::string& name, const std::string& path, nlohmann::json size = 1) {
        return nlohmann::json{{"name", name}, {"path", path}, {"size", size}, {"sha256", sha}};
    };
    // The entries are built into an explicit array: a json made from a braced list of one
    // element is that element itself under one compiler and an array of it under the other.
    auto doc = [&](const std::vector<nlohmann::json>& assets) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& a : assets) {
            list.push_back(a);
        }
        return nlohmann::json{{"package", "DefaultPackage"}, {"version", "v1"}, {"assets", list}}.dump();
    };
    const std::string maxSize = std::to_string(UINT64_MAX);
    struct Case {
        std::string text;
        const char* reason;
    };
    // Raw texts stand where the helpers cannot reach: a json object holds a key once, and 1e400
    // does not fit a double. The NUL case passes the length 7 because a plain literal would end at
    // the zero byte, leaving just "a". The path a/../../evil.json goes down one folder and up two,
    // so it ends outside. In the last case UINT64_MAX + 1 would wrap to 0 in 64 bits.
    const Case cases[] = {
        {"not json", "manifest: /: not valid JSON: "},
        {"[]", "manifest is not a JSON object"},
        {R"({"package":"DefaultPackage","assets":[]})", "lacks"},
        {R"({"package":"DefaultPackage","version":"v1","version":"v2","assets":[]})",
         "/version: key \"version\" given twice"},
        {doc({"a.json"}), "/assets/0: an asset needs"},
        {doc({asset("a", "a.json", -1)}),
         "/assets/0/size: expected a byte count (a whole number from 0), found -1"},
        {doc({asset("a", "a.json", 1.5)}), "/assets/0/size: expected a byte count"},
        {doc({asset("a", "a.json", 3e50)}), "/assets/0/size: expected a byte count"},
        {R"({"package":"P","version":"v","assets":[{"name":"a","path":"a","size":1e400,"sha256":""}]})",
         "/assets/0/size: number 1e400 is outside the range of a double"},
        {doc({{{"name", "a"}, {"path", "a.json"}, {"size", 1}, {"sha256", "xyz"}}}), "/assets/0/sha256"},
        {doc({asset("a", "x/a.json"), asset("a", "y/a.txt")}),
         "/assets/1: asset name \"a\" is used by two files: x/a.json and y/a.txt"},
        {doc({asset("a", "x/a.json"), asset("b", "x/a.json")}), "/assets/1: path x/a.json is listed twice"},
        {doc({asset("", "x/a.json")}), "/assets/0: an asset of x/a.json has an empty name"},
        {doc({asset("a", "")}), "has an empty path"},
        {doc({asset("evil", "../../etc/evil.json")}), "outside the package"},
        {doc({asset("evil", "a/../../evil.json")}), "outside the package"},
        {doc({asset("abs", "/etc/abs.json")}), "outside the package"},
        {doc({asset("win", "a\\b.json")}), "outside the package"},
        {doc({asset("a", "x//a.json")}), "an empty segment in its path: x//a.json"},
        {doc({asset("a", "x/a.json/")}), "an empty segment"},
        {doc({asset("a", "./a.json")}), "a \".\" segment"},
        {doc({asset("a", std::string("a\0.json", 7))}), "a NUL byte in its path"},
        {doc({asset("manifest", "manifest.json")}), "the path of the package's own manifest.json"},
        {doc({asset("version", "version.txt")}), "the path of the package's own version.txt"},
        {doc({asset("a", "a.json", nlohmann::json(UINT64_MAX)), asset("b", "b.json", 1)}),
         "the sizes add up to more than"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Manifest::FromJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // The counterpart to the refusals: an unspoilt entry from the same helper is accepted, so the
    // cases above fail for what they change and not for what the helper adds.
    auto one = Manifest::FromJson(doc({asset("a", "x/a.json")}), &error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->Size(), 1u);
    // The largest sizes that still add up, a manifest file in a subfolder, and a byte-order mark.
    auto big = Manifest::FromJson("\xEF\xBB\xBF" + doc({asset("a", "a.json", nlohmann::json(UINT64_MAX - 1)),
                                                        asset("m", "sub/manifest.json", 1)}),
                                  &error);
    // UINT64_MAX - 1 plus 1 is exactly the limit and passes, one below the refused sum. The name
    // manifest.json is reserved at the package root, not in subfolders.
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->TotalBytes(), UINT64_MAX);
    EXPECT_EQ(maxSize, std::to_string(big->TotalBytes()));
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
    int configs = 0;
    for (const auto& e : m->Entries()) {
        // rfind from position 0 can match at the start only, so this is a prefix test.
        configs += e.path.rfind("AssetRaw/Configs/", 0) == 0 ? 1 : 0;
    }
    // Adding or removing a file under AssetRaw/Configs means changing this count, and the same 22
    // in AssetPackageTest.
    EXPECT_EQ(configs, 22);
}

// A manifest of many entries, listed out of path order: read in one pass, sorted by path, every name
// found, and a duplicate at the very end still reported with both paths. (The time it takes is
// measured by bench_manifest.)
TEST(AssetManifest, ManyEntriesAreReadSortedAndIndexed) {
    constexpr int kCount = 100000;
    const std::string sha(64, 'c');
    auto entry = [&](int i) {
        char path[64];
        std::snprintf(path, sizeof path, "AssetRaw/Many/%06d/a%d.json", i, i);
        return nlohmann::json{
            {"name", "a" + std::to_string(i)}, {"path", path}, {"size", i}, {"sha256", sha}};
    };
    nlohmann::json list = nlohmann::json::array();
    for (int i = kCount - 1; i >= 0; --i) {
        list.push_back(entry(i));
    }
    nlohmann::json doc{{"package", "DefaultPackage"}, {"version", "v9"}, {"assets", list}};
    std::string error;
    const auto m = Manifest::FromJson(doc.dump(), &error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->Size(), static_cast<size_t>(kCount));
    EXPECT_EQ(m->TotalBytes(), static_cast<uint64_t>(kCount) * (kCount - 1) / 2);
    EXPECT_TRUE(
        std::is_sorted(m->Entries().begin(), m->Entries().end(),
                       [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; }));
    EXPECT_EQ(m->Entries().front().name, "a0");
    EXPECT_EQ(m->Entries().back().name, "a" + std::to_string(kCount - 1));
    for (int i : {0, 1, kCount / 2, kCount - 1}) {
        const ManifestEntry* e = m->Find("a" + std::to_string(i));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->size, static_cast<uint64_t>(i));
    }
    EXPECT_EQ(m->Find("a" + std::to_string(kCount)), nullptr);
    // The same list read back from its own text is the same manifest.
    EXPECT_EQ(Manifest::FromJson(m->ToJson()), m);

    doc["assets"].push_back(
        {{"name", "a7"}, {"path", "AssetRaw/Other/a7.json"}, {"size", 1}, {"sha256", sha}});
    EXPECT_FALSE(Manifest::FromJson(doc.dump(), &error));
    EXPECT_EQ(error, "/assets/" + std::to_string(kCount) +
                         ": asset name \"a7\" is used by two files: AssetRaw/Many/000007/a7.json and "
                         "AssetRaw/Other/a7.json");
}

// A manifest file is bounded: a device that never ends is refused, not read for ever.
TEST(AssetManifest, ReadFileIsBounded) {
    std::string error;
    EXPECT_FALSE(Manifest::ReadFile("/dev/zero", &error));
    EXPECT_NE(error.find("larger than " + std::to_string(kMaxManifestBytes) + " bytes"), std::string::npos)
        << error;
}
