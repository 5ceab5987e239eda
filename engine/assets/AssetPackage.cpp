#include "engine/assets/AssetPackage.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SlotTable.h"
#include "engine/World.h"
#include "engine/assets/HttpClient.h"
#include "engine/assets/Sha256.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace Engine {
namespace fs = std::filesystem;

const char* PlayModeName(EPlayMode mode) {
    switch (mode) {
    case EPlayMode::EditorSimulateMode:
        return "EditorSimulateMode";
    case EPlayMode::OfflinePlayMode:
        return "OfflinePlayMode";
    case EPlayMode::HostPlayMode:
        return "HostPlayMode";
    }
    return "UnknownPlayMode";
}

namespace detail {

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

namespace {

const std::string kEmpty;

// What the plain-data handles refer to. Never destroyed: handles may be read during static
// destruction. Main thread only.
SlotTable<std::shared_ptr<LoadState>>& LoadSlots() {
    static auto* table = new SlotTable<std::shared_ptr<LoadState>>();
    return *table;
}
SlotTable<std::shared_ptr<OperationState>>& OperationSlots() {
    static auto* table = new SlotTable<std::shared_ptr<OperationState>>();
    return *table;
}

// A file read that the loader thread or the pump performs, whichever comes first.
struct ReadJob {
    fs::path file;
    bool verify = false;
    uint64_t size = 0;
    std::string sha256;
    int phase = 0; // 0 queued, 1 being read, 2 done; guarded by PackageCore::jobMutex
    std::optional<std::string> bytes;
    std::string error;
};

// Reads a whole file and, when asked, checks it against the manifest's size and SHA-256.
void ReadVerified(ReadJob& job) {
    std::error_code ec;
    std::ifstream in(job.file, std::ios::binary);
    if (!in) {
        job.error = "cannot read " + job.file.string();
        return;
    }
    std::string bytes;
    const auto size = fs::file_size(job.file, ec);
    if (!ec) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (ec || in.bad()) {
        job.error = "cannot read " + job.file.string();
        return;
    }
    if (job.verify) {
        if (bytes.size() != job.size) {
            job.error = job.file.string() + " has " + std::to_string(bytes.size()) +
                        " bytes, the manifest says " + std::to_string(job.size);
            return;
        }
        if (Sha256::HexOf(bytes) != job.sha256) {
            job.error = job.file.string() + " does not match the manifest's SHA-256";
            return;
        }
    }
    job.bytes = std::move(bytes);
}

// True when the file exists with the given size and SHA-256.
bool FileMatches(const fs::path& file, uint64_t size, const std::string& sha) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != size || ec) {
        return false;
    }
    auto hash = Sha256::HexOfFile(file);
    return hash && *hash == sha;
}

std::string TrimBlanks(std::string s) {
    const char* blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) {
        return {};
    }
    const size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

std::string JoinUrl(std::string server, const std::string& rest) {
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    return server + "/" + rest;
}

// Path segments of a URL: only unreserved characters and '/' stay as they are.
std::string EscapePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace

struct DownloadFile {
    std::string path; // relative path in the package (also the URL's tail)
    uint64_t size = 0;
    std::string sha256;
};

struct DownloaderState {
    std::weak_ptr<PackageCore> core;
    std::string version;
    std::vector<DownloadFile> files;
    uint64_t totalBytes = 0;
    int maxConcurrent = 1;
    int retries = 0;
    double timeoutSeconds = 60;
    std::shared_ptr<OperationState> op; // once started
    int finished = 0;                   // files settled (pump's view)
    std::vector<std::string> failed;    // pump's view
};

struct PackageCore : std::enable_shared_from_this<PackageCore> {
    std::string name;
    EPlayMode mode = EPlayMode::EditorSimulateMode;
    bool initStarted = false;
    fs::path root; // editor: the source tree; offline: the installed copy
    HostPlayModeParameters host;
    Manifest active;
    bool ready = false;
    std::shared_ptr<OperationState> initOp;

    // Asynchronous loads not yet delivered, in request order.
    struct PendingLoad {
        std::shared_ptr<LoadState> state;
        std::shared_ptr<ReadJob> job; // null when the load is known to fail
        std::string failure;          // the warning to give in the pump when job fails
    };
    std::vector<PendingLoad> pending;

