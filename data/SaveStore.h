// The player's profile on disk: one SQLite database of typed values, the store behind DataStorage.
//
// Layout 1 (PRAGMA user_version 1, application_id 0x5A41524E "ZARN"):
//   save_values(key, type, value)                  one row per save key; value is JSON text
//   kept_aside(key, type, value, reason, kept_at)  stored values the game could not use, kept so
//                                                  that saving the key again loses nothing
// WAL journal and synchronous=FULL: a committed transaction survives a crash or a power cut;
// one that was not committed leaves no trace. Every value is bound as a parameter.
//
// Opening happens on the first call. Then:
// - The profile is locked for this process (an flock on "<file>.lock"). A second running copy of
//   the game on the same profile reads it but does not save, and is told so.
// - A file that is not a database, fails its integrity check, or has a layout below 1 (which no
//   game wrote), is renamed
//   "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm; never over an existing file) and
//   the game starts from a fresh store; the notice says where the file went.
// - A newer layout than this game knows, or an SQLite file that is not a save of this game, is
//   refused and left untouched: nothing is read from it or written to it.
// - A folder or file that cannot be written (read-only) is read if possible; saves are refused.
// Each of these leaves a notice (TakeNotices); a refused write says why (LastError).
#pragma once

#include "api/DataStorage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Data {

class SaveStore final : public ISaveStore {
public:
    static constexpr int kLayoutVersion = 1;
    static constexpr int kApplicationId = 0x5A41524E;
    static constexpr std::string_view kDefaultFileName = "profile.sqlite";

    enum class State {
        Closed,      // not opened yet
        Writable,    // reads and saves
        ReadOnly,    // reads; saves are refused (second running copy, read-only disk)
        Unavailable, // nothing is read or saved (no folder, newer layout, foreign or stuck file)
    };

    // file: the profile's database; empty: DefaultFile(), resolved when the store opens.
    explicit SaveStore(std::filesystem::path file = {});
    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // $XDG_DATA_HOME/zarn/profile.sqlite (an absolute XDG_DATA_HOME), else
    // ~/.local/share/zarn/profile.sqlite; nothing, with why, when there is no home folder.
    static std::optional<std::filesystem::path> DefaultFile(std::string& why);

    // Opens when needed.
    State GetState();
    // The database file (empty until opened when the default is used).
    const std::filesystem::path& File() const;
    // Where the last damaged file was moved to (empty if none).
    const std::filesystem::path& MovedAsideTo() const;
    // A store that may not grow beyond this many pages refuses writes as a full disk does.
    // Tests use it to fill the disk.
    void SetMaxPageCount(int pages);

    void Open() override;
    bool HasKey(std::string_view key) override;
    std::optional<Value> Read(std::string_view key) override;
    bool Write(std::string_view key, const Value& value) override;
    bool Delete(std::string_view key) override;
    bool Begin() override;
    bool Commit() override;
    void Rollback() override;
    bool KeepAside(std::string_view key, const Value& value, std::string_view reason) override;
    const std::string& LastError() const override;
    std::vector<std::string> TakeNotices() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Zarn::Data
