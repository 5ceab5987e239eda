// Host play mode against a real HTTP server on the loopback address.
#include "engine/Log.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/Sha256.h"

#include "tests/support/AssetFixture.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace Engine;
using TestSupport::TempDir;
using TestSupport::TestHttpServer;
using TestSupport::WriteText;
namespace fs = std::filesystem;

namespace {

// Downloads are checked against these exact texts, and their sizes add up to the expected download
// total, so both may be edited freely as long as they differ from the shipped content.
const std::string kItemV2 = R"([{"id":1,"name":"coin"},{"id":2,"name":"gem"}])";
const std::string kNewV2 = R"({"wave":1})";

// Shipped content is version v1; the server holds v2, in which item_tbitem changed and
// monsterwave_tbmonsterwave is new.
class AssetHostTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs on a half-built
    // package. TearDown still follows and restores logging.
    void SetUp() override {
        Log::SetQuiet(true);
        TestSupport::MakeSmallPackage(builtin.path());
        auto v1 = Manifest::BuildFromFolder(builtin.path(), "v1");
        ASSERT_TRUE(v1);
        ASSERT_TRUE(v1->WriteFile(builtin / "manifest.json"));

        // The served version begins as the same small package, so untouched files have equal
        // digests in both manifests and need no download. Both edits must come before
        // BuildFromFolder, because the manifest describes the files as they are at that moment.
        const fs::path v2 = served / "DefaultPackage/v2";
        TestSupport::MakeSmallPackage(v2);
        WriteText(v2 / "AssetRaw/Configs/item_tbitem.json", kItemV2);
        WriteText(v2 / "AssetRaw/Configs/monsterwave_tbmonsterwave.json", kNewV2);
        auto m2 = Manifest::BuildFromFolder(v2, "v2");
        ASSERT_TRUE(m2);
        ASSERT_TRUE(m2->WriteFile(v2 / "manifest.json"));
        // The line break belongs to the served file; the version handed to callers is expected to
        // be plain "v2" without it.
        WriteText(served / "DefaultPackage/version.txt", "v2\n");
    }
    void TearDown() override { Log::SetQuiet(false); }

    // Without a fallback address the main server takes both roles, so retries reach the same
    // server. Every package started in one test shares the cache folder, which lets a second start
    // find what the first one saved. The query captures the fixture, so a package must not outlive
    // it.
    HostPlayModeParameters Params(const std::string& mainUrl, const std::string& fallbackUrl = {}) {
        HostPlayModeParameters p;
        p.builtinRoot = builtin.path();
        p.queryBuiltinFile = [this](const std::string& file) {
            asked.insert(file);
            return fs::is_regular_file(builtin / file);
        };
        p.mainServer = mainUrl;
        p.fallbackServer = fallbackUrl.empty() ? mainUrl : fallbackUrl;
        p.cacheRoot = cache.path();
        return p;
    }

    // Pumps until `op` is done; false after `seconds` of waiting.
    static bool PumpUntilDone(AssetPackage& p, const AsyncOperation& op, double seconds = 5) {
        // The steady clock keeps the deadline unaffected by changes to the system time. The short
        // sleep leaves the processor to the server and the transfers between pumps.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!op.IsDone() && std::chrono::steady_clock::now() < deadline) {
            p.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        p.Pump(); // log lines posted after the outcome
        return op.IsDone();
    }

    // Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. The
    // package is therefore returned even when initialisation failed, and the test goes on with it.
    std::unique_ptr<AssetPackage> Started(const HostPlayModeParameters& params) {
        auto p = std::make_unique<AssetPackage>("DefaultPackage");
        auto init = p->InitializeHost(params);
        EXPECT_TRUE(PumpUntilDone(*p, init));
        EXPECT_TRUE(init.Succeeded()) << init.Error();
        return p;
    }

    // Version v2's manifest in place, as after a successful update.
    void UpdateToV2(AssetPackage& p) {
        // The last argument is the time limit in seconds. A failed ASSERT leaves only this helper,
        // not the calling test, so later failures in that test may merely follow from this one.
        auto op = p.UpdatePackageManifest("v2", true, 2);
        ASSERT_TRUE(PumpUntilDone(p, op));
        ASSERT_TRUE(op.Succeeded()) << op.Error();
    }