    // The loader thread and its queue.
    std::mutex jobMutex;
    std::condition_variable jobCv;
    std::deque<std::shared_ptr<ReadJob>> jobs;
    std::thread loader;
    bool stopping = false;

    // Work handed to the main thread by the workers (and deferred work of the main thread).
    std::mutex mailMutex;
    std::vector<std::function<void()>> mail;

    // Transfer threads; each sets its flag when it has ended, and the pump joins it.
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers;
    std::atomic<bool> cancel{false};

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

    void Shutdown() {
        shutDown = true;
        cancel = true;
        {
            std::lock_guard lock(jobMutex);
            stopping = true;
        }
        jobCv.notify_all();
        if (loader.joinable()) {
            loader.join();
        }
        for (auto& w : workers) {
            if (w.thread.joinable()) {
                w.thread.join();
            }
        }
        workers.clear();
        ReleaseAll();
    }

    // Old handles and operations read as done from now on; their callbacks never run.
    void ReleaseAll() {
        for (auto& p : pending) {
            LoadSlots().Release(p.state->key);
        }
        pending.clear();
        for (auto& d : delivered) {
            LoadSlots().Release(d.second->key);
        }
        delivered.clear();
        for (auto& op : operations) {
            OperationSlots().Release(op->key);
        }
        operations.clear();
        std::lock_guard lock(mailMutex);
        mail.clear();
    }

    std::shared_ptr<LoadState> NewLoad(std::string_view assetName) {
        auto s = std::make_shared<LoadState>();
        s->name = std::string(assetName);
        s->key = LoadSlots().Add(s);
        return s;
    }

    std::shared_ptr<OperationState> NewOp() {
        auto op = std::make_shared<OperationState>();
        op->key = OperationSlots().Add(op);
        operations.push_back(op);
        return op;
    }

    static AsyncOperation Ref(const OperationState& op) { return AsyncOperation(op.key); }

    void Post(std::function<void()> fn) {
        std::lock_guard lock(mailMutex);
        mail.push_back(std::move(fn));
    }

    void Spawn(std::function<void()> fn) {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        workers.push_back({std::thread([fn = std::move(fn), ended] {
                               fn();
                               *ended = true;
                           }),
                           ended});
    }

    // ---- loads ----

    void LoaderMain() {
        for (;;) {
            std::shared_ptr<ReadJob> job;
            {
                std::unique_lock lock(jobMutex);
                jobCv.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
                if (job->phase != 0) {
                    continue; // the pump took it already
                }
                job->phase = 1;
            }
            ReadVerified(*job);
            {
                std::lock_guard lock(jobMutex);
                job->phase = 2;
            }
            jobCv.notify_all();
        }
    }

    // Reads the job on the calling thread unless the loader has taken it (false then).
    bool TryRead(ReadJob& job) {
        {
            std::lock_guard lock(jobMutex);
            if (job.phase != 0) {
                return false;
            }
            job.phase = 1;
        }
        ReadVerified(job);
        std::lock_guard lock(jobMutex);
        job.phase = 2;
        return true;
    }

    // Finishes a job on the calling (main) thread: reads it now unless the loader has it.
    void Finish(ReadJob& job) {
        std::unique_lock lock(jobMutex);
        if (job.phase == 0) {
            job.phase = 1;
            lock.unlock();
            ReadVerified(job);
            lock.lock();
            job.phase = 2;
            return;
        }
        jobCv.wait(lock, [&] { return job.phase == 2; });
    }

    // Where an entry's bytes come from in this mode, and whether they are checked.
    std::shared_ptr<ReadJob> MakeJob(const ManifestEntry& e, std::string& failure) {
        auto job = std::make_shared<ReadJob>();
        job->size = e.size;
        job->sha256 = e.sha256;
        switch (mode) {
        case EPlayMode::EditorSimulateMode:
            job->file = root / e.path;
            break;
        case EPlayMode::OfflinePlayMode:
            job->file = root / e.path;
            job->verify = true;
            break;
        case EPlayMode::HostPlayMode: {
            job->verify = true;
            std::error_code ec;
            const fs::path cached = CachedFile(e.sha256);
            if (!host.cacheRoot.empty() && fs::is_regular_file(cached, ec)) {
                job->file = cached;
            } else if (IsBuiltin(e.path)) {
                job->file = host.builtinRoot / e.path;
            } else {
                failure =
                    name + ": asset \"" + e.name + "\" (" + e.path + ") is neither shipped nor downloaded";
                return nullptr;
            }
            break;
        }
        }
        return job;
    }

