// Shared pieces of the player-state tests: temporary folders, configuration rows written as the
// tables' JSON (so a case shows the very row it needs), a registry with the real models on a real
// SQLite file, and raw access to that file.
#pragma once

#include "tests/support/TempDir.h"

#include "api/ZarnBase.h"
#include "config/Rows.h"
#include "config/Tables.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace StateTest {

namespace fs = std::filesystem;
using TestSupport::ReadBytes;
using TestSupport::TempDir;

// Builds the inputs of a player-state test and looks at what reached the database file. The row
// functions each turn a few arguments into one JSON object, Rows joins such objects into an array
// and constructs a table from the text, and tests then read the rows back from that table.
// UseRegistrations stores a callback that InstallRegistrations runs on a registry, so it has to be
// called before the registry the test needs; DropRegistrations clears both the callback and the
// installer. RawDb opens a SQLite connection of its own, so a test can read or plant saved values
// without going through the registry.
inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- rows ----

// A table built from JSON rows, e.g. Rows<cfg::item::TbItem>({ItemRow(...), ItemRow(...)}).
template <class Table> class Rows {
public:
    explicit Rows(std::initializer_list<std::string> rows) : Rows(std::vector<std::string>(rows)) {}
    explicit Rows(const std::vector<std::string>& rows) : table_(Join(rows)) {}
    const Table& table() const { return table_; }
    // A span owns nothing, so this Rows object has to stay alive for as long as anything uses the
    // list.
    auto list() const { return std::span(table_.DataList()); }
    // i is the position in the table's data list, counted from 0, not the id of a row.
    const auto& operator[](size_t i) const { return table_.DataList()[i]; }

private:
    // Rows "a" and "b" become "[a,b]", and no rows become "[]". The texts are pasted in unchanged,
    // so each has to be a complete JSON value already.
    static std::string Join(const std::vector<std::string>& rows) {
        std::string text = "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            text += (i > 0 ? "," : "") + rows[i];
        }
        return text + "]";
    }
    Table table_;
};

// Strings are written between quotes without escaping, so an icon containing a quote or a
// backslash would break the JSON.
inline std::string ItemRow(int id, int type, int overlay, int optionid = 0, int quality = 1,
                           const std::string& icon = "") {
    std::ostringstream s;
    // A literal may end inside a JSON string so that the number lands in it: id 7 gives
    // "name":"item7", with the closing quote at the start of the next literal.
    s << R"({"id":)" << id << R"(,"name":"item)" << id
      << R"(","nameen":"item","desc":"","descen":"","quality":)" << quality << R"(,"type":)" << type
      << R"(,"icon":")" << icon << R"(","optionid":)" << optionid << R"(,"overlay":)" << overlay << "}";
    return s.str();
}

// res fills three fields, name, nameen and res, so a text that shows the name can be checked
// against the same word. Skills and the remaining combat values are fixed.
inline std::string CardRow(int id, const std::string& res, int quality, int atk = 10000, int def = 10000,
                           int hp = 10000, int factions = 1, int occup = 1) {
    std::ostringstream s;
    s << R"({"id":)" << id << R"(,"name":")" << res << R"(","nameen":")" << res << R"(","quality":)"
      << quality << R"(,"factions":)" << factions << R"(,"occup":)" << occup << R"(,"res":")" << res
      << R"(","atk":)" << atk << R"(,"def":)" << def << R"(,"hp":)" << hp
      << R"(,"atkspd":10000,"crit":0,"critdam":0,"hit":0,"evasion":0,"skill1":0,"skill2":0,"skill3":0,)"
      << R"("skill4":0})";
    return s.str();
}

inline std::string BaseAttrRow(int id, int quality, int level, int atk, int def, int hp) {
    std::ostringstream s;
    s << R"({"id":)" << id << R"(,"quality":)" << quality << R"(,"level":)" << level << R"(,"atk":)" << atk
      << R"(,"def":)" << def << R"(,"hp":)" << hp << "}";
    return s.str();
}

// The name carries the id, so a text that prints the name tells which attribute it came from.
inline std::string AttributeRow(int id, int type) {
    std::ostringstream s;
    s << R"({"id":)" << id << R"(,"name":"attr)" << id << R"(","nameen":"attr","type":)" << type << "}";
    return s.str();
}

