// One configuration table: the rows of one JSON asset in file order (DataList) and an index from each
// row's key to the row (DataMap: one flat array sorted by key, searched by halving). Rows never move
// once the table is built, so pointers to them (the _Ref fields of other tables, the index) stay
// valid for the table's whole life.
#pragma once

#include "config/ConfigError.h"
#include "config/RowBase.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace simdjson::dom {
class element;
} // namespace simdjson::dom

namespace cfg {

class Tables;
class JsonParser;

namespace detail {
inline std::string KeyText(int key) {
    return std::to_string(key);
}
inline std::string KeyText(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}
} // namespace detail

// The key index of a table: (key, row) entries sorted by key. A string key is held as a view of the
// row's own key.
template <class Row> class RowIndex {
public:
    using Key = typename Row::KeyType;
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    struct Entry {
        KeyView key;
        const Row* row;
    };
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Indexes `rows`; throws ConfigError "<asset>: duplicate key K in rows A and B" for the repeat
    // that comes first in the file.
    void Build(const std::vector<Row>& rows) {
        entries_.clear();
        entries_.reserve(rows.size());
        for (const Row& row : rows) {
            entries_.push_back({KeyView(row.TableKey()), &row});
        }
        // Ties keep file order (rows are contiguous, so their addresses follow it). Tables are mostly
        // written in key order already.
        const auto before = [](const Entry& a, const Entry& b) {
            return a.key < b.key || (a.key == b.key && a.row < b.row);
        };
        if (!std::is_sorted(entries_.begin(), entries_.end(), before)) {
            std::sort(entries_.begin(), entries_.end(), before);
        }
        const Entry* repeat = nullptr;
        const Entry* first = nullptr;
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].key == entries_[i - 1].key && (i < 2 || entries_[i - 2].key != entries_[i].key) &&
                (repeat == nullptr || entries_[i].row < repeat->row)) {
                repeat = &entries_[i];
                first = &entries_[i - 1];
            }
        }
        if (repeat != nullptr) {
            throw ConfigError(std::string(Row::kAssetName) + ": duplicate key " +
                              detail::KeyText(repeat->key) + " in rows " +
                              std::to_string(first->row - rows.data()) + " and " +
                              std::to_string(repeat->row - rows.data()));
        }
    }

    // The row with that key, or nullptr.
    const Row* Find(KeyView key) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const KeyView& k) { return e.key < k; });
        return it != entries_.end() && it->key == key ? it->row : nullptr;
    }

    // The row with that key; throws ConfigError naming the table and the key when there is none.
    const Row* at(KeyView key) const {
        if (const Row* row = Find(key)) {
            return row;
        }
        throw ConfigError(std::string(Row::kAssetName) + ": no row with key " + detail::KeyText(key));
    }
    std::size_t count(KeyView key) const { return Find(key) != nullptr ? 1 : 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Entries in key order.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// Row must provide: KeyType, kAssetName, a constructor from const RowReader&, TableKey(),
// Resolve(tables) and TranslateText(translator). The constructors that read JSON are defined in
// TableBuild.h, so that only the sources that build tables see the parser; config/Rows.cpp
// instantiates every table of the game.
template <class Row> class Table {
public:
    using RowType = Row;
    using Key = typename Row::KeyType;
    using KeyView = typename RowIndex<Row>::KeyView;

    // Builds from the parsed root of the asset: a JSON array of row objects. Throws ConfigError.
    explicit Table(simdjson::dom::element root);
    // Parses the JSON text itself (tests, tools). Throws ConfigError.
    explicit Table(std::string_view jsonText);

    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::vector<Row>& DataList() const { return rows_; }
    const RowIndex<Row>& DataMap() const { return index_; }

    // The row with that key, or nullptr.
    const Row* GetOrDefault(KeyView key) const { return index_.Find(key); }

    // The row with that key; throws ConfigError naming the table and the key when there is none.
    const Row& Get(KeyView key) const { return *index_.at(key); }
    const Row& operator[](KeyView key) const { return Get(key); }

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
    Table(std::string_view jsonText, JsonParser&& parser);

    std::vector<Row> rows_;
    RowIndex<Row> index_;
};

} // namespace cfg