    bool IsBuiltin(const std::string& rel) const {
        if (host.queryBuiltinFile) {
            return host.queryBuiltinFile(rel);
        }
        std::error_code ec;
        return !host.builtinRoot.empty() && fs::is_regular_file(host.builtinRoot / rel, ec);
    }

    fs::path CachedFile(const std::string& sha) const { return host.cacheRoot / "files" / sha; }

    // Checks the name and mode; on success the entry, else the warning to give.
    const ManifestEntry* Resolve(std::string_view assetName, std::string& failure) const {
        if (!ready) {
            failure = name + ": not initialised; cannot load \"" + std::string(assetName) + "\"";
            return nullptr;
        }
        const ManifestEntry* e = active.Find(assetName);
        if (e == nullptr) {
            failure = name + ": no asset named \"" + std::string(assetName) + "\"";
        }
        return e;
    }

    AssetPtr MakeAsset(const ManifestEntry& e, ReadJob& job) const {
        auto a = std::make_shared<Asset>();
        a->name = e.name;
        a->kind = e.Kind();
        a->path = job.file;
        a->bytes = std::move(*job.bytes);
        return a;
    }

    std::string LoadFailure(const ManifestEntry& e, const ReadJob& job) const {
        return name + ": asset \"" + e.name + "\" not used: " + job.error;
    }

    void Deliver(const std::shared_ptr<LoadState>& s, AssetPtr asset) {
        s->done = true;
        s->asset = std::move(asset);
        delivered.emplace_back(pumpCount + 2, s);
        auto callbacks = std::move(s->callbacks);
        s->callbacks.clear();
        AssetHandle h(s->key);
        for (auto& cb : callbacks) {
            cb(h);
        }
    }

    // ---- operations ----

    // Ends an initialisation: the manifest becomes the active one, or the failure is logged.
    void FinishInit(const std::shared_ptr<OperationState>& op, std::optional<Manifest> m,
                    std::string_view failure, const std::string& why) {
        if (!m) {
            Log::Warning(name + ": " + std::string(failure) + ": " + why);
            Complete(op, false, why);
            return;
        }
        active = std::move(*m);
        ready = true;
        op->value = active.version;
        Complete(op, true);
    }

    static void Complete(const std::shared_ptr<OperationState>& op, bool ok, std::string error = {}) {
        op->status = ok ? OperationStatus::Succeed : OperationStatus::Failed;
        op->error = ok ? std::string() : std::move(error);
        auto callbacks = std::move(op->callbacks);
        op->callbacks.clear();
        AsyncOperation h = Ref(*op);
        for (auto& cb : callbacks) {
            cb(h);
        }
    }

    // An operation that fails in the next pump, with a warning then.
    AsyncOperation FailLater(std::string error) {
        auto op = NewOp();
        Post([op, error = std::move(error)] {
            Log::Warning(error);
            Complete(op, false, error);
        });
        return Ref(*op);
    }

    std::vector<std::string> Servers() const {
        std::vector<std::string> s;
        if (!host.mainServer.empty()) {
            s.push_back(host.mainServer);
        }
        if (!host.fallbackServer.empty() && host.fallbackServer != host.mainServer) {
            s.push_back(host.fallbackServer);
        }
        return s;
    }

    // Fetches `rest` from the main server, then the fallback; the failures joined by "; ".
    HttpResult FetchText(const std::vector<std::string>& servers, const std::string& rest,
                         const HttpLimits& limits) {
        HttpResult last;
        std::string errors;
        for (const auto& server : servers) {
            const std::string url = JoinUrl(server, rest);
            last = HttpGet(url, limits, &cancel);
            if (last.ok) {
                return last;
            }
            errors += (errors.empty() ? "" : "; ") + url + ": " + last.error;
        }
        last.error = servers.empty() ? std::string("no content server set") : errors;
        return last;
    }