// Up to four (attribute, value) slots.
inline std::string EquipRow(int id, std::vector<std::pair<int, int>> attrs = {}, int quality = 1,
                            int position = 1, int career = 1) {
    // Pads with (0, 0) and also cuts: a fifth pair would be dropped silently.
    attrs.resize(4, {0, 0});
    std::ostringstream s;
    s << R"({"id":)" << id << R"(,"name":"equip)" << id << R"(","nameen":"e","desc":"","quality":)" << quality
      << R"(,"star":0,"position":)" << position << R"(,"career":)" << career << R"(,"icon":"")";
    // The index counts from 0 and the field names from 1. A single pair (101, 5) gives attr1 101
    // and attrnum1 5, then zeros in attr2 to attr4 and their numbers.
    for (int i = 0; i < 4; ++i) {
        s << R"(,"attr)" << i + 1 << R"(":)" << attrs[static_cast<size_t>(i)].first << R"(,"attrnum)" << i + 1
          << R"(":)" << attrs[static_cast<size_t>(i)].second;
    }
    s << R"(,"specialattr":0,"specialattrnum":0,"active":[],"split":0})";
    return s.str();
}

inline std::string StageRow(int id, int chapter, int stage, int stagetype = 1, int wave1 = 0, int wave2 = 0,
                            int wave3 = 0, int rewardid = 0) {
    std::ostringstream s;
    s << R"({"id":)" << id << R"(,"chapter":)" << chapter << R"(,"stage":)" << stage << R"(,"stagetype":)"
      << stagetype << R"(,"position":{"x":0.0,"y":0.0},"attrboost":0,"wave1":)" << wave1 << R"(,"wave2":)"
      << wave2 << R"(,"wave3":)" << wave3 << R"(,"rewardid":)" << rewardid << R"(,"layreward":0})";
    return s.str();
}

// firstMonster goes into slot 1 alone. Slots 2 to 5 get monster id 0, yet all five carry quality 1
// and level 1.
inline std::string WaveRow(int waveid, int firstMonster = 0) {
    std::ostringstream s;
    s << R"({"waveid":)" << waveid;
    for (int i = 1; i <= 5; ++i) {
        s << R"(,"monsterid)" << i << R"(":)" << (i == 1 ? firstMonster : 0) << R"(,"monsterquality)" << i
          << R"(":1,"monsterlevel)" << i << R"(":1)";
    }
    s << "}";
    return s.str();
}

inline std::string IntList(const std::vector<int>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(values[i]);
    }
    return text + "]";
}

// The three lists are written as given, with no check that their lengths agree.
inline std::string BoxRow(int id, const std::vector<int>& itemid, const std::vector<int>& itemnum,
                          const std::vector<int>& weight) {
    return R"({"id":)" + std::to_string(id) + R"(,"itemid":)" + IntList(itemid) + R"(,"itemnum":)" +
           IntList(itemnum) + R"(,"weight":)" + IntList(weight) + "}";
}

// optionsnum is fixed to the one-entry list [1]; only the items and their amounts vary.
inline std::string OptionalRow(int id, const std::vector<int>& itemid, const std::vector<int>& itemnum) {
    return R"({"id":)" + std::to_string(id) + R"(,"optionsnum":[1],"itemid":)" + IntList(itemid) +
           R"(,"itemnum":)" + IntList(itemnum) + "}";
}

// Five (box, draws, rate) triples; missing ones are empty boxes of rate 0.
inline std::string RewardRow(int id, int exp, std::vector<std::vector<int>> boxes) {
    // Padding touches missing boxes only. A box that is passed in must hold three numbers itself,
    // since b[0] to b[2] are read below without a check, and a sixth box is cut off.
    boxes.resize(5, {0, 0, 0});
    std::string text = R"({"id":)" + std::to_string(id) + R"(,"exp":)" + std::to_string(exp);
    for (int i = 0; i < 5; ++i) {
        const auto& b = boxes[static_cast<size_t>(i)];
        // The 1-based suffix of the field names: a first box {9, 2, 100} becomes itembox1 9,
        // boxnum1 2 and rate1 100.
        const std::string n = std::to_string(i + 1);
        text += R"(,"itembox)" + n + R"(":)" + std::to_string(b[0]) + R"(,"boxnum)" + n + R"(":)" +
                std::to_string(b[1]) + R"(,"rate)" + n + R"(":)" + std::to_string(b[2]);
    }
    return text + "}";
}

// rates: account experience, card experience and coins per minute.
inline std::string LayRewardRow(int id, std::vector<std::pair<int, int>> boxes,
                                std::vector<int> rates = {0, 0, 0}) {
    boxes.resize(3, {0, 0});
    // A shorter list is filled with zeros, so rates {60} means 60 account experience and nothing
    // else, and the three reads below stay in range.
    rates.resize(3, 0);
    std::string text = R"({"id":)" + std::to_string(id) + R"(,"countexp":)" + std::to_string(rates[0]) +
                       R"(,"exp":)" + std::to_string(rates[1]) + R"(,"gold":)" + std::to_string(rates[2]);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        text += R"(,"box)" + n + R"(":)" + std::to_string(boxes[static_cast<size_t>(i)].first) + R"(,"rate)" +
                n + R"(":)" + std::to_string(boxes[static_cast<size_t>(i)].second);
    }
    // These closing fields have no digit and are separate from the numbered box slots; they are
    // fixed at 0.
    return text + R"(,"itemid":0,"itemnum":0,"rate":0})";
}

