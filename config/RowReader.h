// Typed, checked reads of JSON rows and documents. Every read knows where it is (a JsonPath chain on
// the stack); the text of a location is made only when an error is raised, as a ConfigError that says
// where (table, row, key, list element), what was expected and what was found:
//   item_tbitem: row 12: key "overlay": expected a number, found a string
//
// What every reader built on these refuses: a number that does not fit its field (3e50 or 1e10 for an
// int, a double beyond a float's range), a key given twice in one object, nesting deeper than
// kMaxJsonDepth. A UTF-8 byte-order mark at the start of a text is skipped.
//
// Index: paths and errors; value reads; FieldKeys, RowReader and RowValues (rows read by a schema's
// key list); JsonParser; RowText (ToString of a row).
#pragma once

#include "config/ConfigError.h"

#include <simdjson.h>

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cfg {

class Tables;

// Rewrites a text field (a hook for translation tools); the rows of this game keep their texts.
using TextTranslator = std::function<std::string(const std::string& key, const std::string& text)>;

// Common base of every row class; it carries no data.
class RowBase {};

// One reference field of a row class, as the schema describes it (used by the validator).
struct RefField {
    static constexpr int kEveryId = INT_MIN;
    std::string_view key;    // JSON key of the field in its row ("skill1", "cost1")
    std::string_view target; // registry key of the table it names ("skill.TbSkill")
    std::string_view noun;   // how a row of that table is called in messages ("skill")
    int noneBelow;           // ids below this name no row on purpose; kEveryId: every id must resolve
    std::string_view member; // the key inside a nested row ("id" of a CostInfo), or empty
};

// ---- Paths and errors ----

// Where a value sits: a chain of small records, each living on the stack of the read that made it.
// A child refers to its parent, so a path must not outlive the paths it was made from.
class JsonPath {
public:
    // The root: the table's asset name or the document's name.
    static JsonPath Document(std::string_view name) { return JsonPath(nullptr, Kind::Document, name, 0); }
    JsonPath Row(std::size_t index) const { return JsonPath(this, Kind::Row, {}, index); }
    JsonPath Key(std::string_view key) const { return JsonPath(this, Kind::Key, key, 0); }
    JsonPath Element(std::size_t index) const { return JsonPath(this, Kind::Element, {}, index); }
    // An entry of an object used as a map (a hero name, an animation name).
    JsonPath Member(std::string_view name) const { return JsonPath(this, Kind::Member, name, 0); }

    // "item_tbitem: row 12: key \"overlay\": element 2", "allSkillData: \"Ailier\"".
    std::string ToString() const;

private:
    enum class Kind : unsigned char { Document, Row, Key, Element, Member };
    JsonPath(const JsonPath* parent, Kind kind, std::string_view text, std::size_t index)
        : parent_(parent), text_(text), index_(index), kind_(kind) {}

    const JsonPath* parent_;
    std::string_view text_;
    std::size_t index_;
    Kind kind_;
};

// "a number", "a string", ... for error messages.
std::string_view DescribeJsonType(simdjson::dom::element value);
// The number as written back ("3000000000", "1e+300"), or DescribeJsonType for any other value.
std::string DescribeValue(simdjson::dom::element value);

// Throws "<path>: <message>".
[[noreturn]] void ThrowAt(const JsonPath& path, std::string_view message);
// Throws "<path>: expected <expected>, found <what found is>".
[[noreturn]] void ThrowExpected(const JsonPath& path, std::string_view expected,
                                simdjson::dom::element found);
[[noreturn]] void ThrowExpected(const JsonPath& path, std::string_view expected, std::string_view found);

// ---- Value reads (each throws a ConfigError naming `path`) ----

// A 32-bit integer. A fraction or a number outside int's range is refused.
int ReadInt32(simdjson::dom::element value, const JsonPath& path);
// A float; a number beyond float's range (which would become infinite) is refused.
float ReadFloat(simdjson::dom::element value, const JsonPath& path);
std::string ReadString(simdjson::dom::element value, const JsonPath& path);
simdjson::dom::object ReadObject(simdjson::dom::element value, const JsonPath& path);
simdjson::dom::array ReadArray(simdjson::dom::element value, const JsonPath& path);

std::vector<int> ReadIntList(simdjson::dom::element value, const JsonPath& path);
std::vector<std::string> ReadStringList(simdjson::dom::element value, const JsonPath& path);

// Throws "<path>: key \"k\": given twice" for the key that the object holds more than once (of
// several, the one repeated first in the file). For objects read as maps; rows use RowValues.
void CheckUniqueKeys(simdjson::dom::object object, const JsonPath& path);

// The JSON keys of a row class, in the order its rows are read and printed, with what a fast
// comparison needs: each key's first eight bytes as one word.
template <std::size_t N> class FieldKeys {
    static_assert(std::endian::native == std::endian::little, "Matches compares little-endian words");

public:
    constexpr explicit FieldKeys(const std::array<std::string_view, N>& keys) : keys_(keys) {
        for (std::size_t i = 0; i < N; ++i) {
            head_[i] = Word(keys[i], 0);
            tail_[i] = Word(keys[i], 8);
        }
    }
    static constexpr std::size_t size() { return N; }
    constexpr std::string_view operator[](std::size_t i) const { return keys_[i]; }
    constexpr auto begin() const { return keys_.begin(); }
    constexpr auto end() const { return keys_.end(); }

    // Whether `key`, a key of a parsed document, equals keys[i]. Reads sixteen bytes from key.data():
    // simdjson keeps every key in a string buffer that ends in SIMDJSON_PADDING (64) spare bytes.
    bool Matches(std::size_t i, std::string_view key) const {
        const std::string_view own = keys_[i];
        if (key.size() != own.size()) {
            return false;
        }
        std::uint64_t words[2];
        std::memcpy(words, key.data(), sizeof words);
        if (key.size() < 16) {
            // Little-endian: a word's first bytes are its low bytes; bytes past the key are cleared.
            const std::size_t bits = 8 * key.size();
            words[0] &= bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
            words[1] &= bits <= 64 ? 0 : (std::uint64_t{1} << (bits - 64)) - 1;
        }
        return words[0] == head_[i] && words[1] == tail_[i] &&
               (key.size() <= 16 || std::memcmp(key.data() + 16, own.data() + 16, key.size() - 16) == 0);
    }
    // The index of `key`, or N.
    std::size_t Find(std::string_view key) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (Matches(i, key)) {
                return i;
            }
        }
        return N;
    }

