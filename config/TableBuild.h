// The JSON-reading constructors of Table<Row>. Include where a table class is instantiated (the
// game's tables: config/Rows.cpp; a test's own row class: the test).
#pragma once

#include "config/RowReader.h"
#include "config/Table.h"

#include <simdjson.h>

namespace cfg {

template <class Row> Table<Row>::Table(simdjson::dom::element root) {
    const JsonPath asset = JsonPath::Document(Row::kAssetName);
    simdjson::dom::array array;
    if (root.get_array().get(array) != simdjson::SUCCESS) {
        ThrowExpected(asset, "an array of rows", root);
    }
    rows_.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        const JsonPath at = asset.Row(index++);
        rows_.emplace_back(RowReader(ReadObject(element, at), at));
    }
    // Indexed once the list is complete, so its pointers never see a reallocation.
    index_.Build(rows_);
}

template <class Row> Table<Row>::Table(std::string_view jsonText) : Table(jsonText, JsonParser{}) {}

// The parser outlives the delegated construction: it is a temporary of the caller's full-expression.
template <class Row>
Table<Row>::Table(std::string_view jsonText, JsonParser&& parser)
    : Table(parser.Parse(jsonText, Row::kAssetName)) {}

} // namespace cfg