    AsyncOperation RequestManifest(const std::string& version, double timeoutSeconds, bool activate,
                                   bool save) {
        if (mode != EPlayMode::HostPlayMode || !initStarted) {
            return FailLater(name + ": manifest requests need host play mode");
        }
        if (version.empty()) {
            return FailLater(name + ": manifest request without a version");
        }
        auto op = NewOp();
        op->value = version;
        std::weak_ptr<PackageCore> self = weak_from_this();
        const auto servers = Servers();
        const std::string rest = EscapePath(name + "/" + version + "/" + kManifestFileName);
        const std::string pkg = name;
        Spawn([this, self, op, servers, rest, pkg, version, timeoutSeconds, activate, save] {
            HttpLimits limits;
            limits.totalSeconds = timeoutSeconds;
            limits.connectSeconds = timeoutSeconds;
            HttpResult r = FetchText(servers, rest, limits);
            std::optional<Manifest> m;
            std::string error;
            if (!r.ok) {
                error = pkg + ": manifest request failed: " + r.error;
            } else {
                std::string why;
                m = Manifest::FromJson(r.body, &why);
                if (!m) {
                    error = pkg + ": manifest of " + version + " is malformed: " + why;
                } else if (m->packageName != pkg || m->version != version) {
                    error = pkg + ": server sent the manifest of " + m->packageName + " " + m->version +
                            " for version " + version;
                    m.reset();
                }
            }
            Post([self, op, m = std::move(m), error, activate, save]() mutable {
                auto core = self.lock();
                if (!core) {
                    return;
                }
                if (!m) {
                    Log::Warning(error);
                    Complete(op, false, error);
                    return;
                }
                if (activate) {
                    core->active = *m;
                    core->ready = true;
                    if (save && !core->host.cacheRoot.empty()) {
                        std::string why;
                        if (!m->WriteFile(core->host.cacheRoot / kManifestFileName, &why)) {
                            Log::Warning(core->name + ": cannot save the manifest: " + why);
                        }
                    }
                }
                op->manifest = std::move(m);
                Complete(op, true);
            });
        });
        return Ref(*op);
    }

    // ---- downloads ----

    // One file: up to 1 + retries attempts, alternating main and fallback server. Runs on a
    // transfer thread; what the pump should log is posted.
    bool DownloadOne(const DownloaderState& d, const std::vector<std::string>& servers,
                     const DownloadFile& f) {
        const fs::path dest = CachedFile(f.sha256);
        const fs::path part = fs::path(dest) += ".part";
        const int attempts = 1 + std::max(0, d.retries);
        HttpLimits limits;
        limits.stalledSeconds = d.timeoutSeconds;
        limits.connectSeconds = d.timeoutSeconds;
        for (int attempt = 0; attempt < attempts && !cancel; ++attempt) {
            const std::string url = servers.empty()
                                        ? std::string()
                                        : JoinUrl(servers[static_cast<size_t>(attempt) % servers.size()],
                                                  EscapePath(name + "/" + d.version + "/" + f.path));
            std::string why;
            if (url.empty()) {
                why = "no content server set";
            } else {
                HttpResult r = HttpGetToFile(url, part, limits, &cancel);
                std::error_code ec;
                if (!r.ok) {
                    why = url + ": " + r.error;
                } else if (fs::file_size(part, ec) != f.size || ec) {
                    why = "size differs from the manifest; discarded";
                } else if (Sha256::HexOfFile(part).value_or("") != f.sha256) {
                    why = "SHA-256 differs from the manifest; discarded";
                } else {
                    fs::rename(part, dest, ec);
                    if (!ec) {
                        return true;
                    }
                    why = "cannot move into the cache: " + ec.message();
                }
                fs::remove(part, ec);
            }
            Post([msg = name + ": download of " + f.path + " failed (attempt " + std::to_string(attempt + 1) +
                        " of " + std::to_string(attempts) + "): " + why] { Log::Warning(msg); });
        }
        return false;
    }