    // The local package still serves the unchanged shipped assets.
    static void ExpectUsable(AssetPackage& p) {
        // Both assets are the same in v1 and v2, so this check holds whichever manifest is active
        // and whatever became of the downloads.
        AssetPtr skills = p.LoadAssetSync("allSkillData");
        ASSERT_NE(skills, nullptr);
        EXPECT_EQ(skills->Text(), R"({"skills":[]})");
        EXPECT_NE(p.LoadAssetSync("Hero_01"), nullptr);
    }

    // No unfinished or unchecked file is left in the cache.
    void ExpectNoPartialFiles() {
        // The search is recursive because downloaded files lie in a subfolder of the cache, not at
        // its top.
        for (const auto& e : fs::recursive_directory_iterator(cache.path())) {
            EXPECT_NE(e.path().extension(), ".part") << e.path();
        }
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's cache or recorded
    // queries. The members outlive the server and packages that a test body creates as locals.
    TempDir builtin, served, cache;
    std::set<std::string> asked;
};

} // namespace

TEST_F(AssetHostTest, InitialisesFromTheShippedManifestThroughTheQuery) {
    TestHttpServer server(served.path());
    auto p = Started(Params(server.Url()));
    EXPECT_EQ(p->PlayMode(), EPlayMode::HostPlayMode);
    EXPECT_EQ(p->PackageVersion(), "v1");
    // Shows that the shipped manifest is found by asking the query, not by looking at the disk
    // directly.
    EXPECT_TRUE(asked.count("manifest.json"));
    AssetPtr item = p->LoadAssetSync("item_tbitem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->path, builtin / "AssetRaw/Configs/item_tbitem.json");
    EXPECT_TRUE(server.Requests().empty()); // starting needs no server
}

TEST_F(AssetHostTest, VersionManifestAndDownloadSucceed) {
    TestHttpServer server(served.path());
    auto p = Started(Params(server.Url()));

    auto version = p->RequestPackageVersion(true, 2);
    // The request returns at once with a pending operation; its outcome is not available until the
    // package has been pumped.
    EXPECT_FALSE(version.IsDone());
    ASSERT_TRUE(PumpUntilDone(*p, version));
    ASSERT_TRUE(version.Succeeded()) << version.Error();
    EXPECT_EQ(version.Value(), "v2");
    ASSERT_EQ(server.Requests().size(), 1u);
    // rfind with position 0 tests for a prefix. The value after "t=" is left open. The suffix goes
    // with the true passed above: the fallback test passes false and expects the bare path.
    EXPECT_EQ(server.Requests()[0].rfind("/DefaultPackage/version.txt?t=", 0), 0u) << server.Requests()[0];

    auto manifest = p->UpdatePackageManifest(version.Value(), true, 2);
    ASSERT_TRUE(PumpUntilDone(*p, manifest));
    ASSERT_TRUE(manifest.Succeeded()) << manifest.Error();
    EXPECT_EQ(p->PackageVersion(), "v2");
    EXPECT_TRUE(p->Contains("monsterwave_tbmonsterwave"));
    // Activating a manifest also saves it in the cache, and the restart at the end of this test
    // depends on that copy.
    ASSERT_TRUE(fs::exists(cache / "manifest.json"));
    EXPECT_EQ(Manifest::ReadFile(cache / "manifest.json")->version, "v2");

    // Only the changed and the new file are fetched: the rest ships with the application.
    PackageDownloader downloader = p->CreateResourceDownloader(10, 3, 2);
    EXPECT_EQ(downloader.TotalDownloadCount(), 2);
    EXPECT_EQ(downloader.TotalDownloadBytes(), kItemV2.size() + kNewV2.size());
    auto download = downloader.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, download));
    EXPECT_TRUE(download.Succeeded()) << download.Error();
    EXPECT_EQ(downloader.CurrentDownloadCount(), 2);
    EXPECT_TRUE(downloader.FailedFiles().empty());
    // One request means the first attempt was accepted, although three retries were allowed.
    EXPECT_EQ(server.CountRequests("/DefaultPackage/v2/AssetRaw/Configs/item_tbitem.json"), 1);
    ExpectNoPartialFiles();

    AssetPtr item = p->LoadAssetSync("item_tbitem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), kItemV2);
    AssetHandle wave = p->LoadAssetAsync("monsterwave_tbmonsterwave");
    p->Pump();
    ASSERT_NE(wave.GetAsset(), nullptr);
    EXPECT_EQ(wave.GetAsset()->Text(), kNewV2);
    ExpectUsable(*p);

    EXPECT_TRUE(p->CreateResourceDownloader(10, 3, 2).NothingToDownload());

    // The next start begins from the saved manifest and the cache, without the server.
    p.reset();
    // Nothing listens on this port, so a start that needed the network would fail. Reporting v2
    // shows that the saved manifest takes precedence over the shipped v1 one, which is still in
    // place.
    auto again = Started(Params("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort())));
    EXPECT_EQ(again->PackageVersion(), "v2");
    ASSERT_NE(again->LoadAssetSync("item_tbitem"), nullptr);
    EXPECT_EQ(again->LoadAssetSync("item_tbitem")->Text(), kItemV2);
}

TEST_F(AssetHostTest, FileNotShippedPerTheQueryIsDownloaded) {
    TestHttpServer server(served.path());
    auto params = Params(server.Url());
    // The application's own file list lacks the sound, although the file exists on disk.
    params.queryBuiltinFile = [this](const std::string& file) {
        return file != "AssetRaw/Audio/click.wav" && fs::is_regular_file(builtin / file);
    };
    auto p = Started(params);
    LogCapture log;
    EXPECT_EQ(p->LoadAssetSync("click"), nullptr);
    // The query has the last word: its "no" makes the sound unavailable even though the file is
    // there.
    EXPECT_EQ(log.Count(LogLevel::Warning, "neither shipped nor downloaded"), 1);
    UpdateToV2(*p);
    PackageDownloader d = p->CreateResourceDownloader(4, 0, 2);
    // Three files: the changed item table, the new wave table, and the sound, which is unchanged
    // but counts as not shipped.
    EXPECT_EQ(d.TotalDownloadCount(), 3);
    auto op = d.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, op));
    EXPECT_TRUE(op.Succeeded()) << op.Error();
    ASSERT_NE(p->LoadAssetSync("click"), nullptr);
    EXPECT_EQ(p->LoadAssetSync("click")->bytes, "RIFF....WAVE");
}

