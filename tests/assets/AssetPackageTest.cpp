#include "engine/assets/AssetPackage.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Sha256.h"

#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Engine;
using TestSupport::TempDir;
using TestSupport::WriteText;

namespace {

struct Host : Component {};

// googletest makes a new fixture object for each test, so a test may remove or alter files in its
// folder. TearDown also runs after a failed ASSERT, so the silenced log does not leak into the
// next test.
class AssetPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        TestSupport::MakeSmallPackage(dir.path());
    }
    void TearDown() override { Log::SetQuiet(false); }

    // An editor-mode package over the fixture, initialised and pumped once.
    std::unique_ptr<AssetPackage> Editor(World& world) {
        auto p = std::make_unique<AssetPackage>("DefaultPackage");
        p->AttachTo(world);
        auto op = p->InitializeEditorSimulate({dir.path()});
        EXPECT_FALSE(op.IsDone()); // never inside the call
        world.Step();
        // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(op.Succeeded()) << op.Error();
        return p;
    }

    TempDir dir;
};

// The name comes by value because the coroutine outlives the call: its frame keeps the copy, while
// a reference could dangle once it suspends. The two out pointers are written after the wait, so
// their targets must live until then.
Routine AwaitLoad(AssetPackage* p, std::string name, AssetPtr* out, int64_t* frame) {
    AssetHandle h = p->LoadAssetAsync(name);
    co_await h;
    *out = h.GetAsset();
    *frame = Time::frameCount();
}

} // namespace

TEST_F(AssetPackageTest, PlayModeNamesAndValues) {
    EXPECT_EQ(static_cast<int>(EPlayMode::EditorSimulateMode), 0);
    EXPECT_EQ(static_cast<int>(EPlayMode::OfflinePlayMode), 1);
    EXPECT_EQ(static_cast<int>(EPlayMode::HostPlayMode), 2);
    EXPECT_STREQ(PlayModeName(EPlayMode::OfflinePlayMode), "OfflinePlayMode");
}

TEST_F(AssetPackageTest, EditorSyncLoadGivesBytesKindAndPath) {
    World world;
    auto p = Editor(world);
    EXPECT_EQ(p->PlayMode(), EPlayMode::EditorSimulateMode);
    struct Case {
        const char* name;
        AssetKind kind;
        const char* rel;
    };
    const Case cases[] = {
        {"item_tbitem", AssetKind::Text, "AssetRaw/Configs/item_tbitem.json"},
        {"allSkillData", AssetKind::Text, "AssetRaw/Configs/allSkillData.json"},
        {"Hero_01", AssetKind::Template, "AssetRaw/Actor/Hero_01.prefab"},
        {"icon_gold", AssetKind::Sprite, "AssetRaw/UI/icon_gold.png"},
        {"click", AssetKind::Audio, "AssetRaw/Audio/click.wav"},
    };
    for (const auto& c : cases) {
        AssetPtr a = p->LoadAssetSync(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->name, c.name);
        EXPECT_EQ(a->kind, c.kind) << c.name;
        EXPECT_EQ(a->path, dir / c.rel);
        EXPECT_EQ(a->bytes, TestSupport::ReadText(dir / c.rel)) << c.name;
        EXPECT_EQ(p->KindOf(c.name), c.kind);
    }
    // Binary bytes survive, zeros included.
    EXPECT_EQ(p->LoadAssetSync("icon_gold")->bytes.size(), 12u);
}