    void StartDownload(const std::shared_ptr<DownloaderState>& d) {
        std::weak_ptr<PackageCore> self = weak_from_this();
        const auto servers = Servers();
        std::error_code ec;
        fs::create_directories(host.cacheRoot / "files", ec);
        Spawn([this, self, d, servers] {
            std::atomic<size_t> next{0};
            const size_t n = d->files.size();
            const size_t threads =
                std::clamp<size_t>(static_cast<size_t>(std::max(1, d->maxConcurrent)), 1, n);
            auto run = [&] {
                for (size_t i = next++; i < n && !cancel; i = next++) {
                    const bool ok = DownloadOne(*d, servers, d->files[i]);
                    Post([self, d, ok, path = d->files[i].path] {
                        auto core = self.lock();
                        if (!core) {
                            return;
                        }
                        ++d->finished;
                        if (!ok) {
                            d->failed.push_back(path);
                            Log::Warning(core->name + ": gave up downloading " + path);
                        }
                    });
                }
            };
            std::vector<std::thread> pool;
            for (size_t t = 1; t < threads; ++t) {
                pool.emplace_back(run);
            }
            run();
            for (auto& t : pool) {
                t.join();
            }
            Post([self, d] {
                if (self.expired()) {
                    return;
                }
                if (d->failed.empty()) {
                    Complete(d->op, true);
                } else {
                    std::sort(d->failed.begin(), d->failed.end());
                    Complete(d->op, false, std::to_string(d->failed.size()) + " file(s) failed to download");
                }
            });
        });
    }

    // ---- the pump ----

    void Pump() {
        if (pumping || shutDown) {
            return;
        }
        pumping = true;
        ++pumpCount;
        while (!delivered.empty() && delivered.front().first <= pumpCount) {
            LoadSlots().Release(delivered.front().second->key);
            delivered.pop_front();
        }
        // Loads requested before this pump; those requested by the callbacks wait for the next.
        auto loads = std::move(pending);
        pending.clear();
        // Help the loader thread: it works from the front, this thread from the back.
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->job && !TryRead(*it->job)) {
                break; // the loader has reached this far
            }
        }
        for (auto& p : loads) {
            if (shutDown) {
                LoadSlots().Release(p.state->key); // the package went away in an earlier callback
                continue;
            }
            AssetPtr asset;
            if (p.job) {
                Finish(*p.job);
                const ManifestEntry* e = active.Find(p.state->name);
                if (p.job->bytes && e != nullptr) {
                    asset = MakeAsset(*e, *p.job);
                } else {
                    Log::Warning(name + ": asset \"" + p.state->name + "\" not used: " + p.job->error);
                }
            } else if (!p.failure.empty()) {
                Log::Warning(p.failure);
            }
            Deliver(p.state, std::move(asset));
        }
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mailMutex);
            work.swap(mail);
        }
        for (auto& fn : work) {
            if (shutDown) {
                break;
            }
            fn();
        }
        // Join transfer threads that have ended.
        for (auto it = workers.begin(); it != workers.end();) {
            if (*it->ended) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        pumping = false;
    }
};

} // namespace detail

using detail::PackageCore;

// ---- AssetHandle ----

detail::LoadState* AssetHandle::State() const {
    auto* s = detail::LoadSlots().Get(key_);
    return s != nullptr ? s->get() : nullptr;
}
bool AssetHandle::IsDone() const {
    const auto* s = State();
    return s == nullptr || s->done;
}
AssetPtr AssetHandle::GetAsset() const {
    const auto* s = State();
    return s != nullptr ? s->asset : nullptr;
}
const std::string& AssetHandle::Name() const {
    const auto* s = State();
    return s != nullptr ? s->name : detail::kEmpty;
}
void AssetHandle::Completed(std::function<void(const AssetHandle&)> fn) const {
    if (!fn) {
        return;
    }
    auto* s = State();
    if (s == nullptr || s->done) {
        fn(*this);
        return;
    }
    s->callbacks.push_back(std::move(fn));
}

// ---- AsyncOperation ----

detail::OperationState* AsyncOperation::State() const {
    auto* s = detail::OperationSlots().Get(key_);
    return s != nullptr ? s->get() : nullptr;
}
bool AsyncOperation::IsDone() const {
    return Status() == OperationStatus::Succeed || Status() == OperationStatus::Failed;
}
OperationStatus AsyncOperation::Status() const {
    const auto* s = State();
    return s != nullptr ? s->status : OperationStatus::Failed;
}
const std::string& AsyncOperation::Error() const {
    static const std::string kNone = "no such operation";
    const auto* s = State();
    return s != nullptr ? s->error : kNone;
}
const std::string& AsyncOperation::Value() const {
    const auto* s = State();
    return s != nullptr ? s->value : detail::kEmpty;
}
const Manifest* AsyncOperation::GetManifest() const {
    const auto* s = State();
    return (s != nullptr && s->manifest) ? &*s->manifest : nullptr;
}
void AsyncOperation::Completed(std::function<void(const AsyncOperation&)> fn) const {
    if (!fn) {
        return;
    }
    auto* s = State();
    if (s == nullptr || s->status == OperationStatus::Succeed || s->status == OperationStatus::Failed) {
        fn(*this);
        return;
    }
    s->callbacks.push_back(std::move(fn));
}

