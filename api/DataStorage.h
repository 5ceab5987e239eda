// The save store: typed values under string keys, one store per player profile. DataStorage is
// the one utility through which the game touches it. Each value is kept with its type, as JSON
// text, by the store behind it (ISaveStore; the game's is SQLite, data/SaveStore.h), and reads
// back exactly as it was written.
//
//   storage.Save(Consts::KLevel, 3);                   // one write (its own transaction)
//   std::optional<int> level = storage.Load<int>(Consts::KLevel);
//   auto batch = storage.BeginSave("account");         // a model's SaveData: all keys or none
//   storage.Save(...); storage.Save(...);
//   batch.Commit();
//
// Nothing here stops the game. A write the store refuses (disk full, read-only, the profile held
// by another running copy) and a stored value that does not fit the type asked for (or its range,
// api/SaveRanges.h) are reported
// on the engine's log and kept as notices for the screens; the game goes on with its state in
// memory. Storable types: bool, int, std::string, std::vector<int>, ItemList, CardList, EquipList,
// LayRewardData.
#pragma once

#include "api/Forward.h"
#include "framework/Roles.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Data {

struct LayRewardData;

// The key-value store behind DataStorage: per key, a type name and a text.
class ISaveStore {
public:
    struct Value {
        std::string type;
        std::string text;
        bool operator==(const Value&) const = default;
    };

    virtual ~ISaveStore() = default;

    // Opens the store now; any other call opens it too.
    virtual void Open() = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Nothing when the key is missing or cannot be read (then LastError says why).
    virtual std::optional<Value> Read(std::string_view key) = 0;
    // false when refused (LastError says why).
    virtual bool Write(std::string_view key, const Value& value) = 0;
    virtual bool Delete(std::string_view key) = 0;
    // One transaction: what is written between Begin and Commit lands together or not at all.
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    // Keeps a copy of a stored value that the game could not use, so that a later save of the key
    // loses nothing; false when it could not.
    virtual bool KeepAside(std::string_view key, const Value& value, std::string_view reason) = 0;
    // Why the last failed call failed, in words for the player.
    virtual const std::string& LastError() const = 0;
    // What the store has to tell the player (a damaged file moved aside, a second running copy,
    // a newer save layout), oldest first, once each.
    virtual std::vector<std::string> TakeNotices() = 0;
};

// How a storable type is written: its type name and its JSON text. Read fills out or says why not.
template <class T> struct SaveCodec;

#define ZARN_SAVE_CODEC_(T, NAME)                                                                            \
    template <> struct SaveCodec<T> {                                                                        \
        static constexpr std::string_view kType = NAME;                                                      \
        static std::string Write(const T& value);                                                            \
        static bool Read(std::string_view text, T& out, std::string& why);                                   \
    };
ZARN_SAVE_CODEC_(bool, "bool")
ZARN_SAVE_CODEC_(int, "int")
ZARN_SAVE_CODEC_(std::string, "string")
ZARN_SAVE_CODEC_(std::vector<int>, "list<int>")
ZARN_SAVE_CODEC_(ItemList, "list<ItemData>")
ZARN_SAVE_CODEC_(CardList, "list<CardData>")
ZARN_SAVE_CODEC_(EquipList, "list<EquipData>")
ZARN_SAVE_CODEC_(LayRewardData, "LayRewardData")
#undef ZARN_SAVE_CODEC_

class DataStorage : public Framework::IUtility {
public:
    // store: where the values live (nullptr: nowhere; every key is missing and saves are refused).
    explicit DataStorage(std::unique_ptr<ISaveStore> store);
    ~DataStorage() override;

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);

    // Stores value under key with its type; false, reported, when it could not be stored. Inside
    // a batch the write lands with the batch.
    template <class T> bool Save(std::string_view key, const T& value) {
        return Put(key, ISaveStore::Value{std::string(SaveCodec<T>::kType), SaveCodec<T>::Write(value)});
    }

    // The value stored under key. Nothing when the key is missing; nothing, reported with the key,
    // when the stored value is not a T: the caller uses its default, and the stored value stays as
    // it is until the key is saved again (a copy is kept aside in the store, so nothing is lost).
    template <class T> std::optional<T> Load(std::string_view key) {
        return Load<T>(key, [](T&) { return std::string(); });
    }

    // As Load, and the value read is checked for range: mend(T& value) returns why the stored value
    // cannot be used as it is ("it is -5, below 0; 0 is used"), empty when it can, and changes the
    // value to what the game uses instead (the model's default, a clamped id, a list without the
    // stacks that cannot be). A mended value is reported and the stored one kept aside, as a value
    // of another type is; the mended value is returned.
    template <class T, class Mend> std::optional<T> Load(std::string_view key, Mend&& mend) {
        std::optional<ISaveStore::Value> stored = Get(key);
        if (!stored) {
            return std::nullopt;
        }
        std::string why;
        if (stored->type == SaveCodec<T>::kType) {
            T value{};
            if (SaveCodec<T>::Read(stored->text, value, why)) {
                const std::string unfit = mend(value);
                if (!unfit.empty()) {
                    ReportOutOfRange(key, *stored, unfit);
                }
                return value;
            }
        } else {
            why = "it is stored as " + stored->type;
        }
        ReportUnfit(key, *stored, SaveCodec<T>::kType, why);
        return std::nullopt;
    }

    // Everything saved while a batch is open is one transaction. Batches nest: an inner batch
    // (one model's SaveData inside the quit save of all three) joins the outer one, and only the
    // outermost Commit writes. A batch destroyed without Commit keeps nothing of the outermost
    // batch.
    class SaveBatch {
    public:
        SaveBatch(SaveBatch&& other) noexcept;
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
        SaveBatch& operator=(SaveBatch&&) = delete;
        ~SaveBatch();
        // true when everything of the batch is (or, inside an outer batch, so far) stored; false,
        // reported once by the outermost batch, when nothing of it was kept.
        bool Commit();

    private:
        friend class DataStorage;
        explicit SaveBatch(DataStorage* storage) : storage_(storage) {}
        DataStorage* storage_ = nullptr;
    };
    // what names the saved state in a failure message ("inventory").
    SaveBatch BeginSave(std::string_view what);

    // The player's messages since the last call (the store's and this utility's), oldest first.
    std::vector<std::string> TakeNotices();

protected:
    // Opens the store, so that what it has to tell (a second running copy, a file moved aside)
    // is told at start.
    void OnInit() override;

private:
    bool Put(std::string_view key, const ISaveStore::Value& value);
    std::optional<ISaveStore::Value> Get(std::string_view key);
    void ReportUnfit(std::string_view key, const ISaveStore::Value& stored, std::string_view expected,
                     const std::string& why);
    void ReportOutOfRange(std::string_view key, const ISaveStore::Value& stored, const std::string& why);
    void EndBatch(bool commit);
    void Report(bool error, std::string message);
    void CollectStoreNotices();

    std::unique_ptr<ISaveStore> store_;
    std::vector<std::string> notices_;
    int depth_ = 0;            // open batches
    bool batchFailed_ = false; // something of the outermost batch failed
    bool batchBegun_ = false;  // the store's transaction of the outermost batch is open
    std::string batchWhat_;
    std::string batchError_;
};

} // namespace Zarn::Data
