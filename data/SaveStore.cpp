#include "data/SaveStore.h"

#include "engine/Clock.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace Zarn::Data {

namespace fs = std::filesystem;

namespace {

// How long SQLite keeps retrying a locked database before it reports SQLITE_BUSY; a call can block
// the caller for about this long.
constexpr int kBusyTimeoutMs = 250;

// One transaction covers the tables and both marks, so a failure cannot leave a file that carries
// the version but lacks the tables. IF NOT EXISTS lets the script run again on a file that has
// only some of them.
const char* const kCreateSchema = "BEGIN IMMEDIATE;"
                                  "CREATE TABLE IF NOT EXISTS save_values("
                                  " key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL"
                                  ") WITHOUT ROWID;"
                                  "CREATE TABLE IF NOT EXISTS kept_aside("
                                  " key TEXT NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL,"
                                  " reason TEXT NOT NULL, kept_at TEXT NOT NULL,"
                                  " PRIMARY KEY(key, type, value)) WITHOUT ROWID;"
                                  "PRAGMA application_id = 1514230350;" // kApplicationId
                                  "PRAGMA user_version = 1;"            // kLayoutVersion
                                  "COMMIT;";
static_assert(SaveStore::kApplicationId == 1514230350 && SaveStore::kLayoutVersion == 1,
              "keep kCreateSchema in step with the layout constants");

// What an SQLite result code means for the player.
std::string Describe(int rc, sqlite3* db) {
    // sqlite3_errmsg speaks of the connection's latest call, so call this before using db again.
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte is the primary code. For example SQLITE_IOERR_WRITE is 778, and 778 & 0xff is
    // 10, which is SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "the disk is full (" + detail + ")";
    case SQLITE_READONLY:
        return "the save file cannot be written (" + detail + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the save file is locked by another program (" + detail + ")";
    case SQLITE_IOERR:
        return "the disk refused the write (" + detail + ")";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the save file is damaged (" + detail + ")";
    case SQLITE_CANTOPEN:
        return "the save file cannot be opened (" + detail + ")";
    default:
        return detail;
    }
}

// Separates damage, which may get the file moved aside, from passing trouble such as a lock, which
// must leave it in place.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// A prepared statement, reset after every use.
class Statement {
public:
    Statement() = default;
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    // The statement of sql, prepared on first use; nullptr with rc set when it cannot be.
    sqlite3_stmt* Get(sqlite3* db, const char* sql, int& rc) {
        // Once prepared, the statement is returned whatever sql says, so each Statement object
        // must be used with one SQL text only.
        if (stmt_ == nullptr) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                return nullptr;
            }
        }
        rc = SQLITE_OK;
        return stmt_;
    }
    // Leaves the object reusable: the next Get prepares the statement again on whichever
    // connection is open then.
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement and drops its bindings when the scope ends.
class Use {
public:
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // The reset ends the statement's read, which would otherwise hold its transaction open.
    // Clearing the bindings drops pointers into text the caller is about to free.
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Binds text as parameter index; the text must outlive the statement's step (SQLITE_STATIC).
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. A NULL
    // column becomes an empty string, and the explicit length preserves embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                           : std::string();
}

// Renames without ever replacing an existing file: 0, or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL and ENOSYS mean the flag or the call is not supported, and only then is the link
    // method tried. Other errors, EEXIST among them, go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    // Appends to the file name itself, so "a.db" with "-wal" becomes "a.db-wal"; the / operator
    // would make a child path instead.
    out += std::string(suffix);
    return out;
}

// The format must take exactly six ints, from year down to second, and the result is cut at 31
// characters.
std::string Stamp(const char* format) {
    const Engine::DateTime now = Engine::Clock::Now();
    char text[32];
    std::snprintf(text, sizeof text, format, now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(),
                  now.Second());
    return text;
}

} // namespace

struct SaveStore::Impl {
    // OpenNow goes on with Fresh and Ours and may replace a Damaged file. Newer, Foreign and Stuck
    // files are left untouched and unused.
    enum class Found { Fresh, Ours, Damaged, Newer, Foreign, Stuck };