// ---- PackageDownloader ----

int PackageDownloader::TotalDownloadCount() const {
    return state_ ? static_cast<int>(state_->files.size()) : 0;
}
uint64_t PackageDownloader::TotalDownloadBytes() const {
    return state_ ? state_->totalBytes : 0;
}
int PackageDownloader::CurrentDownloadCount() const {
    return state_ ? state_->finished : 0;
}
std::vector<std::string> PackageDownloader::FailedFiles() const {
    return state_ ? state_->failed : std::vector<std::string>{};
}
AsyncOperation PackageDownloader::BeginDownload() {
    if (!state_) {
        return AsyncOperation();
    }
    if (state_->op) {
        return PackageCore::Ref(*state_->op);
    }
    auto core = state_->core.lock();
    if (!core) {
        return AsyncOperation(); // the package is gone
    }
    state_->op = core->NewOp();
    if (!state_->files.empty() && core->host.cacheRoot.empty()) {
        core->Post([op = state_->op, msg = core->name + ": downloads need a cache folder"] {
            Log::Warning(msg);
            PackageCore::Complete(op, false, msg);
        });
    } else if (state_->files.empty()) {
        // Nothing to fetch: ends in the next pump like any other operation.
        core->Post([op = state_->op] { PackageCore::Complete(op, true); });
    } else {
        core->StartDownload(state_);
    }
    return PackageCore::Ref(*state_->op);
}

// ---- AssetPackage ----

AssetPackage::AssetPackage(std::string name) : core_(std::make_shared<PackageCore>()) {
    core_->name = std::move(name);
    core_->active.packageName = core_->name;
}

AssetPackage::~AssetPackage() {
    Detach();
    core_->Shutdown();
}

const std::string& AssetPackage::Name() const {
    return core_->name;
}
EPlayMode AssetPackage::PlayMode() const {
    return core_->mode;
}
bool AssetPackage::IsReady() const {
    return core_->ready;
}
const Manifest& AssetPackage::ActiveManifest() const {
    return core_->active;
}
AsyncOperation AssetPackage::InitializeOperation() const {
    return core_->initOp ? PackageCore::Ref(*core_->initOp) : AsyncOperation();
}

AsyncOperation AssetPackage::InitializeEditorSimulate(EditorSimulateModeParameters params) {
    if (core_->initStarted) {
        return core_->FailLater(core_->name + ": initialised twice");
    }
    core_->initStarted = true;
    core_->mode = EPlayMode::EditorSimulateMode;
    core_->root = params.sourceRoot;
    auto op = core_->initOp = core_->NewOp();
    // Done in the next pump on the main thread, so start-up takes the same frames every run.
    core_->Post([c = core_.get(), op, version = std::move(params.version)] {
        std::string why;
        auto m = Manifest::BuildFromFolder(c->root, version, c->name, &why);
        c->FinishInit(op, std::move(m), "cannot simulate the package", why);
    });
    return PackageCore::Ref(*op);
}

AsyncOperation AssetPackage::InitializeOffline(OfflinePlayModeParameters params) {
    if (core_->initStarted) {
        return core_->FailLater(core_->name + ": initialised twice");
    }
    core_->initStarted = true;
    core_->mode = EPlayMode::OfflinePlayMode;
    core_->root = params.installedRoot;
    auto op = core_->initOp = core_->NewOp();
    core_->Post([c = core_.get(), op] {
        std::string why;
        auto m = Manifest::ReadFile(c->root / kManifestFileName, &why);
        if (m && m->packageName != c->name) {
            why = (c->root / kManifestFileName).string() + " is the manifest of " + m->packageName;
            m.reset();
        }
        c->FinishInit(op, std::move(m), "cannot open the installed package", why);
    });
    return PackageCore::Ref(*op);
}