// The callback stores what it sees in locals that are judged after the Step, since checks inside a
// callback that is not called could not fail.
TEST_F(AssetPackageTest, AsyncLoadCompletesInALaterFrameOnTheMainThread) {
    World world;
    auto p = Editor(world);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id calledOn;
    int64_t calledInFrame = -1;
    int calls = 0;
    const int64_t requestFrame = world.frameCount();
    AssetHandle h = p->LoadAssetAsync("item_tbitem", [&](const AssetHandle& done) {
        ++calls;
        calledOn = std::this_thread::get_id();
        calledInFrame = Time::frameCount();
        EXPECT_NE(done.GetAsset(), nullptr);
    });
    EXPECT_TRUE(h.IsValid());
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(h.GetAsset(), nullptr);
    // Even a finished read waits for the pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(calls, 0);
    world.Step();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_GT(calledInFrame, requestFrame);
    ASSERT_NE(h.GetAsset(), nullptr);
    EXPECT_EQ(h.GetAsset()->Text(), R"([{"id":1,"name":"coin"}])");
    // A callback added after completion runs at once.
    int late = 0;
    h.Completed([&](const AssetHandle&) { ++late; });
    EXPECT_EQ(late, 1);
    world.Step();
    EXPECT_EQ(calls, 1);
}

// A request made inside a callback is served by the next pump, not the one running, so callbacks
// that keep requesting cannot hold up a frame forever. If the first load completes in frame 5, the
// second does in frame 6.
TEST_F(AssetPackageTest, LoadsRequestedByACallbackCompleteInTheNextFrame) {
    World world;
    auto p = Editor(world);
    std::vector<std::pair<std::string, int64_t>> done;
    p->LoadAssetAsync("item_tbitem", [&](const AssetHandle& first) {
        done.emplace_back(first.Name(), Time::frameCount());
        p->LoadAssetAsync("allSkillData", [&](const AssetHandle& second) {
            done.emplace_back(second.Name(), Time::frameCount());
        });
    });
    world.Step();
    ASSERT_EQ(done.size(), 1u);
    world.Step();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].first, "allSkillData");
    EXPECT_EQ(done[1].second, done[0].second + 1);
}

// Four rounds over five names make 20 loads. The names are not in alphabetical order and they
// repeat, so neither sorting nor dropping repeated requests would pass: entry 7, for example, must
// be names[7 % 5], item_tbitem.
TEST_F(AssetPackageTest, ManyAsyncLoadsAllCompleteInTheNextFrameInRequestOrder) {
    World world;
    auto p = Editor(world);
    std::vector<std::string> order;
    const std::vector<std::string> names = {"click", "Hero_01", "item_tbitem", "icon_gold", "allSkillData"};
    for (int round = 0; round < 4; ++round) {
        for (const auto& n : names) {
            // A load without a result pushes a marker in place of its name, so it fails the order
            // check too.
            p->LoadAssetAsync(
                n, [&order](const AssetHandle& h) { order.push_back(h.GetAsset() ? h.Name() : "<none>"); });
        }
    }
    world.Step();
    ASSERT_EQ(order.size(), names.size() * 4);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], names[i % names.size()]);
    }
}

TEST_F(AssetPackageTest, RoutineAwaitsAHandle) {
    World world;
    auto p = Editor(world);
    auto* host = world.CreateObject("boot")->AddComponent<Host>();
    AssetPtr got;
    int64_t frame = -1;
    const int64_t started = world.frameCount();
    host->StartCoroutine(AwaitLoad(p.get(), "Hero_01", &got, &frame));
    EXPECT_EQ(got, nullptr);
    // Two frames, so the test does not depend on whether the routine resumes in the frame that
    // finishes the load or in the one after.
    world.StepFrames(2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->kind, AssetKind::Template);
    EXPECT_GT(frame, started);
    // An empty handle counts as done, so a wait on it ends at once.
    AssetHandle none;
    EXPECT_TRUE(none.IsDone());
    EXPECT_EQ(none.GetAsset(), nullptr);
}

