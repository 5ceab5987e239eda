// Asset packages: named assets of one folder, resolved through a manifest.
//
// Sections: play modes and parameters - loaded assets - load handles - operations -
// downloader - the package - the package registry. The inside of a package (its loader,
// downloader and pump) is in engine/assets/PackageCore.h.
//
// Threading: every public function is for the main thread. File reads and HTTP transfers may run
// on worker threads, but every completion (handle callbacks, operation outcomes, log lines) is
// delivered by Pump(), which the engine calls once per frame in the input phase when the package
// is attached to a world (AttachTo). An asynchronous request therefore never completes inside the
// call that makes it. A load (and a local initialisation) requested before a pump is always
// finished by that pump, so start-up takes the same frames on every run; network operations end
// in whichever pump follows their transfer.
//
// Host mode talks plain HTTP to the configured content server only (main, then fallback):
//   GET <server>/<package>/version.txt?t=<ms>   -> the version text (surrounding blanks ignored)
//   GET <server>/<package>/<version>/manifest.json
//   GET <server>/<package>/<version>/<relative file path>
// zarn-pack OUT_DIR is the tree to serve as <server>/<package>/<version>/ (its version.txt goes
// one level up).
// Downloaded files live in the cache folder as files/<sha256>; a download is written to a
// "*.part" file, checked against the manifest's size and SHA-256, then renamed into place. Every
// answer is bounded (kMaxVersionBytes, kMaxManifestBytes, a file's manifest size, and
// maxDownloadBytes for a whole download): a server that sends more is cut off.
#pragma once

#include "engine/SlotTable.h"
#include "engine/assets/AssetManifest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class World;

// ---- Play modes and parameters ----

enum class EPlayMode {
    EditorSimulateMode = 0, // manifest built in memory by scanning the source folder
    OfflinePlayMode = 1,    // an installed copy of the package: a folder with its manifest.json
    HostPlayMode = 2,       // built-in files plus a content server, downloads cached locally
};
const char* PlayModeName(EPlayMode mode);
// How a local folder is read: a folder that holds a manifest.json is an installed copy, read in
// offline play (every file checked against its manifest); any other folder is scanned by the
// editor simulation. The game's boot and the content validator both ask this, so they judge a
// folder alike.
EPlayMode LocalPlayModeOf(const std::filesystem::path& root);

struct EditorSimulateModeParameters {
    std::filesystem::path sourceRoot; // e.g. the repository's assets/
    std::string version = "Simulate";
};

struct OfflinePlayModeParameters {
    std::filesystem::path installedRoot; // holds manifest.json; files verified on every load
};

struct HostPlayModeParameters {
    // Folder of the files shipped with the application, and the question whether a file (path
    // relative to that folder, e.g. "manifest.json" or "AssetRaw/Configs/x.json") ships there.
    // Without a query, the file's existence under builtinRoot answers.
    std::filesystem::path builtinRoot;
    std::function<bool(const std::string& fileName)> queryBuiltinFile;
    std::string mainServer;          // "http://127.0.0.1:8080", no trailing slash needed
    std::string fallbackServer;      // tried when the main server fails; may equal mainServer
    std::filesystem::path cacheRoot; // downloaded files and the saved manifest; made on demand
    // Most bytes one download may fetch, retries included: a download whose missing files add up
    // to more is refused before it starts, and transfers stop when retries would pass it.
    uint64_t maxDownloadBytes = uint64_t{4} << 30;
};

// Bound of the server's version text. A manifest's bound is kMaxManifestBytes; a file's is the
// size its manifest entry gives.
inline constexpr uint64_t kMaxVersionBytes = 256;

// ---- Loaded assets ----

// One loaded file. Immutable; shared by everyone who loaded it.
struct Asset {
    std::string name;
    AssetKind kind = AssetKind::Other;
    std::filesystem::path path; // the file it was read from
    std::string bytes;          // the whole file (images and sounds are decoded elsewhere)
    std::string_view Text() const { return bytes; }
};
using AssetPtr = std::shared_ptr<const Asset>;