AsyncOperation AssetPackage::InitializeHost(HostPlayModeParameters params) {
    if (core_->initStarted) {
        return core_->FailLater(core_->name + ": initialised twice");
    }
    core_->initStarted = true;
    core_->mode = EPlayMode::HostPlayMode;
    core_->host = std::move(params);
    auto op = core_->initOp = core_->NewOp();
    core_->Post([c = core_.get(), op] {
        std::string why;
        std::optional<Manifest> m;
        const fs::path cached = c->host.cacheRoot / kManifestFileName;
        std::error_code ec;
        if (!c->host.cacheRoot.empty() && fs::is_regular_file(cached, ec)) {
            m = Manifest::ReadFile(cached, &why);
            if (!m) {
                Log::Warning(c->name + ": ignoring the cached manifest: " + why);
            }
        }
        if (!m && c->IsBuiltin(kManifestFileName)) {
            m = Manifest::ReadFile(c->host.builtinRoot / kManifestFileName, &why);
        } else if (!m && why.empty()) {
            why = "neither a cached nor a shipped manifest";
        }
        if (m && m->packageName != c->name) {
            why = "the local manifest belongs to " + m->packageName;
            m.reset();
        }
        c->FinishInit(op, std::move(m), "host mode has no local manifest", why);
    });
    return PackageCore::Ref(*op);
}

void AssetPackage::AttachTo(World& world) {
    Detach();
    auto live = std::make_shared<bool>(true);
    std::weak_ptr<PackageCore> weak = core_;
    core_->world = &world;
    core_->worldSerial = world.serial();
    core_->hookLive = live;
    core_->hookId = world.AddPhaseHook(FramePhase::Input, [weak, live] {
        if (!*live) {
            return;
        }
        if (auto c = weak.lock()) {
            c->Pump();
        }
    });
}

void AssetPackage::Detach() {
    if (!core_->hookLive) {
        return;
    }
    *core_->hookLive = false;
    World* current = World::Current();
    if (current != nullptr && current == core_->world && current->serial() == core_->worldSerial) {
        current->RemovePhaseHook(core_->hookId);
    }
    core_->hookLive.reset();
    core_->world = nullptr;
    core_->hookId = 0;
}

void AssetPackage::Pump() {
    auto keep = core_; // a callback may destroy this package
    keep->Pump();
}

bool AssetPackage::Contains(std::string_view name) const {
    return core_->active.Find(name) != nullptr;
}

AssetKind AssetPackage::KindOf(std::string_view name) const {
    const ManifestEntry* e = core_->active.Find(name);
    return e != nullptr ? e->Kind() : AssetKind::Other;
}

AssetPtr AssetPackage::LoadAssetSync(std::string_view name) {
    std::string failure;
    const ManifestEntry* e = core_->Resolve(name, failure);
    std::shared_ptr<detail::ReadJob> job = e != nullptr ? core_->MakeJob(*e, failure) : nullptr;
    if (!job) {
        Log::Warning(failure);
        return nullptr;
    }
    detail::ReadVerified(*job);
    if (!job->bytes) {
        Log::Warning(core_->LoadFailure(*e, *job));
        return nullptr;
    }
    return core_->MakeAsset(*e, *job);
}

AssetHandle AssetPackage::LoadAssetAsync(std::string_view name,
                                         std::function<void(const AssetHandle&)> onDone) {
    auto state = core_->NewLoad(name);
    if (onDone) {
        state->callbacks.push_back(std::move(onDone));
    }
    std::string failure;
    const ManifestEntry* e = core_->Resolve(name, failure);
    std::shared_ptr<detail::ReadJob> job = e != nullptr ? core_->MakeJob(*e, failure) : nullptr;
    if (!job) {
        // Reported now, completed (with nothing) in the next pump like every other load.
        Log::Warning(failure);
        core_->pending.push_back({state, nullptr, {}});
        return AssetHandle(state->key);
    }
    {
        std::lock_guard lock(core_->jobMutex);
        if (!core_->loader.joinable()) {
            core_->loader = std::thread([c = core_.get()] { c->LoaderMain(); });
        }
        core_->jobs.push_back(job);
    }
    core_->jobCv.notify_all();
    core_->pending.push_back({state, job, {}});
    return AssetHandle(state->key);
}

