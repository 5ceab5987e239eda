// The inside of an asset package (not for use outside engine/assets/). Its parts:
//   AssetLoader.cpp      file reads: what a load reads in each play mode, the loader thread and
//                        the size and SHA-256 checks
//   AssetDownloader.cpp  the content server: version and manifest requests, file downloads on
//                        transfer threads, the PackageDownloader
//   AssetPump.cpp        the main thread's side: new handles and operations, work posted by the
//                        threads, delivering loads and ending operations in Pump()
// AssetPackage.cpp holds the public classes on top of them.
#pragma once

#include "engine/SlotTable.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Engine::detail {

// ---- handles' state (main thread) ----

struct LoadState {
    SlotKey key; // of LoadSlots()
    std::string name;
    bool done = false;
    AssetPtr asset;
    std::vector<std::function<void(const AssetHandle&)>> callbacks;
};

struct OperationState {
    SlotKey key; // of OperationSlots()
    OperationStatus status = OperationStatus::Processing;
    std::string error;
    std::string value;
    std::optional<Manifest> manifest;
    std::vector<std::function<void(const AsyncOperation&)>> callbacks;
};

// What the plain-data handles refer to. Never destroyed: handles may be read during static
// destruction. Main thread only.
SlotTable<std::shared_ptr<LoadState>>& LoadSlots();
SlotTable<std::shared_ptr<OperationState>>& OperationSlots();

// ---- loader ----

// A file read that the loader thread or the pump performs, whichever comes first.
struct ReadJob {
    std::filesystem::path file;
    std::filesystem::path within; // the folder `file` must stay inside, links followed (LinkFault)
    bool verify = false;
    uint64_t size = 0;
    std::string sha256;
    int phase = 0; // 0 queued, 1 being read, 2 done; guarded by FileLoader's mutex
    std::optional<std::string> bytes;
    std::string error;
};

// Reads a whole file that stays inside its folder and, when asked, checks it against the
// manifest's size and SHA-256.
void ReadVerified(ReadJob& job);

// Reads queued jobs in order on one thread, started by the first job. The main thread may take a
// job that the thread has not reached yet.
class FileLoader {
public:
    FileLoader() = default;
    ~FileLoader() { Stop(); }
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    void Queue(std::shared_ptr<ReadJob> job);
    // Reads the job on the calling thread unless the loader thread has taken it (false then).
    bool TryRead(ReadJob& job);
    // Reads the job now unless the loader thread has it, then waits until it is read.
    void Finish(ReadJob& job);
    // Ends the thread (a job it is reading is finished first); queued jobs stay unread.
    void Stop();

private:
    void Main();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<ReadJob>> jobs_; // under mutex_
    bool stopping_ = false;                     // under mutex_
    std::thread thread_;
};

// ---- downloader ----

struct DownloadFile {
    std::string path; // relative path in the package (also the URL's tail)
    uint64_t size = 0;
    std::string sha256;
};

struct PackageCore;

// What the server's answers say, checked: the version text (surrounding blanks dropped; one
// name, no path) or "" with the reason in *error; and the manifest of package `pkg` at
// `version`, or nothing with the reason. `pkg` prefixes the reasons.
std::string VersionFromBody(std::string_view body, const std::string& pkg, std::string* error);
std::optional<Manifest> ManifestFromBody(std::string_view body, const std::string& pkg,
                                         const std::string& version, std::string* error);

struct DownloaderState {
    std::weak_ptr<PackageCore> core;
    std::string version;
    std::vector<DownloadFile> files;
    uint64_t totalBytes = 0;
    int maxConcurrent = 1;
    int retries = 0;
    double timeoutSeconds = 60;
    uint64_t maxBytes = 0;                  // the whole download, retries included
    std::atomic<uint64_t> reservedBytes{0}; // bytes the transfers may have written so far
    std::shared_ptr<OperationState> op;     // once started
    int finished = 0;                       // files settled (pump's view)
    std::vector<std::string> failed;        // pump's view
};

// Threads of the network requests; each sets its flag when it has ended, and the pump joins it.
class WorkerThreads {
public:
    WorkerThreads() = default;
    ~WorkerThreads() { JoinAll(); }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void Spawn(std::function<void()> fn);
    void JoinEnded();
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers_;
};

// ---- pump ----

// Work handed to the main thread by the worker threads (and deferred work of the main thread).
class Mailbox {
public:
    void Post(std::function<void()> fn);
    std::vector<std::function<void()>> Take();
    void Clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> mail_; // under mutex_
};