private:
    // Bytes from..from+7 of the key, little-endian, zero past its end.
    static constexpr std::uint64_t Word(std::string_view key, std::size_t from) {
        std::uint64_t word = 0;
        for (std::size_t i = from; i < key.size() && i < from + 8; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * (i - from));
        }
        return word;
    }

    std::array<std::string_view, N> keys_;
    std::array<std::uint64_t, N> head_{};
    std::array<std::uint64_t, N> tail_{};
};
template <std::size_t N> FieldKeys(const std::array<std::string_view, N>&) -> FieldKeys<N>;

// One JSON object to be read as a row: what a row class's reader constructor takes.
class RowReader {
public:
    // `path` names the row ("item_tbitem: row 12") and must outlive the reader.
    RowReader(simdjson::dom::object object, const JsonPath& path) : object_(object), path_(path) {}

    const JsonPath& Path() const { return path_; }
    simdjson::dom::object Object() const { return object_; }

private:
    simdjson::dom::object object_;
    const JsonPath& path_;
};

// The values of one row's fields, found by the row class's key list (FieldKeys): fields are met in
// file order, and a cursor expects them in key order with a search to fall back on, so a row
// written in any order reads the same; keys not in the list are passed over. The row class then
// reads its fields one by one in key order (Int(0), String(1), ...), and the first fault met that
// way is the one reported: a missing key ("key \"id\": missing"), a key given twice ("given twice")
// or a value of the wrong type. Finish() reports a key outside the list that was given twice.
template <std::size_t N> class RowValues {
    static_assert(N > 0 && N <= 64, "a row class has 1 to 64 fields");

public:
    RowValues(const RowReader& row, const FieldKeys<N>& keys)
        : keys_(keys), object_(row.Object()), path_(row.Path()) {
        // Kept in locals while the loop runs, so the compiler holds them in registers.
        std::uint64_t seen = 0;
        std::uint64_t twice = 0;
        bool otherKeys = false;
        std::size_t cursor = 0;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string_view key = it.key();
            std::size_t i = cursor;
            if (i >= N || !keys.Matches(i, key)) {
                i = keys.Find(key);
                if (i == N) {
                    otherKeys = true;
                    continue;
                }
            }
            const std::uint64_t bit = std::uint64_t{1} << i;
            twice |= seen & bit;
            seen |= bit;
            values_[i] = it.value();
            cursor = i + 1;
        }
        seen_ = seen;
        twice_ = twice;
        good_ = seen & ~twice;
        otherKeys_ = otherKeys;
    }

    // Whether the field is there, for rows whose fields may be absent; a field given twice throws.
    bool Has(std::size_t i) const {
        if (((twice_ >> i) & 1) != 0) {
            ThrowAbsent(i);
        }
        return ((seen_ >> i) & 1) != 0;
    }
    bool IsNull(std::size_t i) const { return Value(i).is_null(); }

    // Flattened: simdjson's number access is inlined into the common case.
    [[gnu::flatten]] int Int(std::size_t i) const {
        const simdjson::dom::element value = Value(i);
        std::int64_t v = 0;
        if (value.get_int64().get(v) == simdjson::SUCCESS && v >= INT_MIN && v <= INT_MAX) {
            return static_cast<int>(v);
        }
        return ReadInt32(value, path_.Key(keys_[i]));
    }
    float Float(std::size_t i) const { return ReadFloat(Value(i), path_.Key(keys_[i])); }
    std::string String(std::size_t i) const {
        std::string_view text;
        if (Value(i).get_string().get(text) == simdjson::SUCCESS) {
            return std::string(text);
        }
        return ReadString(Value(i), path_.Key(keys_[i]));
    }
    std::vector<int> IntList(std::size_t i) const { return ReadIntList(Value(i), path_.Key(keys_[i])); }
    std::vector<std::string> StringList(std::size_t i) const {
        return ReadStringList(Value(i), path_.Key(keys_[i]));
    }
    // A nested row: a JSON object read by Row's reader constructor.
    template <class Row> Row Nested(std::size_t i) const {
        const JsonPath at = path_.Key(keys_[i]);
        return Row(RowReader(ReadObject(Value(i), at), at));
    }
    // A list of nested rows: a JSON array of objects.
    template <class Row> std::vector<Row> NestedList(std::size_t i) const {
        const JsonPath at = path_.Key(keys_[i]);
        const simdjson::dom::array array = ReadArray(Value(i), at);
        std::vector<Row> rows;
        rows.reserve(array.size());
        std::size_t index = 0;
        for (simdjson::dom::element element : array) {
            const JsonPath elementPath = at.Element(index++);
            rows.push_back(Row(RowReader(ReadObject(element, elementPath), elementPath)));
        }
        return rows;
    }
    // The value itself, for readers of their own; its path is Path().Key(keys[i]).
    simdjson::dom::element Value(std::size_t i) const {
        if (((good_ >> i) & 1) == 0) {
            ThrowAbsent(i);
        }
        return values_[i];
    }
    const JsonPath& Path() const { return path_; }

    // Throws when a key outside the list was given twice (after the fields were read).
    void Finish() const {
        if (otherKeys_) {
            CheckUniqueKeys(object_, path_);
        }
    }

