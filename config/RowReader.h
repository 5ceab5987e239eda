// Typed, checked reads of JSON rows and documents. Every read knows where it is (a JsonPath chain on
// the stack); the text of a location is made only when an error is raised, as a ConfigError that says
// where (table, row, key, list element), what was expected and what was found:
//   item_tbitem: row 12: key "overlay": expected a number, found a string
//
// What every reader built on these refuses: a number that does not fit its field (3e50 or 1e10 for an
// int, a double beyond a float's range), a key given twice in one object, nesting deeper than
// kMaxJsonDepth. A UTF-8 byte-order mark at the start of a text is skipped.
//
// Index: errors; value reads; RowReader and RowValues (rows read by a schema's key list);
// JsonParser; RowText (ToString of a row). Paths, FieldKeys and the row base are in RowBase.h, which
// needs no JSON parser.
#pragma once

#include "config/ConfigError.h"
#include "config/RowBase.h"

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

// ---- Paths and errors ----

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
    // An int of `least` or more (a field whose schema gives a least value): a stack limit of -1
    // would make every stack of the item hold nothing.
    int IntAtLeast(std::size_t i, int least) const {
        const int v = Int(i);
        if (v < least) {
            ThrowExpected(path_.Key(keys_[i]), "a whole number " + std::to_string(least) + " or more",
                          std::to_string(v));
        }
        return v;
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