// Both forms of load warn at the request, before a Step. The async handle still ends in the pump
// and calls back with no asset, so a caller can handle success and failure in one place.
TEST_F(AssetPackageTest, MissingNameWarnsAndYieldsNothing) {
    World world;
    auto p = Editor(world);
    LogCapture log;
    EXPECT_EQ(p->LoadAssetSync("nope_tbnope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"nope_tbnope\""), 1);
    bool called = false;
    AssetHandle h = p->LoadAssetAsync("ghost", [&](const AssetHandle& done) {
        called = true;
        EXPECT_EQ(done.GetAsset(), nullptr);
    });
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"ghost\""), 1);
    EXPECT_FALSE(h.IsDone()); // completes in the pump like any load
    world.Step();
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(h.GetAsset(), nullptr);
    EXPECT_FALSE(p->Contains("ghost"));
    // Other is also the kind of a file with an unknown extension, so Contains is what tells a
    // missing name from such a file.
    EXPECT_EQ(p->KindOf("ghost"), AssetKind::Other);
}

TEST_F(AssetPackageTest, FileRemovedAfterTheScanIsReportedNotCrashed) {
    World world;
    auto p = Editor(world);
    // The name stays in the manifest made at initialisation, so the lookup succeeds and it is the
    // read that fails.
    std::filesystem::remove(dir / "AssetRaw/Configs/item_tbitem.json");
    LogCapture log;
    AssetHandle h = p->LoadAssetAsync("item_tbitem");
    world.Step();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.GetAsset(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "item_tbitem"), 1);
}

TEST_F(AssetPackageTest, LoadBeforeInitialisationWarns) {
    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    LogCapture log;
    EXPECT_EQ(p.LoadAssetSync("item_tbitem"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not initialised"), 1);
    EXPECT_FALSE(p.IsReady());
    // No initialisation was started: its operation is empty, done and failed.
    EXPECT_TRUE(p.InitializeOperation().IsDone());
    EXPECT_EQ(p.InitializeOperation().Status(), OperationStatus::Failed);
}

TEST_F(AssetPackageTest, EditorInitialisationFailsOnDuplicateNames) {
    WriteText(dir / "AssetRaw/Other/item_tbitem.csv", "a,b");
    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    LogCapture log;
    auto op = p.InitializeEditorSimulate({dir.path()});
    world.Step();
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_NE(op.Error().find("AssetRaw/Other/item_tbitem.csv"), std::string::npos) << op.Error();
    EXPECT_NE(op.Error().find("AssetRaw/Configs/item_tbitem.json"), std::string::npos) << op.Error();
    EXPECT_EQ(log.Count(LogLevel::Warning, "item_tbitem"), 1);
    EXPECT_FALSE(p.IsReady());
    // allSkillData has no clash itself, but one clash anywhere keeps the whole package from
    // becoming ready.
    EXPECT_EQ(p.LoadAssetSync("allSkillData"), nullptr);
}

TEST_F(AssetPackageTest, InitialisationCallbackRunsInThePumpAndASecondInitialisationFails) {
    AssetPackage p("DefaultPackage");
    int calls = 0;
    auto op = p.InitializeEditorSimulate({dir.path()});
    op.Completed([&](const AsyncOperation& o) {
        ++calls;
        EXPECT_TRUE(o.Succeeded());
    });
    EXPECT_EQ(calls, 0);
    p.Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.ActiveManifest().Size(), 5u);
    auto again = p.InitializeOffline({dir.path()});
    p.Pump();
    // The second attempt fails through its own operation and leaves the first one's state alone:
    // the mode does not become offline.
    EXPECT_EQ(again.Status(), OperationStatus::Failed);
    EXPECT_EQ(p.PlayMode(), EPlayMode::EditorSimulateMode);
}

TEST_F(AssetPackageTest, OfflineReadsAnInstalledCopyAndRefusesTamperedFiles) {
    TempDir installed;
    TestSupport::MakeSmallPackage(installed.path());
    // Made before the files are altered, so it holds the sizes and hashes of the originals.
    auto m = Manifest::BuildFromFolder(installed.path(), "v0.1");
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->WriteFile(installed / "manifest.json"));
    // Same size, other bytes: only the hash can tell.
    WriteText(installed / "AssetRaw/Configs/item_tbitem.json", R"([{"id":2,"name":"coin"}])");
    // Other size.
    WriteText(installed / "AssetRaw/Actor/Hero_01.prefab", R"({"name":"Hero_01","extra":1})");

    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    auto op = p.InitializeOffline({installed.path()});
    // Initialisation succeeds in spite of the altered files: a file's contents are checked when
    // its asset is loaded.
    world.Step();
    ASSERT_TRUE(op.Succeeded()) << op.Error();
    EXPECT_EQ(p.PackageVersion(), "v0.1");

    LogCapture log;
    EXPECT_EQ(p.LoadAssetSync("item_tbitem"), nullptr);
    // Both item texts are 24 bytes long, so the size matches and the SHA-256 is what refuses the
    // file.
    EXPECT_EQ(log.Count(LogLevel::Warning, "SHA-256"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "item_tbitem"), 1);
    AssetHandle hero = p.LoadAssetAsync("Hero_01");
    world.Step();
    EXPECT_TRUE(hero.IsDone());
    EXPECT_EQ(hero.GetAsset(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Hero_01"), 1);
    // The changed length gives Hero_01 away, and the warning compares it with the manifest.
    EXPECT_EQ(log.Count(LogLevel::Warning, "the manifest says"), 1);
    // Untouched files still load.
    AssetPtr skills = p.LoadAssetSync("allSkillData");
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->Text(), R"({"skills":[]})");
}

// The fixture folder holds assets but no manifest.json. Editor mode would scan it; offline mode
// needs the file and does not fall back to a scan.
TEST_F(AssetPackageTest, OfflineWithoutManifestFails) {
    AssetPackage p("DefaultPackage");
    LogCapture log;
    auto op = p.InitializeOffline({dir.path()});
    p.Pump();
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_NE(op.Error().find("manifest.json"), std::string::npos) << op.Error();
    EXPECT_EQ(log.Count(LogLevel::Warning, "installed package"), 1);
    EXPECT_EQ(p.LoadAssetSync("item_tbitem"), nullptr);
}

// Files and manifest agree here, so the package name is the one thing wrong, and the error has to
// give the name found.
TEST_F(AssetPackageTest, OfflineRefusesTheManifestOfAnotherPackage) {
    auto m = Manifest::BuildFromFolder(dir.path(), "v1", "OtherPackage");
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->WriteFile(dir / "manifest.json"));
    AssetPackage p("DefaultPackage");
    auto op = p.InitializeOffline({dir.path()});
    p.Pump();
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_NE(op.Error().find("OtherPackage"), std::string::npos);
}

