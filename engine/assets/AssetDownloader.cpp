// The downloader: version and manifest requests to the content server and file downloads, each on
// a transfer thread; what the main thread must see is posted to the pump.
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/assets/PackageCore.h"
#include "engine/assets/Sha256.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Engine {
namespace detail {
namespace fs = std::filesystem;

namespace {

// True when the file exists with the given size and SHA-256.
bool FileMatches(const fs::path& file, uint64_t size, const std::string& sha) {
    std::error_code ec;
    // The size is compared before the hash, so a missing or wrongly sized file is ruled out
    // without reading its contents. `ec` is tested last because file_size sets it only when it is
    // called.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != size || ec) {
        return false;
    }
    // A file that cannot be hashed gives no value and counts as not matching, so PlanDownload puts
    // it on the download list.
    auto hash = Sha256::HexOfFile(file);
    return hash && *hash == sha;
}

// Strips blanks from both ends only: "  1.0.3\r\n" has b = 2 and e = 6, so substr takes 5
// characters, "1.0.3". Text that is all blanks, or empty, gives an empty string, which
// RequestVersion refuses.
std::string TrimBlanks(std::string s) {
    const char* blanks = " \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) {
        return {};
    }
    const size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Drops all trailing slashes of the server, so that "server//" and "pkg/file" join as
// "server/pkg/file" with exactly one slash between them.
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
    // The byte must be unsigned: a negative char would be invalid input to isalnum and would make
    // c >> 4 a negative index into kHex. A space (0x20) becomes "%20", and a two-byte UTF-8
    // character becomes two escapes. '%' itself is escaped too, so a path must go through here
    // only once.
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

// Takes `bytes` from a budget shared by the transfer threads; false when that would pass `limit`.
bool Reserve(std::atomic<uint64_t>& used, uint64_t bytes, uint64_t limit) {
    uint64_t now = used.load();
    do {
        if (bytes > limit || now > limit - bytes) {
            return false;
        }
    } while (!used.compare_exchange_weak(now, now + bytes));
    return true;
}

} // namespace

// ---- answers ----

std::string VersionFromBody(std::string_view body, const std::string& pkg, std::string* error) {
    std::string version = TrimBlanks(std::string(body));
    if (version.empty() || version.find_first_of(std::string_view("/\\\n\0", 4)) != std::string::npos ||
        version == "." || version == "..") {
        if (error != nullptr) {
            *error = pkg + ": the server's version text is not a version: \"" + version + "\"";
        }
        return {};
    }
    return version;
}

std::optional<Manifest> ManifestFromBody(std::string_view body, const std::string& pkg,
                                         const std::string& version, std::string* error) {
    std::string why;
    std::optional<Manifest> m = Manifest::FromJson(body, &why);
    if (!m) {
        why = pkg + ": manifest of " + version + " is malformed: " + why;
    } else if (m->packageName != pkg || m->version != version) {
        why = pkg + ": server sent the manifest of " + m->packageName + " " + m->version + " for version " +
              version;
        m.reset();
    }
    if (!m && error != nullptr) {
        *error = std::move(why);
    }
    return m;
}

// ---- WorkerThreads ----

void WorkerThreads::Spawn(std::function<void()> fn) {
    // The flag is shared between the thread and its entry, so the thread can still set it wherever
    // the entry has been moved to. It is set after fn returns, which lets JoinEnded join without
    // waiting for the work itself.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([fn = std::move(fn), ended] {
                            fn();
                            *ended = true;
                        }),
                        ended});
}