    fs::path file;
    fs::path movedAsideTo;
    State state = State::Closed;
    sqlite3* db = nullptr;
    // Stays open as long as the store lives, because closing it gives up the profile.
    int lockFd = -1;
    bool inTransaction = false;
    std::string refusal; // why saves are refused when the state is not Writable
    std::string lastError;
    std::vector<std::string> notices;
    // One cached statement for each SQL text the store uses repeatedly.
    Statement has, read, write, erase, keep;

    ~Impl() { Close(); }

    // Statements are finalized before their connection is closed. The lock is kept, so a damaged
    // file can be closed, moved and replaced without another copy stepping in.
    void Close() {
        has.Finalize();
        read.Finalize();
        write.Finalize();
        erase.Finalize();
        keep.Finalize();
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        inTransaction = false;
    }

    void Notice(std::string text) { notices.push_back(std::move(text)); }

    // Closing clears db, so reads find no database, and since the state is no longer Closed,
    // opening is not tried again.
    void Unavailable(std::string why) {
        Close();
        state = State::Unavailable;
        refusal = std::move(why);
    }

    int Exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        // The text is dropped because callers take it from the connection through Describe.
        sqlite3_free(message);
        return rc;
    }

    // The integer the statement gives (a pragma); rc of the failure otherwise.
    int QueryInt(const char* sql, int64_t& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            // A statement that yields no row leaves SQLITE_DONE in rc, which callers treat as a
            // failure because it is not SQLITE_OK.
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int64(stmt, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    bool OpenDatabase(int flags) {
        const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually provides a handle even when opening fails, so the message is read
            // first and the handle is then closed.
            lastError = Describe(rc, db);
            Close();
            return false;
        }
        // Result codes now carry extra detail in their upper bits, which is why Describe and
        // IsDamage mask them.
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The file is outside input: its schema may not run anything but plain SQL.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return true;
    }

    // What the opened file holds; why says what is wrong with it. makeTables: the file lacks the
    // tables of this layout.
    Found Inspect(std::string& why, bool& makeTables) {
        makeTables = true;
        int64_t appId = 0;
        int64_t version = 0;
        int rc = QueryInt("PRAGMA application_id", appId);
        if (rc == SQLITE_OK) {
            rc = QueryInt("PRAGMA user_version", version);
        }
        int64_t tables = 0;
        if (rc == SQLITE_OK) {
            rc = QueryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables);
        }
        if (rc != SQLITE_OK) {
            why = Describe(rc, db);
            return IsDamage(rc) ? Found::Damaged : Found::Stuck;
        }
        if (appId == 0 && tables == 0) {
            return Found::Fresh; // a new or empty file
        }
        if (appId != kApplicationId) {
            why = "it is an SQLite file but not a save of this game";
            return Found::Foreign;
        }
        if (version > kLayoutVersion) {
            why = "its save layout " + std::to_string(version) + " is newer than this game knows (" +
                  std::to_string(kLayoutVersion) + ")";
            return Found::Newer;
        }
        if (version < 1) {
            // No game wrote such a layout: its values are kept aside with the whole file rather
            // than stamped as layout 1.
            why = "its save layout " + std::to_string(version) + " is not one this game wrote (" +
                  std::to_string(kLayoutVersion) + " is)";
            return Found::Damaged;
        }
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            verdict = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            why = Describe(rc, db);
            return IsDamage(rc) ? Found::Damaged : Found::Stuck;
        }
        if (verdict != "ok") {
            why = "it fails its integrity check (" + verdict + ")";
            return Found::Damaged;
        }
        if (version == kLayoutVersion) {
            rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM save_values LIMIT 0", -1, &stmt,
                                    nullptr);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK) {
                why = "its table of save values is missing or malformed";
                return Found::Damaged;
            }
            rc = sqlite3_prepare_v2(db, "SELECT key FROM kept_aside LIMIT 0", -1, &stmt, nullptr);
            sqlite3_finalize(stmt);
            makeTables = rc != SQLITE_OK;
        }
        return Found::Ours;
    }

    // WAL, synchronous=FULL and, for a new file, the tables; false (lastError) when the file refuses.
    bool Prepare(bool makeTables) {
        // SQLite can open a write-protected file read-only even when asked for read and write, so
        // a successful open does not prove that writing works.
        if (sqlite3_db_readonly(db, "main") == 1) {
            lastError = "the save file is read-only";
            return false;
        }
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
        std::string mode;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            mode = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK && mode != "wal") {
            lastError = "the save file cannot use a write-ahead journal (journal mode " + mode + ")";
            return false;
        }
        if (rc == SQLITE_OK) {
            // This setting belongs to the connection and is not stored in the file, so it is
            // applied at each opening. In WAL mode, FULL syncs the journal at each commit.
            rc = Exec("PRAGMA synchronous = FULL");
        }
        if (rc == SQLITE_OK && makeTables) {
            rc = Exec(kCreateSchema);
            if (rc != SQLITE_OK) {
                // The script stops at its first error, before COMMIT, which can leave the
                // transaction open. If BEGIN itself failed, this call only returns an error that
                // is ignored.
                Exec("ROLLBACK");
            }
        }
        if (rc != SQLITE_OK) {
            lastError = Describe(rc, db);
            return false;
        }
        return true;
    }

    // Renames the damaged file (and its journal files) to a new name; false with lastError.
    bool MoveAside() {
        const std::string stamp = Stamp("%04d%02d%02d-%02d%02d%02d");
        for (int n = 1; n < 1000; ++n) {
            // The first try has no number, the second ends in "-2" and the last in "-999".
            fs::path target = WithSuffix(file, ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : ""));
            std::error_code ec;
            // A leftover journal under the target name also rules the name out, since it would be
            // taken for the moved file's own.
            if (fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec)) {
                continue;
            }
            const int err = RenameNoReplace(file, target);
            // Another file took the name after the test above, so the next number is tried.
            if (err == EEXIST) {
                continue;
            }
            if (err != 0) {
                lastError = std::strerror(err);
                return false;
            }
            // A journal left beside a fresh database would be read as its own: it goes along.
            for (std::string_view suffix : {"-wal", "-shm"}) {
                const fs::path journal = WithSuffix(file, suffix);
                if (fs::exists(journal, ec)) {
                    if (const int jerr = RenameNoReplace(journal, WithSuffix(target, suffix)); jerr != 0) {
                        lastError = "its journal " + journal.string() + " could not be moved (" +
                                    std::strerror(jerr) + ")";
                        return false;
                    }
                }
            }
            movedAsideTo = target;
            return true;
        }
        lastError = "no free name to move it to";
        return false;
    }

    void OpenNow() {
        // Set first so that the state is no longer Closed on any return below; the file is opened
        // at most once in a store's life.
        state = State::Unavailable;
        if (file.empty()) {
            std::string why;
            if (auto def = DefaultFile(why)) {
                file = *def;
            } else {
                Notice("There is no folder for saves (" + why + "). Progress is kept in memory only.");
                Unavailable("there is no folder for saves");
                return;
            }
        }
        std::error_code ec;
        if (file.has_parent_path()) {
            // An existing folder is not an error; ec is set only when the folder cannot be made.
            fs::create_directories(file.parent_path(), ec);
        }
        if (ec) {
            Notice("The save folder " + file.parent_path().string() + " cannot be made (" + ec.message() +
                   "). Progress is kept in memory only.");
            Unavailable("the save folder cannot be made");
            return;
        }
        if (fs::is_directory(file, ec)) {
            Notice("The save file " + file.string() + " is a folder. Progress is kept in memory only.");
            Unavailable("the save file is a folder");
            return;
        }

        // Only the process that holds the lock writes, moves files aside or sets the journal.
        bool owner = false;
        bool secondCopy = false;
        // The lock sits on a file of its own, so the database can be renamed while the lock is
        // held, and SQLite's own locks on the database are not disturbed. O_CLOEXEC stops started
        // programs from inheriting the lock.
        lockFd = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // Copied at once, since later calls may overwrite errno. It is meaningful only when the
        // open failed.
        const int lockError = errno;
        if (lockFd >= 0) {
            // LOCK_NB makes a second copy fail at once with EWOULDBLOCK instead of waiting for the
            // first to exit.
            if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
                owner = true;
            } else if (errno == EWOULDBLOCK) {
                secondCopy = true;
            } else {
                owner = true; // a file system without locks: no second copy can be detected
            }
        }
        const bool exists = fs::exists(file, ec);
        if (secondCopy) {
            refusal = "another running copy of the game is using this profile";
            Notice("Another running copy of the game is using the profile " + file.string() +
                   ". This copy can read it but will not save; progress made here is lost when it closes.");
        } else if (!owner) {
            refusal = "the save folder cannot be written";
            Notice("The save folder of " + file.string() + " cannot be written (" + std::strerror(lockError) +
                   "). Progress is kept in memory only.");
        }
        // Only the owner may create the database. A second copy that finds none becomes ReadOnly
        // without a connection, so its reads find nothing, and it does not look again later.
        if (!owner && !exists) {
            state = secondCopy ? State::ReadOnly : State::Unavailable; // nothing to read yet
            return;
        }

        // The second copy asks for read and write access because a reader of a WAL database
        // normally needs to use the shared-memory file. Its ReadOnly state is what stops it from
        // saving. Without the CREATE flag it cannot make a new file.
        const int flags = owner ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                : (secondCopy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
        if (!OpenDatabase(flags)) {
            Notice("The save file " + file.string() + " cannot be opened (" + lastError +
                   "). Progress is kept in memory only.");
            Unavailable(lastError);
            return;
        }
        std::string why;
        bool makeTables = true;
        switch (Inspect(why, makeTables)) {
        case Found::Fresh:
        case Found::Ours:
            break;
        case Found::Damaged:
            // Without the lock, the file may be in use by its owner, so it must not be renamed
            // here.
            if (!owner) {
                Notice("The save file " + file.string() + " cannot be read (" + why +
                       "). It is in use by another program, so it is left as it is.");
                Unavailable("the save file is damaged");
                return;
            }
            // The connection has to let go of the file and its journals before they are renamed.
            Close();
            if (!MoveAside()) {
                Notice("The save file " + file.string() + " cannot be read (" + why +
                       ") and could not be moved aside (" + lastError +
                       "). It is left as it is; progress is kept in memory only.");
                Unavailable("the damaged save file could not be moved aside");
                return;
            }
            makeTables = true;
            Notice("The save file " + file.string() + " could not be read (" + why + "). It was moved to " +
                   movedAsideTo.string() + " and the game starts from a fresh save.");
            // The old name is free now, so the owner's CREATE flag produces an empty database,
            // which Prepare then fills.
            if (!OpenDatabase(flags)) {
                Notice("A fresh save file " + file.string() + " cannot be made (" + lastError +
                       "). Progress is kept in memory only.");
                Unavailable(lastError);
                return;
            }
            break;
        case Found::Newer:
        case Found::Foreign:
            Notice("The save file " + file.string() + " is not used: " + why +
                   ". It is left as it is and progress is kept in memory only.");
            Unavailable("the save file is not used: " + why);
            return;
        case Found::Stuck:
            Notice("The save file " + file.string() + " cannot be read (" + why +
                   "). Progress is kept in memory only.");
            Unavailable(why);
            return;
        }
        if (!owner) {
            state = State::ReadOnly;
            return;
        }
        // On failure the connection stays open, so existing values can still be loaded although
        // writes are refused.
        if (!Prepare(makeTables)) {
            Notice("The save file " + file.string() + " cannot be written (" + lastError +
                   "). Progress is kept in memory only.");
            refusal = lastError;
            state = State::ReadOnly;
            return;
        }
        state = State::Writable;
    }

    // Returns whether there is a connection to read from, not whether writing is allowed. Clearing
    // lastError here ties it to the current call; the reasons for a failed opening live on in
    // refusal and the notices.
    bool EnsureOpen() {
        if (state == State::Closed) {
            OpenNow();
        }
        lastError.clear();
        return db != nullptr;
    }

    bool EnsureWritable() {
        // The result is ignored because the state decides: a ReadOnly store can have a connection
        // and must still refuse.
        EnsureOpen();
        if (state != State::Writable) {
            lastError = refusal.empty() ? "the save file cannot be written" : refusal;
            return false;
        }
        return true;
    }

    // Runs a statement that returns no rows (rc != DONE sets lastError).
    bool Run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        // A constraint violation, a full disk or a lock all end up here; the caller's Use object
        // resets the statement afterwards.
        if (rc != SQLITE_DONE) {
            lastError = Describe(rc, db);
            return false;
        }
        return true;
    }

    sqlite3_stmt* Prepared(Statement& statement, const char* sql) {
        int rc = SQLITE_OK;
        sqlite3_stmt* stmt = statement.Get(db, sql, rc);
        if (stmt == nullptr) {
            lastError = Describe(rc, db);
        }
        return stmt;
    }
};