namespace detail {
struct LoadState;
struct OperationState;
struct DownloaderState;
struct PackageCore;
} // namespace detail

// ---- Load handles ----

// The handle of an asynchronous load: a generational reference (no ownership), cheap to copy; a
// routine waits for it with `co_await handle;` (Engine::AsyncWaitable). Handles are plain data on
// purpose: g++ 12 destroys the temporaries of a co_await expression twice, which a handle that
// owned its state would not survive.
// The result stays readable during the frame of completion and the next one (two pumps); keep the
// AssetPtr to hold the asset longer. After that, and after the package is destroyed, the handle
// reads as done with no asset. An empty (default) handle is done with no asset.
class AssetHandle {
public:
    AssetHandle() = default;
    bool IsValid() const { return static_cast<bool>(key_); }
    // True once the pump has delivered the load (found or not).
    bool IsDone() const;
    // The asset, or nullptr before completion, for a missing name, a failed read or once the
    // result has been released.
    AssetPtr GetAsset() const;
    const std::string& Name() const; // empty once released
    // Runs `fn` on the main thread when the load completes (in a pump); at once when it already
    // has. Several callbacks run in the order they were added.
    void Completed(std::function<void(const AssetHandle&)> fn) const;

private:
    friend struct detail::PackageCore;
    friend class AssetPackage;
    explicit AssetHandle(SlotKey key) : key_(key) {}
    detail::LoadState* State() const;
    SlotKey key_;
};

// ---- Operations ----

enum class OperationStatus { None, Processing, Succeed, Failed };

// An asynchronous step (initialisation, version or manifest request, a download): a generational
// reference like AssetHandle; a routine waits for it with `co_await op;`. Its outcome is set by the pump
// and stays readable while the package lives; an empty operation, or one of a destroyed package,
// reads as done and failed.
class AsyncOperation {
public:
    AsyncOperation() = default;
    bool IsValid() const { return static_cast<bool>(key_); }
    bool IsDone() const;
    OperationStatus Status() const;
    bool Succeeded() const { return Status() == OperationStatus::Succeed; }
    // What went wrong, empty on success.
    const std::string& Error() const;
    // The version text of a version request; the version of a manifest request.
    const std::string& Value() const;
    // The manifest received by a manifest request (PreDownloadContent/UpdatePackageManifest);
    // nullptr otherwise or before success.
    const Manifest* GetManifest() const;
    // Runs `fn` when the operation ends (in a pump); at once when it already has.
    void Completed(std::function<void(const AsyncOperation&)> fn) const;

private:
    friend struct detail::PackageCore;
    friend class AssetPackage;
    friend class PackageDownloader;
    explicit AsyncOperation(SlotKey key) : key_(key) {}
    detail::OperationState* State() const;
    SlotKey key_;
};

static_assert(std::is_trivially_copyable_v<AssetHandle> && std::is_trivially_copyable_v<AsyncOperation>,
              "handles must stay plain data (see AssetHandle)");

// ---- Downloader ----

// Downloads the files of a manifest that are neither shipped with the application nor cached with
// the right hash. Made by AssetPackage::CreateResourceDownloader; the package must outlive it.
// It owns shared state: wait on its operation (BeginDownload) rather than capturing it in a
// routine's wait.
class PackageDownloader {
public:
    PackageDownloader() = default;
    int TotalDownloadCount() const;
    uint64_t TotalDownloadBytes() const;
    bool NothingToDownload() const { return TotalDownloadCount() == 0; }
    // Starts the transfers (once; later calls return the same operation). It succeeds when every
    // file arrived intact, fails when any file failed after its retries.
    AsyncOperation BeginDownload();
    // Files finished so far, as seen by the pump.
    int CurrentDownloadCount() const;
    // Relative paths of files that failed for good (valid once the operation is done).
    std::vector<std::string> FailedFiles() const;

private:
    friend class AssetPackage;
    explicit PackageDownloader(std::shared_ptr<detail::DownloaderState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::DownloaderState> state_;
};

// ---- The package ----

class AssetPackage {
public:
    explicit AssetPackage(std::string name);
    // Stops transfers and joins its workers; its handles and operations then read as done (loads
    // with no asset, operations failed) and no callback of theirs runs any more.
    ~AssetPackage();
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    const std::string& Name() const;
    EPlayMode PlayMode() const;

