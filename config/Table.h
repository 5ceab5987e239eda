// One configuration table: the rows of one JSON asset in file order (DataList) and a map from each
// row's key to the row (DataMap). Rows never move once the table is built, so pointers to them
// (the _Ref fields of other tables, the map) stay valid for the table's whole life.
#pragma once

#include "config/ConfigError.h"
#include "config/RowReader.h"

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cfg {

class Tables;

namespace detail {
inline std::string KeyText(int key) {
    return std::to_string(key);
}
inline std::string KeyText(const std::string& key) {
    return "\"" + key + "\"";
}
} // namespace detail

// Row must provide: KeyType, kAssetName, a constructor from RowReader&, TableKey(), Resolve(tables)
// and TranslateText(translator).
template <class Row> class Table {
public:
    using RowType = Row;
    using Key = typename Row::KeyType;

    // Builds from the parsed root of the asset: a JSON array of row objects. Throws ConfigError.
    explicit Table(simdjson::dom::element root) {
        const std::string asset(Row::kAssetName);
        simdjson::dom::array array;
        if (root.get_array().get(array) != simdjson::SUCCESS) {
            throw ConfigError(asset + ": expected an array of rows, found " +
                              std::string(DescribeJsonType(root)));
        }
        rows_.reserve(array.size());
        std::size_t index = 0;
        for (simdjson::dom::element element : array) {
            const std::string where = asset + ": row " + std::to_string(index);
            simdjson::dom::object object;
            if (element.get_object().get(object) != simdjson::SUCCESS) {
                throw ConfigError(where + ": expected an object, found " +
                                  std::string(DescribeJsonType(element)));
            }
            RowReader reader(object, where);
            rows_.push_back(Row(reader));
            ++index;
        }
        // The map is filled once the list is complete, so its pointers never see a reallocation.
        map_.reserve(rows_.size());
        for (const Row& row : rows_) {
            auto [it, inserted] = map_.emplace(row.TableKey(), &row);
            if (!inserted) {
                throw ConfigError(asset + ": duplicate key " + detail::KeyText(row.TableKey()) + " in rows " +
                                  std::to_string(it->second - rows_.data()) + " and " +
                                  std::to_string(&row - rows_.data()));
            }
        }
    }

    // Parses the JSON text itself (tests, tools). Throws ConfigError.
    explicit Table(std::string_view jsonText) : Table(jsonText, simdjson::dom::parser{}) {}

    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::vector<Row>& DataList() const { return rows_; }
    const std::unordered_map<Key, const Row*>& DataMap() const { return map_; }

    // The row with that key, or nullptr.
    const Row* GetOrDefault(const Key& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }

    // The row with that key; throws ConfigError naming the table and the key when there is none.
    const Row& Get(const Key& key) const {
        if (const Row* row = GetOrDefault(key)) {
            return *row;
        }
        throw ConfigError(std::string(Row::kAssetName) + ": no row with key " + detail::KeyText(key));
    }
    const Row& operator[](const Key& key) const { return Get(key); }

    // Links every row to the rows it names in other tables (list order); absent rows stay null.
    void Resolve(const Tables& tables) {
        for (Row& row : rows_) {
            row.Resolve(tables);
        }
    }

    void TranslateText(const TextTranslator& translator) {
        for (Row& row : rows_) {
            row.TranslateText(translator);
        }
    }

private:
    // The parser outlives the delegated construction: it is a temporary of the caller's full-expression.
    Table(std::string_view jsonText, simdjson::dom::parser&& parser) : Table(ParseRoot(parser, jsonText)) {}

    static simdjson::dom::element ParseRoot(simdjson::dom::parser& parser, std::string_view jsonText) {
        simdjson::dom::element root;
        if (auto error = parser.parse(jsonText.data(), jsonText.size()).get(root)) {
            throw ConfigError(std::string(Row::kAssetName) +
                              ": not valid JSON: " + simdjson::error_message(error));
        }
        return root;
    }

    std::vector<Row> rows_;
    std::unordered_map<Key, const Row*> map_;
};

} // namespace cfg