SaveStore::SaveStore(fs::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
}

SaveStore::~SaveStore() {
    // An unfinished save is discarded, not committed. The lock is released last, so another copy
    // cannot become owner while this connection is still open.
    if (impl_->inTransaction) {
        impl_->Exec("ROLLBACK");
    }
    impl_->Close();
    if (impl_->lockFd >= 0) {
        ::close(impl_->lockFd); // releases the profile's lock
    }
}

std::optional<fs::path> SaveStore::DefaultFile(std::string& why) {
    fs::path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With HOME=/home/me the folder is
    // /home/me/.local/share/zarn. The user database is consulted only when HOME is missing or
    // empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = fs::path(home) / ".local/share";
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        base = fs::path(pw->pw_dir) / ".local/share";
    } else {
        why = "neither XDG_DATA_HOME nor HOME is set";
        return std::nullopt;
    }
    return base / "zarn" / std::string(kDefaultFileName);
}

// Asking for the state opens the file when that has not happened yet, so Closed is not returned.
SaveStore::State SaveStore::GetState() {
    impl_->EnsureOpen();
    return impl_->state;
}

const fs::path& SaveStore::File() const {
    return impl_->file;
}

const fs::path& SaveStore::MovedAsideTo() const {
    return impl_->movedAsideTo;
}