TEST_F(AssetHostTest, CorruptedDownloadIsDiscardedReportedAndNeverUsed) {
    TestHttpServer server(served.path());
    const std::string path = "AssetRaw/Configs/item_tbitem.json";
    server.Corrupt("/DefaultPackage/v2/" + path);
    auto p = Started(Params(server.Url()));
    UpdateToV2(*p);
    LogCapture log;
    // The second argument is the number of retries, so 1 allows two attempts for each file.
    PackageDownloader d = p->CreateResourceDownloader(2, 1, 2);
    auto op = d.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, op));
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_EQ(d.FailedFiles(), std::vector<std::string>{path});
    // Both attempts were checked and discarded, each with its line naming the file.
    EXPECT_EQ(server.CountRequests("/DefaultPackage/v2/" + path), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, path + " failed (attempt"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SHA-256 differs from the manifest; discarded"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "gave up downloading " + path), 1);
    const std::string sha = p->ActiveManifest().Find("item_tbitem")->sha256;
    // Finished downloads are stored under their SHA-256 name, so a file at this path would mean
    // the corrupted bytes had been accepted.
    EXPECT_FALSE(fs::exists(cache / "files" / sha));
    ExpectNoPartialFiles();
    // The other file arrived; the corrupted one is never used (the shipped v1 copy is not it).
    EXPECT_NE(p->LoadAssetSync("monsterwave_tbmonsterwave"), nullptr);
    // The download warnings above also contain "item_tbitem"; without clearing them the count
    // below would include more than the one from loading.
    log.Clear();
    EXPECT_EQ(p->LoadAssetSync("item_tbitem"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "item_tbitem"), 1);
    ExpectUsable(*p);
}

TEST_F(AssetHostTest, MissingFileOnTheServerIsReported) {
    TestHttpServer server(served.path());
    const std::string path = "AssetRaw/Configs/monsterwave_tbmonsterwave.json";
    server.NotFound("/DefaultPackage/v2/" + path);
    auto p = Started(Params(server.Url()));
    UpdateToV2(*p);
    LogCapture log;
    PackageDownloader d = p->CreateResourceDownloader(10, 2, 2);
    auto op = d.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, op));
    // One lost file is enough to fail the whole operation. FailedFiles tells which one, and files
    // that did arrive stay usable, as the end of this test shows.
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_EQ(d.FailedFiles(), std::vector<std::string>{path});
    EXPECT_EQ(log.Count(LogLevel::Warning, "HTTP status 404"), 3); // first try and two retries
    EXPECT_EQ(log.Count(LogLevel::Warning, "gave up downloading " + path), 1);
    ExpectNoPartialFiles();
    EXPECT_EQ(p->LoadAssetSync("monsterwave_tbmonsterwave"), nullptr);
    EXPECT_NE(p->LoadAssetSync("item_tbitem"), nullptr); // the other file arrived
    ExpectUsable(*p);
}