private:
    [[noreturn]] void ThrowAbsent(std::size_t i) const {
        ThrowAt(path_.Key(keys_[i]), ((twice_ >> i) & 1) != 0 ? "given twice" : "missing");
    }

    const FieldKeys<N>& keys_;
    simdjson::dom::object object_;
    const JsonPath& path_;
    std::array<simdjson::dom::element, N> values_{};
    std::uint64_t seen_ = 0;
    std::uint64_t twice_ = 0;
    std::uint64_t good_ = 0;
    bool otherKeys_ = false;
};

// ---- Parsing ----

// Nesting beyond this depth (arrays and objects) is refused: no table or document of the game needs
// more than five levels.
inline constexpr std::size_t kMaxJsonDepth = 32;

// A copy of `text` with the spare capacity (SIMDJSON_PADDING) that lets JsonParser read it in place:
// what a loader should hand to Tables.
std::string PaddedCopy(std::string_view text);

// Parses one text at a time; the element returned is valid until the next Parse or the parser's end.
class JsonParser {
public:
    JsonParser();
    JsonParser(const JsonParser&) = delete;
    JsonParser& operator=(const JsonParser&) = delete;

    // Throws ConfigError "<name>: not valid JSON: ..." (or "<name>: nested deeper than 32 levels").
    simdjson::dom::element Parse(std::string_view text, std::string_view name);
    // The same; a string with SIMDJSON_PADDING spare capacity is parsed in place, without a copy.
    simdjson::dom::element Parse(const std::string& text, std::string_view name);

private:
    simdjson::dom::element Parse(std::string_view text, std::string_view name, bool padded);
    simdjson::dom::parser parser_;
};

// ---- ToString ----

// Builds the text of a row's ToString: "{ " then "key:value," per field, then "}".
class RowText {
public:
    RowText() : text_("{ ") {}

    RowText& Add(std::string_view key, int value);
    RowText& Add(std::string_view key, float value);
    RowText& Add(std::string_view key, const std::string& value);
    RowText& Add(std::string_view key, const std::vector<int>& values);
    RowText& Add(std::string_view key, const std::vector<std::string>& values);
    template <class Row>
    requires requires(const Row& row) { row.ToString(); }
    RowText& Add(std::string_view key, const Row& row) { return Raw(key, row.ToString()); }
    template <class Row>
    requires requires(const Row& row) { row.ToString(); }
    RowText& Add(std::string_view key, const std::vector<Row>& rows) {
        std::string text = "[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += rows[i].ToString();
        }
        return Raw(key, text + "]");
    }

    std::string Finish() { return text_ + "}"; }

private:
    RowText& Raw(std::string_view key, std::string_view value);
    std::string text_;
};

} // namespace cfg