void SaveStore::SetMaxPageCount(int pages) {
    if (impl_->EnsureOpen()) {
        // The limit holds for this connection and is not stored in the file. A write that needs
        // more pages fails with SQLITE_FULL, which Describe reports as a full disk.
        impl_->Exec(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
    }
}

void SaveStore::Open() {
    impl_->EnsureOpen();
}

bool SaveStore::HasKey(std::string_view key) {
    if (!impl_->EnsureOpen()) {
        return false;
    }
    sqlite3_stmt* stmt = impl_->Prepared(impl_->has, "SELECT 1 FROM save_values WHERE key = ?1");
    if (stmt == nullptr) {
        return false;
    }
    Use use(stmt);
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    // False covers both a missing key and a failed query; a non-empty LastError marks the failure.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        impl_->lastError = Describe(rc, impl_->db);
    }
    return rc == SQLITE_ROW;
}

std::optional<ISaveStore::Value> SaveStore::Read(std::string_view key) {
    if (!impl_->EnsureOpen()) {
        return std::nullopt;
    }
    sqlite3_stmt* stmt = impl_->Prepared(impl_->read, "SELECT type, value FROM save_values WHERE key = ?1");
    if (stmt == nullptr) {
        return std::nullopt;
    }
    Use use(stmt);
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // Both texts are copied before use leaves scope, because the reset makes SQLite's own
        // buffers invalid.
        return Value{ColumnText(stmt, 0), ColumnText(stmt, 1)};
    }
    if (rc != SQLITE_DONE) {
        impl_->lastError = Describe(rc, impl_->db);
    }
    return std::nullopt;
}