TEST_F(AssetPackageTest, DetachedPackageIsNoLongerPumped) {
    World world;
    auto p = Editor(world);
    AssetHandle h = p->LoadAssetAsync("click");
    // Detach does not cancel the request: it stays queued and finishes with the next Pump, here
    // one called by hand.
    p->Detach();
    world.StepFrames(3);
    EXPECT_FALSE(h.IsDone());
    p->Pump();
    EXPECT_TRUE(h.IsDone());
}

TEST_F(AssetPackageTest, PackageDestroyedWithPendingWorkEndsItsHandlesWithoutCallbacks) {
    World world;
    // Declared outside the block so that they outlive the package, which is destroyed at the
    // closing brace while the world goes on.
    AssetHandle h;
    AsyncOperation init;
    bool called = false;
    {
        auto p = Editor(world);
        init = p->InitializeOperation();
        EXPECT_TRUE(init.Succeeded());
        h = p->LoadAssetAsync("click", [&](const AssetHandle&) { called = true; });
        EXPECT_FALSE(h.IsDone());
    }
    world.StepFrames(2); // the hook left behind does nothing
    EXPECT_FALSE(called);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.GetAsset(), nullptr);
    EXPECT_TRUE(init.IsDone());
    // Even an initialisation that had succeeded reads as Failed once the package is gone, so a
    // caller has to take the outcome while the package lives.
    EXPECT_EQ(init.Status(), OperationStatus::Failed);
}