TEST_F(AssetHostTest, MissingVersionAndManifestAreReported) {
    TestHttpServer server(served.path());
    server.NotFound("/DefaultPackage/version.txt");
    auto p = Started(Params(server.Url()));
    LogCapture log;
    auto version = p->RequestPackageVersion(true, 2);
    // No v9 folder was ever created, so the server answers 404 by itself; only version.txt has to
    // be declared missing.
    auto manifest = p->UpdatePackageManifest("v9", true, 2);
    // Both operations belong to the same package, so pumping for the first also moves the second
    // along, and the second wait may find it already done.
    ASSERT_TRUE(PumpUntilDone(*p, version));
    ASSERT_TRUE(PumpUntilDone(*p, manifest));
    EXPECT_EQ(version.Status(), OperationStatus::Failed);
    EXPECT_EQ(manifest.Status(), OperationStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Warning, "version request failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "/DefaultPackage/v9/manifest.json: HTTP status 404"), 1);
    EXPECT_EQ(p->PackageVersion(), "v1");
    ExpectUsable(*p);
}

TEST_F(AssetHostTest, RefusedConnectionIsReportedAndTheLocalPackageStaysUsable) {
    const std::string nobody = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    auto p = Started(Params(nobody));
    LogCapture log;
    auto version = p->RequestPackageVersion(true, 1);
    auto manifest = p->UpdatePackageManifest("v2", true, 1);
    ASSERT_TRUE(PumpUntilDone(*p, version));
    ASSERT_TRUE(PumpUntilDone(*p, manifest));
    EXPECT_EQ(version.Status(), OperationStatus::Failed);
    EXPECT_EQ(manifest.Status(), OperationStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Warning, "version request failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "manifest request failed"), 1);
    EXPECT_NE(version.Error().find(nobody), std::string::npos) << version.Error();
    EXPECT_EQ(p->PackageVersion(), "v1");
    // A manifest is saved only after it has been fetched, so a failed update cannot change what
    // the next start begins from.
    EXPECT_FALSE(fs::exists(cache / "manifest.json"));
    ExpectUsable(*p);
    // With v1 still active the shipped copy is the right one and loads. After an update to v2 the
    // same file would have to be downloaded first.
    EXPECT_NE(p->LoadAssetSync("item_tbitem"), nullptr);
}

TEST_F(AssetHostTest, FallbackServerAnswersWhenTheMainOneRefuses) {
    TestHttpServer server(served.path());
    const std::string nobody = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    auto p = Started(Params(nobody, server.Url()));
    auto version = p->RequestPackageVersion(false, 2);
    ASSERT_TRUE(PumpUntilDone(*p, version));
    ASSERT_TRUE(version.Succeeded()) << version.Error();
    EXPECT_EQ(version.Value(), "v2");
    // The server sees a single request, and it is the fallback's: the attempt at the main address
    // was refused elsewhere.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/DefaultPackage/version.txt"});
    UpdateToV2(*p);
    // Downloads alternate: the first attempt goes to the main server, the retry to the fallback.
    PackageDownloader d = p->CreateResourceDownloader(1, 1, 2);
    auto op = d.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, op));
    // Each file needs its one retry here, as the first attempt meets the address where nobody
    // listens. With no retries allowed, both files would fail.
    EXPECT_TRUE(op.Succeeded()) << op.Error();
    EXPECT_EQ(p->LoadAssetSync("item_tbitem")->Text(), kItemV2);
}