bool SaveStore::Write(std::string_view key, const Value& value) {
    if (!impl_->EnsureWritable()) {
        return false;
    }
    // An existing key has its type and value replaced in the same statement, so a reader does not
    // see the new type with the old text. Outside Begin and Commit, each write is a transaction of
    // its own.
    sqlite3_stmt* stmt = impl_->Prepared(
        impl_->write, "INSERT INTO save_values(key, type, value) VALUES(?1, ?2, ?3)"
                      " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (stmt == nullptr) {
        return false;
    }
    Use use(stmt);
    BindText(stmt, 1, key);
    BindText(stmt, 2, value.type);
    BindText(stmt, 3, value.text);
    return impl_->Run(stmt);
}

bool SaveStore::Delete(std::string_view key) {
    if (!impl_->EnsureWritable()) {
        return false;
    }
    sqlite3_stmt* stmt = impl_->Prepared(impl_->erase, "DELETE FROM save_values WHERE key = ?1");
    if (stmt == nullptr) {
        return false;
    }
    Use use(stmt);
    BindText(stmt, 1, key);
    // Deleting a key that does not exist also succeeds.
    return impl_->Run(stmt);
}

bool SaveStore::Begin() {
    if (!impl_->EnsureWritable()) {
        return false;
    }
    // SQLite transactions do not nest, so a second Begin is refused and the first save stays open.
    if (impl_->inTransaction) {
        impl_->lastError = "a save is already in progress";
        return false;
    }
    // IMMEDIATE takes the write lock now, so a competing writer is noticed here and not halfway
    // through the save.
    const int rc = impl_->Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        impl_->lastError = Describe(rc, impl_->db);
        return false;
    }
    impl_->inTransaction = true;
    return true;
}