// Counted in frames: the load finishes in the first Step, is readable after the second and gone
// after the third. Code that needs the asset longer keeps the AssetPtr, not the handle.
TEST_F(AssetPackageTest, ResultStaysReadableForTwoFramesThenTheHandleGoesStale) {
    World world;
    auto p = Editor(world);
    AssetHandle h = p->LoadAssetAsync("item_tbitem");
    world.Step(); // completes
    AssetPtr kept = h.GetAsset();
    ASSERT_NE(kept, nullptr);
    world.Step(); // still readable in the next frame
    EXPECT_EQ(h.GetAsset(), kept);
    EXPECT_EQ(h.Name(), "item_tbitem");
    world.Step();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.GetAsset(), nullptr);
    EXPECT_EQ(kept->Text(), R"([{"id":1,"name":"coin"}])"); // the asset lives with its holder
    // A new load reuses the slot; the stale handle does not see it.
    AssetHandle next = p->LoadAssetAsync("allSkillData");
    EXPECT_FALSE(next.IsDone());
    // If the old handle followed the slot, it would read as not done here, together with the new
    // one.
    EXPECT_TRUE(h.IsDone());
    world.Step();
    EXPECT_EQ(h.GetAsset(), nullptr);
    ASSERT_NE(next.GetAsset(), nullptr);
}

TEST_F(AssetPackageTest, RegistryFindsPackagesByName) {
    // The registry is shared by the whole process, so packages left by another test are cleared
    // first.
    AssetSystem::DestroyAll();
    AssetPackage& a = AssetSystem::CreatePackage("DefaultPackage");
    EXPECT_EQ(&AssetSystem::CreatePackage("DefaultPackage"), &a);
    EXPECT_EQ(AssetSystem::GetPackage("DefaultPackage"), &a);
    EXPECT_EQ(AssetSystem::GetPackage("Other"), nullptr);
    AssetSystem::SetDefaultPackage(&a);
    EXPECT_EQ(AssetSystem::DefaultPackage(), &a);
    // Destroying the default package has to reset the default too, or DefaultPackage would return
    // a dangling pointer.
    AssetSystem::DestroyPackage("DefaultPackage");
    EXPECT_EQ(AssetSystem::GetPackage("DefaultPackage"), nullptr);
    EXPECT_EQ(AssetSystem::DefaultPackage(), nullptr);
}

TEST_F(AssetPackageTest, ShippedPackageLoadsEveryConfigAsync) {
    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    p.InitializeEditorSimulate({ZARN_ASSET_DIR});
    world.Step();
    ASSERT_TRUE(p.IsReady());
    std::vector<AssetHandle> handles;
    for (const auto& e : p.ActiveManifest().Entries()) {
        if (e.path.rfind("AssetRaw/Configs/", 0) == 0) {
            handles.push_back(p.LoadAssetAsync(e.name));
        }
    }
    ASSERT_EQ(handles.size(), 22u);
    world.Step();
    for (const auto& h : handles) {
        ASSERT_NE(h.GetAsset(), nullptr) << h.Name();
        // Compares the loaded bytes with the hash taken in the scan, so a cut or mixed-up read
        // would show.
        EXPECT_EQ(Sha256::HexOf(h.GetAsset()->bytes), p.ActiveManifest().Find(h.Name())->sha256);
    }
}

