// The loader: what a load reads in each play mode, the loader thread, and the checks against the
// manifest's size and SHA-256.
#include "engine/Log.h"
#include "engine/assets/PackageCore.h"
#include "engine/assets/Sha256.h"

#include <fstream>

namespace Engine::detail {
namespace fs = std::filesystem;

void ReadVerified(ReadJob& job) {
    if (!job.within.empty()) {
        if (std::string fault = LinkFault(job.within, job.file); !fault.empty()) {
            job.error = std::move(fault);
            return;
        }
    }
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

// ---- FileLoader ----

void FileLoader::Queue(std::shared_ptr<ReadJob> job) {
    {
        std::lock_guard lock(mutex_);
        // The thread starts with the first job, so a package that never loads asynchronously has
        // none. After Stop no thread is started; a queued job keeps phase 0 and Finish reads it.
        if (!thread_.joinable() && !stopping_) {
            thread_ = std::thread([this] { Main(); });
        }
        jobs_.push_back(std::move(job));
    }
    // notify_all, because the loader thread and a caller in Finish wait on the same condition;
    // waking just one could pick the wrong one.
    changed_.notify_all();
}

// A job's phase is 0 while waiting, 1 while being read and 2 when done, and changes only under the
// mutex. Whoever moves it from 0 to 1 owns the job and may read the file without the lock. This
// keeps slow disk work outside the mutex and each job read once.
void FileLoader::Main() {
    for (;;) {
        std::shared_ptr<ReadJob> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued jobs: they are left unread.
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job->phase != 0) {
                continue; // the main thread took it already
            }
            job->phase = 1;
        }
        ReadVerified(*job);
        {
            // Setting the phase under the mutex also makes the job's bytes and error visible to
            // the thread that sees phase 2.
            std::lock_guard lock(mutex_);
            job->phase = 2;
        }
        changed_.notify_all();
    }
}

// Reads the job on the calling thread if nobody has claimed it. False means that the loader is
// reading it or has finished it.
bool FileLoader::TryRead(ReadJob& job) {
    {
        std::lock_guard lock(mutex_);
        if (job.phase != 0) {
            return false;
        }
        job.phase = 1;
    }
    ReadVerified(job);
    std::lock_guard lock(mutex_);
    job.phase = 2;
    return true;
}

// On return the job is done: an unclaimed one is read here, one in progress is waited for, and a
// finished one returns at once.
void FileLoader::Finish(ReadJob& job) {
    std::unique_lock lock(mutex_);
    if (job.phase == 0) {
        job.phase = 1;
        lock.unlock();
        ReadVerified(job);
        lock.lock();
        job.phase = 2;
        return;
    }
    changed_.wait(lock, [&] { return job.phase == 2; });
}

void FileLoader::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The mutex is released before the join, since Main needs it to see stopping_; holding it
    // would deadlock.
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// ---- loads of the package ----