void WorkerThreads::JoinEnded() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->ended) {
            // The join comes before the erase because destroying a std::thread that is still
            // joinable terminates the program.
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Blocks until every spawned function has returned. Functions that watch `cancel`, as the
// transfers here do, return sooner when it is set beforehand.
void WorkerThreads::JoinAll() {
    for (auto& w : workers_) {
        if (w.thread.joinable()) {
            w.thread.join();
        }
    }
    workers_.clear();
}

// ---- requests ----

std::vector<std::string> PackageCore::Servers() const {
    std::vector<std::string> s;
    if (!host.mainServer.empty()) {
        s.push_back(host.mainServer);
    }
    // A fallback equal to the main server is left out, so that a failing address is not tried
    // twice in a row.
    if (!host.fallbackServer.empty() && host.fallbackServer != host.mainServer) {
        s.push_back(host.fallbackServer);
    }
    return s;
}

// Tries the servers in order and returns the first success. When all fail, the result is that of
// the last server, but its error lists every attempt as "url: reason", joined by "; ". Blocks, so
// it belongs on a worker thread.
HttpResult PackageCore::FetchText(const std::vector<std::string>& servers, const std::string& rest,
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

AsyncOperation PackageCore::RequestVersion(bool appendTimeStamp, double timeoutSeconds) {
    if (mode != EPlayMode::HostPlayMode || !initStarted) {
        return FailLater(name + ": version requests need host play mode");
    }
    auto op = NewOp();
    std::string rest = EscapePath(name + "/" + kVersionFileName);
    if (appendTimeStamp) {
        rest += "?t=" + std::to_string(static_cast<int64_t>(Clock::UtcMilliseconds()));
    }
    std::weak_ptr<PackageCore> self = weak_from_this();
    workers.Spawn([this, self, op, servers = Servers(), rest, pkg = name, timeoutSeconds] {
        HttpLimits limits;
        limits.totalSeconds = timeoutSeconds;
        limits.connectSeconds = timeoutSeconds;
        limits.maxBytes = kMaxVersionBytes;
        HttpResult r = FetchText(servers, rest, limits);
        std::string error;
        std::string version;
        if (!r.ok) {
            error = pkg + ": version request failed: " + r.error;
        } else {
            version = VersionFromBody(r.body, pkg, &error);
        }
        Post([self, op, version, error] {
            if (self.expired()) {
                return;
            }
            if (!error.empty()) {
                Log::Warning(error);
                Complete(op, false, error);
                return;
            }
            op->value = version;
            Complete(op, true);
        });
    });
    return Ref(*op);
}

AsyncOperation PackageCore::RequestManifest(const std::string& version, double timeoutSeconds, bool activate,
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
    const std::string rest = EscapePath(name + "/" + version + "/" + kManifestFileName);
    workers.Spawn(
        [this, self, op, servers = Servers(), rest, pkg = name, version, timeoutSeconds, activate, save] {
            HttpLimits limits;
            limits.totalSeconds = timeoutSeconds;
            limits.connectSeconds = timeoutSeconds;
            limits.maxBytes = kMaxManifestBytes;
            HttpResult r = FetchText(servers, rest, limits);
            std::optional<Manifest> m;
            std::string error;
            if (!r.ok) {
                error = pkg + ": manifest request failed: " + r.error;
            } else {
                m = ManifestFromBody(r.body, pkg, version, &error);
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

std::shared_ptr<DownloaderState> PackageCore::PlanDownload(int maxConcurrent, int retries,
                                                           double timeoutSeconds, const Manifest& m) {
    auto d = std::make_shared<DownloaderState>();
    d->core = weak_from_this();
    d->maxConcurrent = std::max(1, maxConcurrent);
    d->retries = std::max(0, retries);
    d->timeoutSeconds = timeoutSeconds;
    d->maxBytes = host.maxDownloadBytes;
    d->version = m.version;
    if (mode != EPlayMode::HostPlayMode) {
        return d; // the other modes have everything locally
    }
    std::set<std::string> seen; // files of equal content share one cache entry
    for (const auto& e : m.Entries()) {
        if (!seen.insert(e.sha256).second) {
            continue;
        }
        if (!host.cacheRoot.empty() && FileMatches(CachedFile(e.sha256), e.size, e.sha256)) {
            continue;
        }
        if (IsBuiltin(e.path) && FileMatches(host.builtinRoot / e.path, e.size, e.sha256)) {
            continue;
        }
        d->files.push_back({e.path, e.size, e.sha256});
        d->totalBytes += e.size;
    }
    return d;
}

AsyncOperation PackageCore::BeginDownload(const std::shared_ptr<DownloaderState>& d) {
    d->op = NewOp();
    if (!d->files.empty() && host.cacheRoot.empty()) {
        Post([op = d->op, msg = name + ": downloads need a cache folder"] {
            Log::Warning(msg);
            Complete(op, false, msg);
        });
    } else if (d->totalBytes > d->maxBytes) {
        Post([op = d->op, msg = name + ": the download of " + std::to_string(d->totalBytes) +
                                " bytes is beyond the limit of " + std::to_string(d->maxBytes) + " bytes"] {
            Log::Warning(msg);
            Complete(op, false, msg);
        });
    } else if (d->files.empty()) {
        // Nothing to fetch: ends in the next pump like any other operation.
        Post([op = d->op] { Complete(op, true); });
    } else {
        StartDownload(d);
    }
    return Ref(*d->op);
}

// One file: up to 1 + retries attempts, alternating main and fallback server. Runs on a transfer
// thread; what the pump should log is posted.
bool PackageCore::DownloadOne(DownloaderState& d, const std::vector<std::string>& servers,
                              const DownloadFile& f) {
    const fs::path dest = CachedFile(f.sha256);
    const fs::path part = fs::path(dest) += ".part";
    const int attempts = 1 + std::max(0, d.retries);
    HttpLimits limits;
    limits.stalledSeconds = d.timeoutSeconds;
    limits.connectSeconds = d.timeoutSeconds;
    limits.maxBytes = f.size; // a longer answer is not this file
    for (int attempt = 0; attempt < attempts && !cancel; ++attempt) {
        const std::string url = servers.empty()
                                    ? std::string()
                                    : JoinUrl(servers[static_cast<size_t>(attempt) % servers.size()],
                                              EscapePath(name + "/" + d.version + "/" + f.path));
        std::string why;
        if (url.empty()) {
            why = "no content server set";
        } else if (!Reserve(d.reservedBytes, f.size, d.maxBytes)) {
            Post([msg = name + ": download of " + f.path + " not tried again: the download's limit of " +
                        std::to_string(d.maxBytes) + " bytes is spent"] { Log::Warning(msg); });
            return false;
        } else {
            HttpResult r = HttpGetToFile(url, part, limits, &cancel);
            std::error_code ec;
            // What the attempt did not write goes back to the whole download's budget.
            const uint64_t written = std::min<uint64_t>(fs::file_size(part, ec), f.size);
            d.reservedBytes -= f.size - (ec ? 0 : written);
            ec.clear();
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

void PackageCore::StartDownload(const std::shared_ptr<DownloaderState>& d) {
    std::weak_ptr<PackageCore> self = weak_from_this();
    std::error_code ec;
    fs::create_directories(host.cacheRoot / "files", ec);
    workers.Spawn([this, self, d, servers = Servers()] {
        // These locals are shared by reference with the pool threads through `run`, so the pool
        // must be joined before this function returns.
        std::atomic<size_t> next{0};
        const size_t n = d->files.size();
        // Never more threads than files: maxConcurrent 8 with 3 files gives 3, two from the pool
        // plus this worker itself. The clamp needs n to be at least 1, which BeginDownload
        // ensures.
        const size_t threads = std::clamp<size_t>(static_cast<size_t>(std::max(1, d->maxConcurrent)), 1, n);
        auto run = [&] {
            // The atomic increment gives each index to exactly one thread, so a slow file holds up
            // only the thread that fetches it. Cancelling stops the handing out of further files.
            for (size_t i = next++; i < n && !cancel; i = next++) {
                const bool ok = DownloadOne(*d, servers, d->files[i]);
                Post([self, d, ok, path = d->files[i].path] {
                    auto core = self.lock();
                    if (!core) {
                        return;
                    }
                    // `finished` counts failed files too, so it measures progress, not success.
                    // Both it and `failed` are changed only in the pump and therefore need no
                    // lock.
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
        // Joining first means that the results of all files have been posted before the final step
        // below, which reads d->failed.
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
                // Files end in whatever order the threads reach them; sorting makes the list the
                // same from run to run.
                std::sort(d->failed.begin(), d->failed.end());
                Complete(d->op, false, std::to_string(d->failed.size()) + " file(s) failed to download");
            }
        });
    });
}

} // namespace detail

// ---- PackageDownloader ----

int PackageDownloader::TotalDownloadCount() const {
    return state_ ? static_cast<int>(state_->files.size()) : 0;
}
uint64_t PackageDownloader::TotalDownloadBytes() const {
    return state_ ? state_->totalBytes : 0;
}
int PackageDownloader::CurrentDownloadCount() const {
    // Moves forward only as the pump runs the posted results, so it can lag behind the transfers.
    return state_ ? state_->finished : 0;
}
std::vector<std::string> PackageDownloader::FailedFiles() const {
    return state_ ? state_->failed : std::vector<std::string>{};
}
AsyncOperation PackageDownloader::BeginDownload() {
    if (!state_) {
        return AsyncOperation();
    }
    // A second call returns the operation already begun, even a finished one. Trying failed files
    // again therefore takes a newly planned downloader.
    if (state_->op) {
        return detail::PackageCore::Ref(*state_->op);
    }
    auto core = state_->core.lock();
    if (!core) {
        return AsyncOperation(); // the package is gone
    }
    return core->BeginDownload(state_);
}

} // namespace Engine