TEST_F(AssetHostTest, ServerSlowerThanTheTimeOutIsReported) {
    TestHttpServer server(served.path());
    auto p = Started(Params(server.Url()));
    // The update has to come before the delays are set, since it fetches the very manifest that is
    // held back below.
    UpdateToV2(*p);
    const std::string path = "AssetRaw/Configs/item_tbitem.json";
    // The server would answer only after ten minutes: the operations can end only by giving up.
    const int never = 600000;
    server.Delay("/DefaultPackage/version.txt", never);
    server.Delay("/DefaultPackage/v2/manifest.json", never);
    server.Delay("/DefaultPackage/v2/" + path, never);
    LogCapture log;
    // All three run at once, each limited to one second.
    auto version = p->RequestPackageVersion(true, 1);
    // Fetches the manifest without activating it, so a time-out here cannot disturb the v2
    // manifest that the downloader works from.
    auto manifest = p->PreDownloadContent("v2", 1);
    PackageDownloader d = p->CreateResourceDownloader(10, 0, 1);
    auto download = d.BeginDownload();
    // A generous wait for a loaded machine; the time-outs, not this wait, end the operations.
    ASSERT_TRUE(PumpUntilDone(*p, version, 120));
    ASSERT_TRUE(PumpUntilDone(*p, manifest, 120));
    ASSERT_TRUE(PumpUntilDone(*p, download, 120));
    EXPECT_EQ(version.Status(), OperationStatus::Failed);
    EXPECT_EQ(manifest.Status(), OperationStatus::Failed);
    EXPECT_EQ(manifest.GetManifest(), nullptr);
    EXPECT_EQ(download.Status(), OperationStatus::Failed);
    // The wave table belongs to the same download but is not delayed, so it arrives and is missing
    // from this list; it is loaded further down.
    EXPECT_EQ(d.FailedFiles(), std::vector<std::string>{path});
    EXPECT_EQ(log.Count(LogLevel::Warning, "version request failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "manifest request failed"), 1);
    // With 0 retries one time-out is final, hence a single line for the file.
    EXPECT_EQ(log.Count(LogLevel::Warning, "download of " + path + " failed"), 1);
    EXPECT_NE(version.Error().find("timed out"), std::string::npos) << version.Error();
    ExpectNoPartialFiles();
    EXPECT_EQ(p->PackageVersion(), "v2");
    EXPECT_NE(p->LoadAssetSync("monsterwave_tbmonsterwave"), nullptr);
    ExpectUsable(*p);
}

TEST_F(AssetHostTest, PreDownloadContentDoesNotActivateTheManifest) {
    TestHttpServer server(served.path());
    auto p = Started(Params(server.Url()));
    auto op = p->PreDownloadContent("v2", 2);
    ASSERT_TRUE(PumpUntilDone(*p, op));
    ASSERT_TRUE(op.Succeeded()) << op.Error();
    ASSERT_NE(op.GetManifest(), nullptr);
    EXPECT_EQ(op.GetManifest()->version, "v2");
    EXPECT_EQ(p->PackageVersion(), "v1");
    EXPECT_FALSE(fs::exists(cache / "manifest.json"));
    // The same package gives two answers depending on the manifest. Measured against the fetched
    // v2 there are two files to get; without that argument the active v1 is used, and everything
    // in it is shipped.
    EXPECT_EQ(p->CreateResourceDownloader(10, 3, 2, op.GetManifest()).TotalDownloadCount(), 2);
    EXPECT_TRUE(p->CreateResourceDownloader(10, 3, 2).NothingToDownload());
}

TEST_F(AssetHostTest, HostStepsFailInOtherModes) {
    AssetPackage p("DefaultPackage");
    p.InitializeEditorSimulate({builtin.path()});
    LogCapture log;
    auto op = p.RequestPackageVersion();
    // The refusal arrives like any other outcome: as a failed operation and one warning, both
    // checked after a single pump, with no server involved.
    p.Pump();
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Warning, "host play mode"), 1);
    EXPECT_TRUE(p.CreateResourceDownloader(10, 3, 60).NothingToDownload());
}