inline std::string LevelRow(int id, int exp) {
    return R"({"id":)" + std::to_string(id) + R"(,"exp":)" + std::to_string(exp) + "}";
}

// The card counts come before the prices here, although the JSON has them last. In the development
// tests a row with both counts 0 is a plain level-up, card1 above 0 leads to a star-up and card2
// above 0 to an evolution.
inline std::string CardLevelUpRow(int id, int card1, int card2, int exp = 10, int gold = 10) {
    return R"({"id":)" + std::to_string(id) + R"(,"exp":)" + std::to_string(exp) + R"(,"gold":)" +
           std::to_string(gold) + R"(,"card1":)" + std::to_string(card1) + R"(,"card2":)" +
           std::to_string(card2) + "}";
}

// The shipped package's tables.
inline const cfg::Tables& ShippedTables() {
    // Loaded on the first call and shared by later ones. If loading throws, the static stays unset
    // and the next call tries again.
    static const cfg::Tables tables(cfg::PackageLoader(ZARN_ASSET_DIR));
    return tables;
}

// ---- a registry of the test's choosing ----

inline std::function<void(Zarn::ZarnBase&)>& Registrations() {
    // InstallRegistrations is a plain function without captures, so it finds the test's callback
    // here. Being a static of an inline function, it is one object for the whole test program.
    static std::function<void(Zarn::ZarnBase&)> registrations;
    return registrations;
}

inline void InstallRegistrations(Zarn::ZarnBase& reg) {
    // Calling an empty std::function throws, so this check lets a registry come up with nothing
    // registered by the test.
    if (Registrations()) {
        Registrations()(reg);
    }
}

// Sets the registrations of the next registry (after tearing down any that exists).
inline void UseRegistrations(std::function<void(Zarn::ZarnBase&)> registrations) {
    // The old registry goes first, while the callback that may have filled it, and whatever that
    // callback captured, still exists.
    Zarn::ZarnBase::ResetForTests();
    Registrations() = std::move(registrations);
    Zarn::ZarnBase::SetInstaller(&InstallRegistrations);
}

// Clearing the callback also destroys its captures, so nothing keeps referring to the locals of a
// finished test.
inline void DropRegistrations() {
    Zarn::ZarnBase::ResetForTests();
    Registrations() = nullptr;
    Zarn::ZarnBase::SetInstaller(nullptr);
}

// ---- the database file itself ----

class RawDb {
public:
    explicit RawDb(const fs::path& file, bool readOnly = false) {
        // Neither flag set includes SQLITE_OPEN_CREATE, so a missing file is an error and not a
        // new empty database.
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + file.string());
        }
        // Another connection may hold a lock on the file; SQLite then retries for up to 2000 ms
        // before it reports busy.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same connection a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // (type, value) of the key, or nothing.
    std::optional<std::pair<std::string, std::string>> Get(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT type, value FROM save_values WHERE key = ?1", -1, &stmt, nullptr);
        // The null destructor means SQLite does not copy the key, which must therefore live until
        // the statement is finalized. Parameters count from 1, result columns from 0.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, nullptr);
        std::optional<std::pair<std::string, std::string>> out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The column texts belong to the statement, so they are copied into strings before it
            // is finalized.
            out.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    void Put(const std::string& key, const std::string& type, const std::string& value) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO save_values(key, type, value) VALUES(?1, ?2, ?3)", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, nullptr);
        sqlite3_bind_text(stmt, 2, type.c_str(), -1, nullptr);
        sqlite3_bind_text(stmt, 3, value.c_str(), -1, nullptr);
        // An insert yields no rows, so success is SQLITE_DONE. The code is kept so that the
        // statement is finalized before a throw.
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("RawDb::Put: ") + sqlite3_errmsg(db_));
        }
    }
    // The first column of the first row of sql, as text ("" when none).
    std::string Query(const std::string& sql) {
        // A statement that does not prepare, a result without rows and a NULL column all give the
        // same empty text.
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(stmt, 0)) {
                out = reinterpret_cast<const char*>(text);
            }
        }
        sqlite3_finalize(stmt);
        return out;
    }
    // sql may hold several statements; those before a failing one have already run.
    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before being freed, and the copy goes
            // into the exception.
            std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error("RawDb::Exec: " + text);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace StateTest