AsyncOperation AssetPackage::RequestPackageVersion(bool appendTimeStamp, double timeoutSeconds) {
    if (core_->mode != EPlayMode::HostPlayMode || !core_->initStarted) {
        return core_->FailLater(core_->name + ": version requests need host play mode");
    }
    auto op = core_->NewOp();
    std::string rest = detail::EscapePath(core_->name + "/" + kVersionFileName);
    if (appendTimeStamp) {
        rest += "?t=" + std::to_string(static_cast<int64_t>(Clock::UtcMilliseconds()));
    }
    std::weak_ptr<PackageCore> self = core_;
    const auto servers = core_->Servers();
    const std::string pkg = core_->name;
    core_->Spawn([c = core_.get(), self, op, servers, rest, pkg, timeoutSeconds] {
        detail::HttpLimits limits;
        limits.totalSeconds = timeoutSeconds;
        limits.connectSeconds = timeoutSeconds;
        detail::HttpResult r = c->FetchText(servers, rest, limits);
        std::string version = detail::TrimBlanks(r.body);
        std::string error;
        if (!r.ok) {
            error = pkg + ": version request failed: " + r.error;
        } else if (version.empty() || version.find_first_of("/\\\n") != std::string::npos || version == "." ||
                   version == "..") {
            error = pkg + ": the server's version text is not a version: \"" + version + "\"";
        }
        c->Post([self, op, version, error] {
            if (self.expired()) {
                return;
            }
            if (!error.empty()) {
                Log::Warning(error);
                PackageCore::Complete(op, false, error);
                return;
            }
            op->value = version;
            PackageCore::Complete(op, true);
        });
    });
    return PackageCore::Ref(*op);
}

AsyncOperation AssetPackage::UpdatePackageManifest(const std::string& version, bool savePackageVersion,
                                                   double timeoutSeconds) {
    return core_->RequestManifest(version, timeoutSeconds, true, savePackageVersion);
}

AsyncOperation AssetPackage::PreDownloadContent(const std::string& version, double timeoutSeconds) {
    return core_->RequestManifest(version, timeoutSeconds, false, false);
}

PackageDownloader AssetPackage::CreateResourceDownloader(int maxConcurrent, int retries,
                                                         double timeoutSeconds, const Manifest* manifest) {
    auto d = std::make_shared<detail::DownloaderState>();
    d->core = core_;
    d->maxConcurrent = std::max(1, maxConcurrent);
    d->retries = std::max(0, retries);
    d->timeoutSeconds = timeoutSeconds;
    const Manifest& m = manifest != nullptr ? *manifest : core_->active;
    d->version = m.version;
    if (core_->mode != EPlayMode::HostPlayMode) {
        return PackageDownloader(d); // the other modes have everything locally
    }
    std::set<std::string> seen; // files of equal content share one cache entry
    for (const auto& e : m.Entries()) {
        if (!seen.insert(e.sha256).second) {
            continue;
        }
        if (!core_->host.cacheRoot.empty() &&
            detail::FileMatches(core_->CachedFile(e.sha256), e.size, e.sha256)) {
            continue;
        }
        if (core_->IsBuiltin(e.path) &&
            detail::FileMatches(core_->host.builtinRoot / e.path, e.size, e.sha256)) {
            continue;
        }
        d->files.push_back({e.path, e.size, e.sha256});
        d->totalBytes += e.size;
    }
    return PackageDownloader(d);
}

// ---- AssetSystem ----

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<AssetPackage>, std::less<>> packages;
    AssetPackage* defaultPackage = nullptr;
};
Registry& Packages() {
    static Registry r;
    return r;
}
} // namespace

AssetPackage& AssetSystem::CreatePackage(const std::string& name) {
    auto& slot = Packages().packages[name];
    if (!slot) {
        slot = std::make_unique<AssetPackage>(name);
    }
    return *slot;
}

AssetPackage* AssetSystem::GetPackage(std::string_view name) {
    auto& r = Packages();
    auto it = r.packages.find(name);
    return it == r.packages.end() ? nullptr : it->second.get();
}

void AssetSystem::SetDefaultPackage(AssetPackage* package) {
    Packages().defaultPackage = package;
}

AssetPackage* AssetSystem::DefaultPackage() {
    return Packages().defaultPackage;
}

void AssetSystem::DestroyPackage(std::string_view name) {
    auto& r = Packages();
    auto it = r.packages.find(name);
    if (it == r.packages.end()) {
        return;
    }
    if (r.defaultPackage == it->second.get()) {
        r.defaultPackage = nullptr;
    }
    r.packages.erase(it);
}

void AssetSystem::DestroyAll() {
    auto& r = Packages();
    r.defaultPackage = nullptr;
    r.packages.clear();
}

} // namespace Engine
