// What the row classes and tables need without the JSON parser: the row base, the schema's key
// lists (FieldKeys), reference fields, and paths (where a value sits, for error messages). The
// parser-facing reads are in RowReader.h, included only where rows are read.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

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

} // namespace cfg