// ---- the package ----

struct PackageCore : std::enable_shared_from_this<PackageCore> {
    std::string name;
    EPlayMode mode = EPlayMode::EditorSimulateMode;
    bool initStarted = false;
    std::filesystem::path root; // editor: the source tree; offline: the installed copy
    HostPlayModeParameters host;
    Manifest active;
    bool ready = false;
    std::shared_ptr<OperationState> initOp;

    // Asynchronous loads not yet delivered, in request order.
    struct PendingLoad {
        std::shared_ptr<LoadState> state;
        std::shared_ptr<ReadJob> job; // null when the load is known to fail
    };
    std::vector<PendingLoad> pending;

    FileLoader loader;
    Mailbox mail;
    WorkerThreads workers;
    std::atomic<bool> cancel{false}; // aborts transfers

    bool pumping = false;
    bool shutDown = false; // set by the package's destruction, perhaps from inside a callback
    uint64_t pumpCount = 0;
    // Delivered loads and the pump at which their slots are released.
    std::deque<std::pair<uint64_t, std::shared_ptr<LoadState>>> delivered;
    std::vector<std::shared_ptr<OperationState>> operations; // released with the package

    World* world = nullptr;
    uint64_t worldSerial = 0;
    int hookId = 0;
    std::shared_ptr<bool> hookLive;

    ~PackageCore() { Shutdown(); }

    // ---- loader (AssetLoader.cpp) ----

    // Checks the name and mode; on success the entry, else the warning to give.
    const ManifestEntry* Resolve(std::string_view assetName, std::string& failure) const;
    // Where an entry's bytes come from in this mode, and whether they are checked; nullptr and
    // the warning to give when this mode cannot reach them.
    std::shared_ptr<ReadJob> MakeJob(const ManifestEntry& e, std::string& failure) const;
    bool IsBuiltin(const std::string& rel) const;
    std::filesystem::path CachedFile(const std::string& sha) const;
    AssetPtr MakeAsset(const ManifestEntry& e, ReadJob& job) const;
    AssetPtr LoadSync(std::string_view assetName);
    AssetHandle LoadAsync(std::string_view assetName, std::function<void(const AssetHandle&)> onDone);
    // Ends the loads requested before this pump (their callbacks run here).
    void DeliverLoads();

    // ---- downloader (AssetDownloader.cpp) ----

    std::vector<std::string> Servers() const;
    // Fetches `rest` from the main server, then the fallback; the failures joined by "; ".
    HttpResult FetchText(const std::vector<std::string>& servers, const std::string& rest,
                         const HttpLimits& limits);
    AsyncOperation RequestVersion(bool appendTimeStamp, double timeoutSeconds);
    AsyncOperation RequestManifest(const std::string& version, double timeoutSeconds, bool activate,
                                   bool save);
    // The files of `m` that are neither cached nor shipped with the right content.
    std::shared_ptr<DownloaderState> PlanDownload(int maxConcurrent, int retries, double timeoutSeconds,
                                                  const Manifest& m);
    AsyncOperation BeginDownload(const std::shared_ptr<DownloaderState>& d);

    // ---- pump (AssetPump.cpp) ----

    std::shared_ptr<LoadState> NewLoad(std::string_view assetName);
    std::shared_ptr<OperationState> NewOp();
    static AsyncOperation Ref(const OperationState& op) { return AsyncOperation(op.key); }
    void Post(std::function<void()> fn) { mail.Post(std::move(fn)); }
    static void Complete(const std::shared_ptr<OperationState>& op, bool ok, std::string error = {});
    // An operation that fails in the next pump, with a warning then.
    AsyncOperation FailLater(std::string error);
    // Ends an initialisation: the manifest becomes the active one, or the failure is logged.
    void FinishInit(const std::shared_ptr<OperationState>& op, std::optional<Manifest> m,
                    std::string_view failure, const std::string& why);
    void Deliver(const std::shared_ptr<LoadState>& s, AssetPtr asset);
    void Pump();
    // Stops every thread; old handles and operations read as done from then on.
    void Shutdown();

private:
    bool DownloadOne(DownloaderState& d, const std::vector<std::string>& servers, const DownloadFile& f);
    void StartDownload(const std::shared_ptr<DownloaderState>& d);
    void ReleaseAll();
};

} // namespace Engine::detail