// A server that never stops sending: the version and the manifest are cut off at their bounds long
// before the request's time limit, and the bytes sent stay near what the socket buffers hold.
TEST_F(AssetHostTest, EndlessVersionAndManifestAnswersAreCutOff) {
    TestHttpServer server(served.path());
    auto p = Started(Params(server.Url()));
    server.Endless("/DefaultPackage/version.txt");
    server.Endless("/DefaultPackage/v2/manifest.json");
    LogCapture log;
    auto version = p->RequestPackageVersion(true, 60);
    auto manifest = p->UpdatePackageManifest("v2", true, 60);
    ASSERT_TRUE(PumpUntilDone(*p, version, 120));
    ASSERT_TRUE(PumpUntilDone(*p, manifest, 120));
    EXPECT_EQ(version.Status(), OperationStatus::Failed);
    EXPECT_NE(version.Error().find("larger than " + std::to_string(kMaxVersionBytes) + " bytes"),
              std::string::npos)
        << version.Error();
    EXPECT_EQ(manifest.Status(), OperationStatus::Failed);
    EXPECT_NE(manifest.Error().find("larger than " + std::to_string(kMaxManifestBytes) + " bytes"),
              std::string::npos)
        << manifest.Error();
    EXPECT_LT(server.EndlessBytesSent(), static_cast<long long>(kMaxManifestBytes) + (64 << 20));
    EXPECT_EQ(p->PackageVersion(), "v1");
    ExpectUsable(*p);
}

// A file is bounded by its manifest size: a longer answer (announced or endless) is cut off there,
// reported as such and never kept.
TEST_F(AssetHostTest, FileLongerThanItsManifestSizeIsCutOff) {
    TestHttpServer server(served.path());
    const std::string item = "AssetRaw/Configs/item_tbitem.json";
    const std::string wave = "AssetRaw/Configs/monsterwave_tbmonsterwave.json";
    server.Answer("/DefaultPackage/v2/" + item, kItemV2 + std::string(1 << 20, ' '));
    server.Endless("/DefaultPackage/v2/" + wave);
    auto p = Started(Params(server.Url()));
    UpdateToV2(*p);
    LogCapture log;
    PackageDownloader d = p->CreateResourceDownloader(2, 0, 60);
    auto op = d.BeginDownload();
    ASSERT_TRUE(PumpUntilDone(*p, op, 120));
    EXPECT_EQ(op.Status(), OperationStatus::Failed);
    auto failed = d.FailedFiles();
    EXPECT_EQ(failed, (std::vector<std::string>{item, wave}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "larger than " + std::to_string(kItemV2.size()) + " bytes"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "larger than " + std::to_string(kNewV2.size()) + " bytes"), 1);
    ExpectNoPartialFiles();
    EXPECT_EQ(p->LoadAssetSync("item_tbitem"), nullptr);
    ExpectUsable(*p);
}

// The whole download is bounded: a plan beyond the limit is refused before any transfer, and
// retries stop once they would pass it.
TEST_F(AssetHostTest, WholeDownloadIsBounded) {
    const std::string item = "AssetRaw/Configs/item_tbitem.json";
    const uint64_t total = kItemV2.size() + kNewV2.size();
    {
        TestHttpServer server(served.path());
        auto params = Params(server.Url());
        params.maxDownloadBytes = total - 1;
        auto p = Started(params);
        UpdateToV2(*p);
        PackageDownloader d = p->CreateResourceDownloader(2, 3, 60);
        ASSERT_EQ(d.TotalDownloadBytes(), total);
        auto op = d.BeginDownload();
        ASSERT_TRUE(PumpUntilDone(*p, op));
        EXPECT_EQ(op.Status(), OperationStatus::Failed);
        EXPECT_NE(op.Error().find("beyond the limit of " + std::to_string(total - 1) + " bytes"),
                  std::string::npos)
            << op.Error();
        EXPECT_EQ(server.CountRequests("/DefaultPackage/v2/" + item), 0);
    }
    {
        // Room for the files and two more attempts of the item, which always arrives corrupted.
        TestHttpServer server(served.path());
        server.Corrupt("/DefaultPackage/v2/" + item);
        auto params = Params(server.Url());
        params.maxDownloadBytes = total + 2 * kItemV2.size();
        auto p = Started(params);
        UpdateToV2(*p);
        LogCapture log;
        PackageDownloader d = p->CreateResourceDownloader(1, 10, 60);
        auto op = d.BeginDownload();
        ASSERT_TRUE(PumpUntilDone(*p, op));
        EXPECT_EQ(op.Status(), OperationStatus::Failed);
        EXPECT_EQ(d.FailedFiles(), std::vector<std::string>{item});
        EXPECT_EQ(server.CountRequests("/DefaultPackage/v2/" + item), 3);
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "limit of " + std::to_string(params.maxDownloadBytes) + " bytes is spent"),
                  1);
        EXPECT_NE(p->LoadAssetSync("monsterwave_tbmonsterwave"), nullptr); // within the bound
        ExpectNoPartialFiles();
    }
}