TEST_F(AssetPackageTest, CallbackMayDestroyItsPackage) {
    World world;
    AssetSystem::DestroyAll();
    AssetPackage& p = AssetSystem::CreatePackage("DefaultPackage");
    p.AttachTo(world);
    p.InitializeEditorSimulate({dir.path()});
    world.Step();
    ASSERT_TRUE(p.IsReady());
    bool secondCalled = false;
    // Destroys the package while its own Pump is still running, so the pump must not touch the
    // package after the callback returns. From then on p dangles, which is why the checks ask the
    // registry and the handle instead.
    p.LoadAssetAsync("click", [](const AssetHandle& h) {
        EXPECT_NE(h.GetAsset(), nullptr);
        AssetSystem::DestroyPackage("DefaultPackage");
    });
    // Requested second, so it would be next in the same pump. It has to end without its callback
    // and without an asset.
    AssetHandle second = p.LoadAssetAsync("Hero_01", [&](const AssetHandle&) { secondCalled = true; });
    world.Step();
    EXPECT_EQ(AssetSystem::GetPackage("DefaultPackage"), nullptr);
    EXPECT_FALSE(secondCalled);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(second.GetAsset(), nullptr);
    // The world has to keep stepping after the package attached to it is gone.
    world.Step();
}

// Links inside a package folder: one to another file of the package is an asset like any other; one
// to a file outside refuses the scan, naming the link; a link to a folder outside is not followed.
TEST_F(AssetPackageTest, EditorScanRefusesALinkThatLeavesThePackage) {
    namespace fs = std::filesystem;
    TempDir outside;
    WriteText(outside / "passwd", "root:x:0:0:root:/root:/bin/bash\n");
    WriteText(outside / "Hidden/secret.json", R"({"secret":1})");
    fs::create_directories(dir / "AssetRaw/Links");
    fs::create_symlink(dir / "AssetRaw/Configs/allSkillData.json", dir / "AssetRaw/Links/skills_copy.json");
    fs::create_directory_symlink(outside / "Hidden", dir / "AssetRaw/Links/Hidden");
    {
        World world;
        auto p = Editor(world);
        AssetPtr copy = p->LoadAssetSync("skills_copy");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Text(), R"({"skills":[]})");
        EXPECT_FALSE(p->Contains("secret"));
    }

    fs::create_symlink(outside / "passwd", dir / "AssetRaw/Configs/item_tbitem2.json");
    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    auto op = p.InitializeEditorSimulate({dir.path()});
    world.Step();
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_NE(op.Error().find("item_tbitem2.json is a link that leaves the package"), std::string::npos)
        << op.Error();
    EXPECT_FALSE(p.IsReady());
}

// An installed copy whose folder was swapped for a link to another folder with the same bytes: the
// manifest's size and hash cannot tell, the link check refuses the read. A manifest that is itself
// a link out is refused too.
TEST_F(AssetPackageTest, OfflineRefusesFilesReachedThroughALinkOutOfThePackage) {
    namespace fs = std::filesystem;
    TempDir installed, outside;
    TestSupport::MakeSmallPackage(installed.path());
    auto m = Manifest::BuildFromFolder(installed.path(), "v0.1");
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->WriteFile(installed / "manifest.json"));
    fs::rename(installed / "AssetRaw/Configs", outside / "Configs");
    fs::create_directory_symlink(outside / "Configs", installed / "AssetRaw/Configs");

    World world;
    AssetPackage p("DefaultPackage");
    p.AttachTo(world);
    auto op = p.InitializeOffline({installed.path()});
    world.Step();
    ASSERT_TRUE(op.Succeeded()) << op.Error();
    LogCapture log;
    EXPECT_EQ(p.LoadAssetSync("item_tbitem"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "is a link that leaves the package"), 1);
    AssetHandle skills = p.LoadAssetAsync("allSkillData");
    world.Step();
    EXPECT_TRUE(skills.IsDone());
    EXPECT_EQ(skills.GetAsset(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "is a link that leaves the package"), 2);
    EXPECT_NE(p.LoadAssetSync("Hero_01"), nullptr); // the real files still load

    fs::rename(installed / "manifest.json", outside / "manifest.json");
    fs::create_symlink(outside / "manifest.json", installed / "manifest.json");
    AssetPackage q("DefaultPackage2");
    auto again = q.InitializeOffline({installed.path()});
    q.Pump();
    EXPECT_EQ(again.Status(), OperationStatus::Failed);
    EXPECT_NE(again.Error().find("leaves the package"), std::string::npos) << again.Error();
}
