// The boot object's content-server steps against a real HTTP server on the loopback address.
#include "BootTestSupport.h"

#include "tests/support/TestHttpServer.h"

#include "engine/assets/AssetManifest.h"

#include <chrono>
#include <thread>

using namespace BootTest;
using Engine::LogCapture;
using Engine::LogLevel;
using TestSupport::TestHttpServer;

namespace {

constexpr const char* kChanged = "AssetRaw/Configs/config_tbconfig.json";

// The shipped package is version v1; the server holds v2, in which one table changed.
class BootHostTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        CopyShippedPackage(builtin.path());
        auto v1 = Engine::Manifest::BuildFromFolder(builtin.path(), "v1");
        ASSERT_TRUE(v1);
        ASSERT_TRUE(v1->WriteFile(builtin.path() / "manifest.json"));

        const fs::path v2 = served.path() / "DefaultPackage/v2";
        fs::create_directories(v2);
        CopyShippedPackage(v2);
        {
            std::ofstream out(v2 / kChanged, std::ios::app);
            out << "\n"; // same rows, different bytes
        }
        auto m2 = Engine::Manifest::BuildFromFolder(v2, "v2");
        ASSERT_TRUE(m2);
        ASSERT_TRUE(m2->WriteFile(v2 / "manifest.json"));
        WriteText(served.path() / "DefaultPackage/version.txt", "v2\n");
    }

    // Boots in host mode against `url` until the package is initialised.
    Zarn::Boot& Boot(const std::string& url) {
        StartScene& s = MakeScene(builtin.path());
        s.boot->PlayMode = Engine::EPlayMode::HostPlayMode;
        s.boot->netPath = url;
        s.boot->cacheRoot = cache.path();
        s.boot->timeout = 2;
        s.boot->failedTryAgain = 0;
        s.world.StepFrames(3);
        EXPECT_NE(s.boot->Package(), nullptr);
        return *s.boot;
    }

    // Runs `step` on the boot object and steps frames (in real time: transfers run on worker
    // threads) until it ends.
    void Run(Zarn::Boot& boot, Engine::Routine step) {
        boot.StartCoroutine(std::move(step));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scene->world.RunningRoutineCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            scene->world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(scene->world.RunningRoutineCount(), 0u) << "the step did not end in time";
    }

    static void ExpectUsable(Zarn::Boot& boot) {
        EXPECT_NE(boot.Package()->LoadAssetSync("item_tbitem"), nullptr);
        EXPECT_NE(boot.Package()->LoadAssetSync("allSkillData"), nullptr);
    }

    TempDir builtin, served, cache;
};

} // namespace

TEST_F(BootHostTest, VersionManifestAndDownloadSucceed) {
    TestHttpServer server(served.path());
    Zarn::Boot& boot = Boot(server.Url());
    LogCapture log;
    Run(boot, boot.UpdatePack(boot.Package()));
    EXPECT_EQ(boot.packageVersion, "v2");
    Run(boot, boot.UpdatePatchPack(boot.Package()));
    Run(boot, boot.Download());
    EXPECT_EQ(log.Count(LogLevel::Info, "下载完成"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_EQ(boot.Package()->PackageVersion(), "v2");
    ExpectUsable(boot);
}

TEST_F(BootHostTest, CorruptedDownloadIsReportedAndNeverUsed) {
    TestHttpServer server(served.path());
    server.Corrupt(std::string("/DefaultPackage/v2/") + kChanged);
    Zarn::Boot& boot = Boot(server.Url());
    LogCapture log;
    Run(boot, boot.UpdatePack(boot.Package()));
    Run(boot, boot.UpdatePatchPack(boot.Package()));
    Run(boot, boot.Download());
    EXPECT_EQ(log.Count(LogLevel::Error, "下载失败"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "下载完成"), 0);
    // The changed table is not served from a bad download; the rest of the package still is.
    EXPECT_EQ(boot.Package()->LoadAssetSync("config_tbconfig"), nullptr);
    ExpectUsable(boot);
}

TEST_F(BootHostTest, MissingManifestIsReported) {
    TestHttpServer server(served.path());
    Zarn::Boot& boot = Boot(server.Url());
    boot.packageVersion = "v9"; // the server has no such version
    LogCapture log;
    Run(boot, boot.UpdatePatchPack(boot.Package()));
    EXPECT_EQ(log.Count(LogLevel::Error, "Mainfest更新失败！"), 1);
    EXPECT_EQ(boot.Package()->PackageVersion(), "v1");
    ExpectUsable(boot);
}

TEST_F(BootHostTest, RefusedConnectionIsReportedAndTheLocalPackageStaysUsable) {
    Zarn::Boot& boot = Boot("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()));
    LogCapture log;
    Run(boot, boot.UpdatePack(boot.Package()));
    EXPECT_EQ(log.Count(LogLevel::Error, "版本号更新失败，可能是找不到服务器"), 1);
    EXPECT_EQ(boot.packageVersion, "v0.1");
    Run(boot, boot.WeakNetworking()); // ends by itself when the server cannot be reached
    ExpectUsable(boot);
}
