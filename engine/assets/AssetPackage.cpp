#include "engine/assets/AssetPackage.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/PackageCore.h"

#include <map>

namespace Engine {
namespace fs = std::filesystem;

EPlayMode LocalPlayModeOf(const std::filesystem::path& root) {
    std::error_code ec;
    return std::filesystem::is_regular_file(root / kManifestFileName, ec) ? EPlayMode::OfflinePlayMode
                                                                          : EPlayMode::EditorSimulateMode;
}

const char* PlayModeName(EPlayMode mode) {
    switch (mode) {
    case EPlayMode::EditorSimulateMode:
        return "EditorSimulateMode";
    case EPlayMode::OfflinePlayMode:
        return "OfflinePlayMode";
    case EPlayMode::HostPlayMode:
        return "HostPlayMode";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "UnknownPlayMode";
}

namespace {
// Accessors return this by reference when there is no state, so it has to outlive the call; a
// local string would dangle.
const std::string kEmpty;
} // namespace

using detail::PackageCore;

// ---- AssetHandle ----

detail::LoadState* AssetHandle::State() const {
    // Get yields the address of the stored pointer, or null when the key has no slot. The result
    // is borrowed, so look it up again after a pump instead of keeping it.
    auto* s = detail::LoadSlots().Get(key_);
    return s != nullptr ? s->get() : nullptr;
}
bool AssetHandle::IsDone() const {
    const auto* s = State();
    // No state counts as done, so a routine waiting on a released or empty handle goes on instead
    // of waiting forever.
    return s == nullptr || s->done;
}
AssetPtr AssetHandle::GetAsset() const {
    const auto* s = State();
    return s != nullptr ? s->asset : nullptr;
}
const std::string& AssetHandle::Name() const {
    const auto* s = State();
    return s != nullptr ? s->name : kEmpty;
}
void AssetHandle::Completed(std::function<void(const AssetHandle&)> fn) const {
    // Dropped here, since calling an empty std::function throws.
    if (!fn) {
        return;
    }
    auto* s = State();
    if (s == nullptr || s->done) {
        // Runs inside the caller's own call, not in a pump, so the caller must be ready for the
        // callback before it registers it.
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
    // A missing state reads as Failed, so it is done too; None and Processing are not.
    return Status() == OperationStatus::Succeed || Status() == OperationStatus::Failed;
}
OperationStatus AsyncOperation::Status() const {
    const auto* s = State();
    return s != nullptr ? s->status : OperationStatus::Failed;
}
const std::string& AsyncOperation::Error() const {
    // Static, so that the returned reference stays valid. The text lets an operation without state
    // give a reason for its failure.
    static const std::string kNone = "no such operation";
    const auto* s = State();
    return s != nullptr ? s->error : kNone;
}
const std::string& AsyncOperation::Value() const {
    const auto* s = State();
    return s != nullptr ? s->value : kEmpty;
}
const Manifest* AsyncOperation::GetManifest() const {
    const auto* s = State();
    // Points into the operation's state and is valid only as long as that state; copy the manifest
    // to keep it longer.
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

// ---- AssetPackage ----

AssetPackage::AssetPackage(std::string name) : core_(std::make_shared<PackageCore>()) {
    core_->name = std::move(name);
    // The empty manifest bears the package's name even before an initialisation has replaced it.
    core_->active.packageName = core_->name;
}

// Detach comes first so that no world hook pumps a core being shut down. Shutdown is called
// explicitly because a running Pump may hold another reference, in which case the core outlives
// this object.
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
    // Tests that an initialisation was started, not that it has finished, so a second call before
    // the first pump is refused as well and leaves the first one's settings alone.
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
        std::string why = LinkFault(c->root, c->root / kManifestFileName);
        std::optional<Manifest> m;
        if (why.empty()) {
            m = Manifest::ReadFile(c->root / kManifestFileName, &why);
        }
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
        // With an empty cacheRoot the joined path would be plain "manifest.json", looked up in the
        // working directory, so the cache is skipped.
        if (!c->host.cacheRoot.empty() && fs::is_regular_file(cached, ec)) {
            m = Manifest::ReadFile(cached, &why);
            if (!m) {
                // A damaged cached manifest is only a warning, because the shipped one can still
                // serve.
                Log::Warning(c->name + ": ignoring the cached manifest: " + why);
            }
        }
        if (!m && c->IsBuiltin(kManifestFileName)) {
            m = Manifest::ReadFile(c->host.builtinRoot / kManifestFileName, &why);
        } else if (!m && why.empty()) {
            why = "neither a cached nor a shipped manifest";
        }
        // Placed after the choice of source, so that it covers the cached and the shipped manifest
        // alike.
        if (m && m->packageName != c->name) {
            why = "the local manifest belongs to " + m->packageName;
            m.reset();
        }
        c->FinishInit(op, std::move(m), "host mode has no local manifest", why);
    });
    return PackageCore::Ref(*op);
}

// Detaching first leaves a package with at most one live hook. The hook holds the core weakly, so
// a world does not keep a destroyed package alive, and the shared flag can silence the hook even
// when it cannot be removed.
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
        // The locked pointer keeps the core alive for the whole pump, even if a callback destroys
        // the package.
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
    // The stored world may already be gone, so its pointer is compared but never dereferenced. The
    // serial tells it from a newer world that was given the same address.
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

// Answers from the manifest alone: in host mode a listed file may still have to be downloaded.
bool AssetPackage::Contains(std::string_view name) const {
    return core_->active.Find(name) != nullptr;
}

AssetKind AssetPackage::KindOf(std::string_view name) const {
    const ManifestEntry* e = core_->active.Find(name);
    return e != nullptr ? e->Kind() : AssetKind::Other;
}

AssetPtr AssetPackage::LoadAssetSync(std::string_view name) {
    return core_->LoadSync(name);
}

AssetHandle AssetPackage::LoadAssetAsync(std::string_view name,
                                         std::function<void(const AssetHandle&)> onDone) {
    return core_->LoadAsync(name, std::move(onDone));
}

AsyncOperation AssetPackage::RequestPackageVersion(bool appendTimeStamp, double timeoutSeconds) {
    return core_->RequestVersion(appendTimeStamp, timeoutSeconds);
}

AsyncOperation AssetPackage::UpdatePackageManifest(const std::string& version, bool savePackageVersion,
                                                   double timeoutSeconds) {
    // The first flag makes the received manifest the active one, the second saves it;
    // PreDownloadContent passes false for both.
    return core_->RequestManifest(version, timeoutSeconds, true, savePackageVersion);
}

AsyncOperation AssetPackage::PreDownloadContent(const std::string& version, double timeoutSeconds) {
    return core_->RequestManifest(version, timeoutSeconds, false, false);
}

PackageDownloader AssetPackage::CreateResourceDownloader(int maxConcurrent, int retries,
                                                         double timeoutSeconds, const Manifest* manifest) {
    // Without a manifest, the plan is made from the one active at the time of this call.
    return PackageDownloader(core_->PlanDownload(maxConcurrent, retries, timeoutSeconds,
                                                 manifest != nullptr ? *manifest : core_->active));
}

// ---- AssetSystem ----

namespace {
struct Registry {
    // std::less<> lets find take a string_view without building a string. The unique_ptr gives a
    // package an address that does not change while others are added or removed.
    std::map<std::string, std::unique_ptr<AssetPackage>, std::less<>> packages;
    AssetPackage* defaultPackage = nullptr;
};
Registry& Packages() {
    return Context::Current().Get<Registry>();
}
} // namespace

AssetPackage& AssetSystem::CreatePackage(const std::string& name) {
    // operator[] leaves an empty slot for a new name, which is filled below; a package that exists
    // is returned unchanged.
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

// The pointer is not owned. The Destroy functions clear it for registry packages, but the owner of
// any other package must reset it before that package dies.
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
    // Cleared before the erase, so DefaultPackage does not hand out a package that is being
    // destroyed.
    if (r.defaultPackage == it->second.get()) {
        r.defaultPackage = nullptr;
    }
    r.packages.erase(it);
}

void AssetSystem::DestroyAll() {
    auto& r = Packages();
    // Cleared first for the same reason: the destructors run in the next line.
    r.defaultPackage = nullptr;
    r.packages.clear();
}

} // namespace Engine