const ManifestEntry* PackageCore::Resolve(std::string_view assetName, std::string& failure) const {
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

std::shared_ptr<ReadJob> PackageCore::MakeJob(const ManifestEntry& e, std::string& failure) const {
    auto job = std::make_shared<ReadJob>();
    job->size = e.size;
    job->sha256 = e.sha256;
    switch (mode) {
    case EPlayMode::EditorSimulateMode:
        job->file = root / e.path;
        job->within = root;
        break;
    case EPlayMode::OfflinePlayMode:
        job->file = root / e.path;
        job->within = root;
        job->verify = true;
        break;
    case EPlayMode::HostPlayMode: {
        job->verify = true;
        std::error_code ec;
        const fs::path cached = CachedFile(e.sha256);
        if (!host.cacheRoot.empty() && fs::is_regular_file(cached, ec)) {
            job->file = cached;
            job->within = host.cacheRoot;
        } else if (IsBuiltin(e.path)) {
            job->file = host.builtinRoot / e.path;
            job->within = host.builtinRoot;
        } else {
            failure = name + ": asset \"" + e.name + "\" (" + e.path + ") is neither shipped nor downloaded";
            return nullptr;
        }
        break;
    }
    }
    return job;
}

bool PackageCore::IsBuiltin(const std::string& rel) const {
    // When the host supplies this query, its answer alone decides and the disk is not consulted.
    if (host.queryBuiltinFile) {
        return host.queryBuiltinFile(rel);
    }
    std::error_code ec;
    return !host.builtinRoot.empty() && fs::is_regular_file(host.builtinRoot / rel, ec);
}

fs::path PackageCore::CachedFile(const std::string& sha) const {
    return host.cacheRoot / "files" / sha;
}

AssetPtr PackageCore::MakeAsset(const ManifestEntry& e, ReadJob& job) const {
    auto a = std::make_shared<Asset>();
    a->name = e.name;
    a->kind = e.Kind();
    a->path = job.file;
    // Takes the bytes out of the job, so call it once per job and only when `bytes` is set.
    a->bytes = std::move(*job.bytes);
    return a;
}

AssetPtr PackageCore::LoadSync(std::string_view assetName) {
    std::string failure;
    const ManifestEntry* e = Resolve(assetName, failure);
    std::shared_ptr<ReadJob> job = e != nullptr ? MakeJob(*e, failure) : nullptr;
    if (!job) {
        Log::Warning(failure);
        return nullptr;
    }
    // Reads on the calling thread without going through the loader's queue, so it does not wait
    // behind asynchronous loads.
    ReadVerified(*job);
    if (!job->bytes) {
        Log::Warning(name + ": asset \"" + e->name + "\" not used: " + job->error);
        return nullptr;
    }
    return MakeAsset(*e, *job);
}

AssetHandle PackageCore::LoadAsync(std::string_view assetName,
                                   std::function<void(const AssetHandle&)> onDone) {
    auto state = NewLoad(assetName);
    if (onDone) {
        state->callbacks.push_back(std::move(onDone));
    }
    std::string failure;
    const ManifestEntry* e = Resolve(assetName, failure);
    std::shared_ptr<ReadJob> job = e != nullptr ? MakeJob(*e, failure) : nullptr;
    if (job) {
        loader.Queue(job);
    } else {
        // Reported now, completed (with nothing) in the next pump like every other load.
        Log::Warning(failure);
    }
    // The job is shared with the loader's queue. A failed lookup is stored with a null job, so its
    // callback also runs from the pump and never inside LoadAsync.
    pending.push_back({state, std::move(job)});
    return AssetHandle(state->key);
}

void PackageCore::DeliverLoads() {
    // Loads requested before this pump; those requested by the callbacks wait for the next.
    auto loads = std::move(pending);
    pending.clear();
    // Help the loader thread: it works from the front, this thread from the back.
    for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
        // With five loads and the loader busy on index 1, this thread reads 4, 3 and 2, then stops
        // at 1. Loads without a job are passed over.
        if (it->job && !loader.TryRead(*it->job)) {
            break; // the loader has reached this far
        }
    }
    // Results are delivered in the order of the requests, whichever thread read them.
    for (auto& p : loads) {
        if (shutDown) {
            LoadSlots().Release(p.state->key); // the package went away in an earlier callback
            continue;
        }
        AssetPtr asset;
        if (p.job) {
            loader.Finish(*p.job);
            // Looked up again by name because another manifest may have become active since the
            // request. If the name is gone, the load ends with nothing.
            const ManifestEntry* e = active.Find(p.state->name);
            if (p.job->bytes && e != nullptr) {
                asset = MakeAsset(*e, *p.job);
            } else {
                Log::Warning(name + ": asset \"" + p.state->name + "\" not used: " + p.job->error);
            }
        }
        Deliver(p.state, std::move(asset));
    }
}

} // namespace Engine::detail
