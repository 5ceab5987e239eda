#include "api/DataStorage.h"

#include "api/InitTrace.h"
#include "engine/Log.h"

namespace Zarn::Data {

namespace {
constexpr size_t kMaxNotices = 50; // the oldest are dropped beyond this (they are in the log)
} // namespace

DataStorage::DataStorage(std::unique_ptr<ISaveStore> store) : store_(std::move(store)) {}

DataStorage::~DataStorage() = default;

void DataStorage::OnInit() {
    InitTrace::Note("DataStorage");
    if (store_) {
        store_->Open();
    }
    CollectStoreNotices();
}

void DataStorage::Report(bool error, std::string message) {
    if (error) {
        Engine::Log::Error(message);
    } else {
        Engine::Log::Warning(message);
    }
    if (notices_.size() >= kMaxNotices) {
        notices_.erase(notices_.begin());
    }
    notices_.push_back(std::move(message));
}

void DataStorage::CollectStoreNotices() {
    if (!store_) {
        return;
    }
    for (std::string& notice : store_->TakeNotices()) {
        Report(false, std::move(notice));
    }
}

std::vector<std::string> DataStorage::TakeNotices() {
    CollectStoreNotices();
    std::vector<std::string> out;
    out.swap(notices_);
    return out;
}

bool DataStorage::HasKey(std::string_view key) {
    const bool has = store_ && store_->HasKey(key);
    CollectStoreNotices();
    return has;
}

void DataStorage::DeleteKey(std::string_view key) {
    if (store_ && !store_->Delete(key)) {
        Report(true, "Could not delete the save key \"" + std::string(key) + "\": " + store_->LastError());
    }
    CollectStoreNotices();
}

bool DataStorage::Put(std::string_view key, const ISaveStore::Value& value) {
    if (depth_ > 0 && batchFailed_) {
        return false; // the batch is lost already; nothing more of it is written
    }
    bool ok = store_ != nullptr;
    if (ok && depth_ > 0 && !batchBegun_) {
        // The transaction starts with the batch's first write: a batch that writes nothing
        // touches nothing (a second running copy can still load).
        ok = batchBegun_ = store_->Begin();
    }
    ok = ok && store_->Write(key, value);
    CollectStoreNotices();
    if (ok) {
        return true;
    }
    const std::string why = store_ ? store_->LastError() : std::string("there is no save store");
    if (depth_ > 0) {
        // Held back until the outermost EndBatch, so a failed batch reports one error instead of
        // one per key.
        batchFailed_ = true;
        batchError_ = why;
    } else {
        Report(true, "Could not save \"" + std::string(key) + "\": " + why +
                         ". The game goes on with its state in memory.");
    }
    return false;
}

std::optional<ISaveStore::Value> DataStorage::Get(std::string_view key) {
    if (!store_) {
        return std::nullopt;
    }
    std::optional<ISaveStore::Value> value = store_->Read(key);
    CollectStoreNotices();
    // An empty result with no error text is taken as a missing key and stays silent.
    if (!value && !store_->LastError().empty()) {
        Report(true, "Could not read the save key \"" + std::string(key) + "\": " + store_->LastError() +
                         ". Its default is used.");
    }
    return value;
}

void DataStorage::ReportUnfit(std::string_view key, const ISaveStore::Value& stored,
                              std::string_view expected, const std::string& why) {
    std::string message =
        "The saved value of \"" + std::string(key) + "\" is not a " + std::string(expected) + " (" + why +
        "); its default is used and the stored value is left as it is until " + "the next save";
    // The message mentions a copy only when the store reports that it kept one.
    if (store_ && store_->KeepAside(key, stored, why)) {
        message += ", which keeps a copy of it aside in the save file";
    }
    Report(false, message + ".");
}

void DataStorage::ReportOutOfRange(std::string_view key, const ISaveStore::Value& stored,
                                   const std::string& why) {
    std::string message = "The saved value of \"" + std::string(key) + "\" is out of range (" + why +
                          "); the stored value is left as it is until the next save";
    if (store_ && store_->KeepAside(key, stored, why)) {
        message += ", which keeps a copy of it aside in the save file";
    }
    Report(false, message + ".");
}

DataStorage::SaveBatch DataStorage::BeginSave(std::string_view what) {
    // Only the outermost batch resets the state: an inner one must not clear a failure already
    // recorded, and its name is not used in the message.
    if (depth_++ == 0) {
        batchFailed_ = false;
        batchBegun_ = false;
        batchError_.clear();
        batchWhat_ = what;
    }
    return SaveBatch(this);
}

void DataStorage::EndBatch(bool commit) {
    // With two open batches, ending the inner one takes depth_ from 2 to 1 and returns without
    // touching the transaction. An abandoned inner batch still fails the outer one, and the first
    // recorded cause is kept.
    if (--depth_ > 0) {
        if (!commit && !batchFailed_) {
            batchFailed_ = true;
            batchError_ = "a part of it was abandoned";
        }
        return;
    }
    if (!commit && !batchFailed_) {
        batchFailed_ = true;
        batchError_ = "it was abandoned";
    }
    // Without a write no transaction was begun, so there is nothing to commit.
    if (!batchFailed_ && batchBegun_ && !store_->Commit()) {
        batchFailed_ = true;
        batchError_ = store_->LastError();
    }
    if (batchFailed_) {
        // Also runs after a refused Commit, since batchBegun_ is still set then.
        if (batchBegun_) {
            store_->Rollback();
        }
        Report(true, "Saving the " + batchWhat_ + " failed: " + batchError_ +
                         ". Nothing of it was written; the game goes on with its state in memory.");
    }
    batchBegun_ = false;
    CollectStoreNotices();
}

DataStorage::SaveBatch::SaveBatch(SaveBatch&& other) noexcept : storage_(other.storage_) {
    // The emptied source ends no batch when it is destroyed, so EndBatch runs once for each
    // BeginSave.
    other.storage_ = nullptr;
}

DataStorage::SaveBatch::~SaveBatch() {
    if (storage_ != nullptr) {
        storage_->EndBatch(false);
    }
}

bool DataStorage::SaveBatch::Commit() {
    if (storage_ == nullptr) {
        return false;
    }
    DataStorage* storage = storage_;
    // Cleared before EndBatch so that the destructor does not end the batch a second time; another
    // Commit on this object returns false.
    storage_ = nullptr;
    storage->EndBatch(true);
    // EndBatch leaves batchFailed_ as it is until the next outermost BeginSave, so the outcome can
    // still be read here.
    return !storage->batchFailed_;
}

} // namespace Zarn::Data