    // Initialisation: one per package. The operation ends in a pump. Editor: fails when the
    // folder cannot be scanned (duplicate names...). Offline: fails without a readable
    // manifest.json. Host: takes the cached manifest, else the built-in one; fails when neither
    // exists, but the server steps below still work and a manifest update makes it usable.
    AsyncOperation InitializeEditorSimulate(EditorSimulateModeParameters params);
    AsyncOperation InitializeOffline(OfflinePlayModeParameters params);
    AsyncOperation InitializeHost(HostPlayModeParameters params);
    // The initialisation's operation (empty before any).
    AsyncOperation InitializeOperation() const;
    // Whether an active manifest is in place (after a successful initialisation or a manifest
    // update).
    bool IsReady() const;
    // The active manifest (empty before initialisation).
    const Manifest& ActiveManifest() const;
    std::string PackageVersion() const { return ActiveManifest().version; }

    // Installs an input-phase hook on `world` that pumps this package every frame. The hook is
    // removed by Detach() or by the package's destruction while `world` is World::Current(); a
    // hook left behind on another world does nothing once the package is gone.
    void AttachTo(World& world);
    void Detach();
    // Delivers finished work: load completions, operation outcomes, log lines. Main thread.
    void Pump();

    // Whether the active manifest names the asset.
    bool Contains(std::string_view name) const;
    AssetKind KindOf(std::string_view name) const; // Other for an unknown name
    // Reads the asset now. A missing name, a file that cannot be read or (offline and host
    // mode) a file whose size or SHA-256 differs from the manifest is logged as a warning
    // naming the asset and gives nullptr.
    AssetPtr LoadAssetSync(std::string_view name);
    // Starts a read; completion in a later pump. Failures as for LoadAssetSync (a missing name is
    // warned about at once) and the handle completes with no asset.
    AssetHandle LoadAssetAsync(std::string_view name, std::function<void(const AssetHandle&)> onDone = {});

    // ---- Host mode: updates from the content server (fail at once in the other modes) ----

    // Requests the server's package version; Value() holds it on success. A time stamp query
    // parameter defeats caches when `appendTimeStamp`. `timeoutSeconds` bounds the whole request.
    AsyncOperation RequestPackageVersion(bool appendTimeStamp = true, double timeoutSeconds = 60);
    // Fetches the manifest of `version` and makes it the active one; when `savePackageVersion`
    // it is also written to the cache so the next start begins from it.
    AsyncOperation UpdatePackageManifest(const std::string& version, bool savePackageVersion = true,
                                         double timeoutSeconds = 60);
    // Fetches the manifest of `version` without activating it (GetManifest() on success), to see
    // what a later version would need.
    AsyncOperation PreDownloadContent(const std::string& version, double timeoutSeconds = 60);
    // A downloader for every file of `manifest` (the active one when nullptr) that is not
    // available locally: at most `maxConcurrent` transfers at once, each failed file retried up
    // to `retries` more times (attempts alternate main and fallback server), a transfer given up
    // after `timeoutSeconds` without progress.
    PackageDownloader CreateResourceDownloader(int maxConcurrent, int retries, double timeoutSeconds,
                                               const Manifest* manifest = nullptr);

private:
    std::shared_ptr<detail::PackageCore> core_;
};

// ---- The package registry ----

// The packages of the process by name, for code that looks a package up by name.
class AssetSystem {
public:
    // Makes the package, or returns the one of that name that exists.
    static AssetPackage& CreatePackage(const std::string& name);
    static AssetPackage* GetPackage(std::string_view name);
    static void SetDefaultPackage(AssetPackage* package);
    static AssetPackage* DefaultPackage();
    // Destroys one package (clears the default when it was the default).
    static void DestroyPackage(std::string_view name);
    static void DestroyAll();
};

} // namespace Engine