bool SaveStore::Commit() {
    impl_->lastError.clear();
    // An open transaction implies a writable connection, so no further check is needed before
    // COMMIT.
    if (!impl_->inTransaction) {
        impl_->lastError = "no save is in progress";
        return false;
    }
    const int rc = impl_->Exec("COMMIT");
    if (rc != SQLITE_OK) {
        impl_->lastError = Describe(rc, impl_->db);
        return false; // still open: the caller rolls back
    }
    impl_->inTransaction = false;
    return true;
}

void SaveStore::Rollback() {
    if (impl_->inTransaction) {
        impl_->Exec("ROLLBACK");
        // Cleared whatever ROLLBACK returns: after some errors, such as a full disk, SQLite may
        // already have rolled back by itself. Without an open save the call does nothing.
        impl_->inTransaction = false;
    }
}

bool SaveStore::KeepAside(std::string_view key, const Value& value, std::string_view reason) {
    if (!impl_->EnsureWritable()) {
        return false;
    }
    // The same key, type and value are stored once, with the first reason and time; a repeat is
    // ignored and still returns true. The entry in save_values is left alone.
    sqlite3_stmt* stmt =
        impl_->Prepared(impl_->keep, "INSERT OR IGNORE INTO kept_aside(key, type, value, reason, kept_at)"
                                     " VALUES(?1, ?2, ?3, ?4, ?5)");
    if (stmt == nullptr) {
        return false;
    }
    // Declared before use, so it is destroyed after the binding that points to it has been
    // cleared.
    const std::string when = Stamp("%04d-%02d-%02d %02d:%02d:%02d");
    Use use(stmt);
    BindText(stmt, 1, key);
    BindText(stmt, 2, value.type);
    BindText(stmt, 3, value.text);
    BindText(stmt, 4, reason);
    BindText(stmt, 5, when);
    return impl_->Run(stmt);
}

const std::string& SaveStore::LastError() const {
    // The reference follows the store's current text, which the next call clears or replaces; copy
    // it to keep it.
    return impl_->lastError;
}

std::vector<std::string> SaveStore::TakeNotices() {
    std::vector<std::string> out;
    // The swap empties the store's list, so each notice is handed out once. This does not open the
    // file, so there is nothing to take before the first use.
    out.swap(impl_->notices);
    return out;
}

} // namespace Zarn::Data
