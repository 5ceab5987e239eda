// Typed, checked reads of one JSON row object. Every read names its key; a missing key or a value of
// the wrong JSON type throws a ConfigError that says where (table, row, key, list element), what was
// expected and what was found:
//   item_tbitem: row 12: key "overlay": expected a number, found a string
// Extra keys of the object are never looked at.
#pragma once

#include "config/ConfigError.h"

#include <simdjson.h>

#include <cstddef>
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

// "a number", "a string", ... for error messages.
std::string_view DescribeJsonType(simdjson::dom::element value);

class RowReader {
public:
    // `where` prefixes every error message, e.g. "item_tbitem: row 12".
    RowReader(simdjson::dom::object object, std::string where);

    int Int(std::string_view key) const;
    float Float(std::string_view key) const;
    std::string String(std::string_view key) const;
    std::vector<int> IntList(std::string_view key) const;
    std::vector<std::string> StringList(std::string_view key) const;

    // A nested row (a JSON object read by Row's reader constructor).
    template <class Row> Row Nested(std::string_view key) const {
        return Row(SubReader(Field(key), KeyWhere(key)));
    }

    // A list of nested rows (a JSON array of objects).
    template <class Row> std::vector<Row> NestedList(std::string_view key) const {
        simdjson::dom::array array = Array(key);
        std::vector<Row> rows;
        rows.reserve(array.size());
        std::size_t index = 0;
        for (simdjson::dom::element element : array) {
            rows.push_back(Row(SubReader(element, ElementWhere(key, index))));
            ++index;
        }
        return rows;
    }

    const std::string& Where() const { return where_; }

private:
    simdjson::dom::element Field(std::string_view key) const;
    simdjson::dom::array Array(std::string_view key) const;
    std::string KeyWhere(std::string_view key) const;
    std::string ElementWhere(std::string_view key, std::size_t index) const;
    static RowReader SubReader(simdjson::dom::element value, std::string where);

    simdjson::dom::object object_;
    std::string where_;
};

// Reads a JSON number as a 32-bit integer; fractional values are truncated toward zero. Throws (with
// `where` as the message prefix) when the value is not a number or does not fit.
int ReadInt32(simdjson::dom::element value, const std::string& where);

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
