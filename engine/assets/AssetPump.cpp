// The pump: the main thread's side of a package. Handles and operations are made here, and every
// completion (load callbacks, operation outcomes, work posted by the threads) is delivered by
// Pump(), once per frame.
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/PackageCore.h"

namespace Engine::detail {

namespace {
struct PumpSlots {
    SlotTable<std::shared_ptr<LoadState>> loads;
    SlotTable<std::shared_ptr<OperationState>> operations;
};
} // namespace

SlotTable<std::shared_ptr<LoadState>>& LoadSlots() {
    return Context::Current().Get<PumpSlots>().loads;
}

SlotTable<std::shared_ptr<OperationState>>& OperationSlots() {
    return Context::Current().Get<PumpSlots>().operations;
}

// ---- Mailbox ----

void Mailbox::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    mail_.push_back(std::move(fn));
}

// Swapping empties the mailbox under a brief lock, so the caller runs the work with mutex_ free. A
// function that posts again therefore does not deadlock, and its new work lands in the next batch.
std::vector<std::function<void()>> Mailbox::Take() {
    std::vector<std::function<void()>> work;
    std::lock_guard lock(mutex_);
    work.swap(mail_);
    return work;
}

void Mailbox::Clear() {
    std::lock_guard lock(mutex_);
    mail_.clear();
}

// ---- handles and operations ----

std::shared_ptr<LoadState> PackageCore::NewLoad(std::string_view assetName) {
    auto s = std::make_shared<LoadState>();
    s->name = std::string(assetName);
    s->key = LoadSlots().Add(s);
    return s;
}

std::shared_ptr<OperationState> PackageCore::NewOp() {
    auto op = std::make_shared<OperationState>();
    op->key = OperationSlots().Add(op);
    operations.push_back(op);
    return op;
}

void PackageCore::Complete(const std::shared_ptr<OperationState>& op, bool ok, std::string error) {
    op->status = ok ? OperationStatus::Succeed : OperationStatus::Failed;
    op->error = ok ? std::string() : std::move(error);
    // Moved to a local list first, so a callback that touches op->callbacks cannot disturb the
    // loop. Status and error are already final when the first callback runs.
    auto callbacks = std::move(op->callbacks);
    op->callbacks.clear();
    const AsyncOperation h = Ref(*op);
    for (auto& cb : callbacks) {
        cb(h);
    }
}

AsyncOperation PackageCore::FailLater(std::string error) {
    auto op = NewOp();
    // Posting instead of completing here lets the caller receive the operation and attach
    // callbacks before it fails. The lambda's own shared pointer keeps the state alive until then.
    Post([op, error = std::move(error)] {
        Log::Warning(error);
        Complete(op, false, error);
    });
    return Ref(*op);
}

void PackageCore::FinishInit(const std::shared_ptr<OperationState>& op, std::optional<Manifest> m,
                             std::string_view failure, const std::string& why) {
    if (!m) {
        Log::Warning(name + ": " + std::string(failure) + ": " + why);
        Complete(op, false, why);
        return;
    }
    // The manifest, ready and value are set before Complete, because a callback run by it may use
    // the package at once.
    active = std::move(*m);
    ready = true;
    op->value = active.version;
    Complete(op, true);
}

void PackageCore::Deliver(const std::shared_ptr<LoadState>& s, AssetPtr asset) {
    s->done = true;
    s->asset = std::move(asset);
    // The slot outlives the delivery by one whole pump: a load delivered during pump 7 is stored
    // with 9, survives pump 8 and is released as pump 9 starts. pumpCount never falls, so the
    // front of the deque is always the earliest due.
    delivered.emplace_back(pumpCount + 2, s);
    auto callbacks = std::move(s->callbacks);
    s->callbacks.clear();
    const AssetHandle h(s->key);
    for (auto& cb : callbacks) {
        cb(h);
    }
}

// ---- the pump ----

void PackageCore::Pump() {
    // Stops a callback that calls Pump() from re-entering it.
    if (pumping || shutDown) {
        return;
    }
    pumping = true;
    ++pumpCount;
    while (!delivered.empty() && delivered.front().first <= pumpCount) {
        LoadSlots().Release(delivered.front().second->key);
        delivered.pop_front();
    }
    DeliverLoads();
    for (auto& fn : mail.Take()) {
        // Checked before each function because one of them may shut the package down. The batch is
        // a local vector by then, out of reach of the mail.Clear() in ReleaseAll.
        if (shutDown) {
            break;
        }
        fn();
    }
    workers.JoinEnded();
    pumping = false;
}

void PackageCore::Shutdown() {
    // The order matters. The flags come first, so a running Pump() stops its batch and transfers
    // abort instead of being waited out. ReleaseAll comes last, once the threads are joined, so
    // none can post after the mailbox is cleared.
    shutDown = true;
    cancel = true;
    loader.Stop();
    workers.JoinAll();
    ReleaseAll();
}

// Old handles and operations read as done from now on; their callbacks never run.
void PackageCore::ReleaseAll() {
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
    mail.Clear();
}

} // namespace Engine::detail
