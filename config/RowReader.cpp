/*
 * Turns JSON text into checked C++ values and rows back into readable text. JsonParser produces a
 * DOM whose elements point into the parser's own memory; the Read functions take such elements,
 * test type and range, and return plain values or, for objects and arrays, handles into the same
 * memory. Each read receives a JsonPath, which becomes text only when one of the Throw functions
 * builds a ConfigError. Handles must therefore be used up before the same parser parses again,
 * whereas strings and lists are copies and may be kept.
 */
#include "config/RowReader.h"

#include "config/Tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace cfg {

namespace {

// Without a format argument, to_chars writes the shortest digits that read back to the same value
// of type T, so the type matters: 0.1f gives "0.1", but widened to double first it would give
// "0.10000000149011612". No terminator is written, hence the string is built from the range up to
// `end`.
template <class T> std::string FormatNumber(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// value_unsafe skips simdjson's error check; the case label has already established that the
// getter matches the stored type.
std::string DescribeValue(simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return FormatNumber(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return FormatNumber(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return FormatNumber(value.get_double().value_unsafe());
    default:
        return std::string(DescribeJsonType(value));
    }
}

std::string JsonPath::ToString() const {
    // The recursion writes the outermost part first and puts ": " between parts. It follows the
    // parent pointers, so the whole chain of paths must still be alive when this runs.
    std::string text = parent_ != nullptr ? parent_->ToString() + ": " : std::string();
    switch (kind_) {
    case Kind::Document:
        text.append(text_);
        break;
    case Kind::Row:
        text.append("row ").append(std::to_string(index_));
        break;
    case Kind::Key:
        text.append("key \"").append(text_).append("\"");
        break;
    case Kind::Element:
        text.append("element ").append(std::to_string(index_));
        break;
    case Kind::Member:
        text.append("\"").append(text_).append("\"");
        break;
    }
    return text;
}

std::string_view DescribeJsonType(simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY:
        return "an array";
    case simdjson::dom::element_type::OBJECT:
        return "an object";
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return "a number";
    case simdjson::dom::element_type::STRING:
        return "a string";
    case simdjson::dom::element_type::BOOL:
        return "a boolean";
    case simdjson::dom::element_type::NULL_VALUE:
        return "null";
    }
    return "an unknown value";
}

void ThrowAt(const JsonPath& path, std::string_view message) {
    throw ConfigError(path.ToString() + ": " + std::string(message));
}

void ThrowExpected(const JsonPath& path, std::string_view expected, std::string_view found) {
    throw ConfigError(path.ToString() + ": expected " + std::string(expected) + ", found " +
                      std::string(found));
}

// Names just the type found. Range errors pass DescribeValue's text to the other overload instead,
// because "found a number" would not explain why a number was refused.
void ThrowExpected(const JsonPath& path, std::string_view expected, simdjson::dom::element found) {
    ThrowExpected(path, expected, DescribeJsonType(found));
}

int ReadInt32(simdjson::dom::element value, const JsonPath& path) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    switch (value.type()) {
    // A whole number can still be too wide for the field: 3000000000 is stored as INT64 but
    // exceeds kMax, 2147483647, so it is refused and quoted in the message.
    case simdjson::dom::element_type::INT64: {
        const std::int64_t v = value.get_int64().value_unsafe();
        if (v < kMin || v > kMax) {
            ThrowExpected(path, "a 32-bit whole number", DescribeValue(value));
        }
        return static_cast<int>(v);
    }
    case simdjson::dom::element_type::DOUBLE: {
        const double v = value.get_double().value_unsafe();
        // The tables hold whole numbers: 1e3 is one, 2.5 is refused (it does not fit the field),
        // and so is anything out of range, before the conversion that would be undefined for it.
        if (!(v >= static_cast<double>(kMin) && v <= static_cast<double>(kMax)) || std::trunc(v) != v) {
            ThrowExpected(path, "a 32-bit whole number", DescribeValue(value));
        }
        return static_cast<int>(v);
    }
    case simdjson::dom::element_type::UINT64: // only numbers above INT64_MAX are stored as unsigned
        ThrowExpected(path, "a 32-bit whole number", DescribeValue(value));
    // Both this case and the one above end in a [[noreturn]] call, so there is no fall-through and
    // no return value to supply.
    default:
        ThrowExpected(path, "a number", value);
    }
}

float ReadFloat(simdjson::dom::element value, const JsonPath& path) {
    double v = 0.0;
    // get_double also accepts numbers stored as integers and converts them, so 2 and 2.0 read
    // alike; failure here means the value is not a number.
    if (value.get_double().get(v) != simdjson::SUCCESS) {
        ThrowExpected(path, "a number", value);
    }
    // Tested while still a double, because narrowing a value beyond float's range is not defined
    // by the language. Written as a negated <= so that a NaN would fail as well. Within the range,
    // the cast may still round.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        ThrowExpected(path, "a 32-bit floating-point number", DescribeValue(value));
    }
    return static_cast<float>(v);
}

std::string ReadString(simdjson::dom::element value, const JsonPath& path) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        ThrowExpected(path, "a string", value);
    }
    // The view points into the parser's string buffer, which the next Parse reuses, so the text is
    // copied out.
    return std::string(text);
}

simdjson::dom::object ReadObject(simdjson::dom::element value, const JsonPath& path) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        ThrowExpected(path, "an object", value);
    }
    return object;
}

simdjson::dom::array ReadArray(simdjson::dom::element value, const JsonPath& path) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        ThrowExpected(path, "an array", value);
    }
    return array;
}

void CheckUniqueKeys(simdjson::dom::object object, const JsonPath& path) {
    // Sorted copies find repeats in n log n, so an object of many keys cannot stall the reader.
    std::vector<std::pair<std::string_view, std::size_t>> keys;
    keys.reserve(object.size());
    std::size_t position = 0;
    for (const simdjson::dom::key_value_pair field : object) {
        // The position makes equal keys sort in file order, which the search below depends on.
        keys.emplace_back(field.key, position++);
    }
    std::sort(keys.begin(), keys.end());
    // Of all repeated keys, name the one whose second occurrence comes first in the file.
    const std::pair<std::string_view, std::size_t>* repeated = nullptr;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Matches only the second entry of a run of equal keys: the one before is equal, the one
        // before that is not. For keys b, a, a, b the sorted pairs are (a,1), (a,2), (b,0), (b,3);
        // the candidates are (a,2) and (b,3), and the smaller position makes "a" the key reported.
        if (keys[i].first == keys[i - 1].first && (i < 2 || keys[i - 2].first != keys[i].first) &&
            (repeated == nullptr || keys[i].second < repeated->second)) {
            repeated = &keys[i];
        }
    }
    if (repeated != nullptr) {
        ThrowAt(path.Key(repeated->first), "given twice");
    }
}

std::vector<int> ReadIntList(simdjson::dom::element value, const JsonPath& path) {
    const simdjson::dom::array array = ReadArray(value, path);
    std::vector<int> values;
    values.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        std::int64_t v = 0;
        // The common case, a plain integer in range, is taken without building a path. Everything
        // else goes to ReadInt32, which either accepts it, as with 1e3, or throws with the
        // element's index.
        if (element.get_int64().get(v) == simdjson::SUCCESS && v >= INT_MIN && v <= INT_MAX) {
            values.push_back(static_cast<int>(v));
        } else {
            // The temporary element path refers to `path` and lives until the end of this call,
            // which is long enough for the error text.
            values.push_back(ReadInt32(element, path.Element(index)));
        }
        ++index;
    }
    return values;
}

std::vector<std::string> ReadStringList(simdjson::dom::element value, const JsonPath& path) {
    const simdjson::dom::array array = ReadArray(value, path);
    std::vector<std::string> values;
    values.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        // The index advances with each element, so a wrong type is reported at its position
        // counted from 0.
        values.push_back(ReadString(element, path.Element(index++)));
    }
    return values;
}

std::string PaddedCopy(std::string_view text) {
    std::string copy;
    // Reserving before the append leaves at least SIMDJSON_PADDING bytes unused behind the text:
    // 100 bytes of text get a capacity of 164 or more. JsonParser measures exactly this gap.
    copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    copy.append(text);
    return copy;
}

// Allocating here is what sets the depth limit that Parse later reports as an error.
JsonParser::JsonParser() {
    // Later parses grow the buffers as needed and keep the depth limit. Should this first allocation
    // fail, the first parse tries again and reports what went wrong.
    if (parser_.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kMaxJsonDepth) != simdjson::SUCCESS) {
        return;
    }
}

simdjson::dom::element JsonParser::Parse(std::string_view text, std::string_view name) {
    // A view says nothing about the memory behind its end, so it counts as unpadded.
    return Parse(text, name, false);
}

simdjson::dom::element JsonParser::Parse(const std::string& text, std::string_view name) {
    // The spare room is capacity minus size; strings from PaddedCopy meet the condition, others
    // may do so by chance.
    return Parse(std::string_view(text), name, text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING);
}

simdjson::dom::element JsonParser::Parse(std::string_view text, std::string_view name, bool padded) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        // Only the start moves. The end of the text stays where it was, so the padding behind it
        // is unchanged and `padded` still holds.
        text.remove_prefix(kByteOrderMark.size());
    }
    simdjson::dom::element root;
    // The last argument allows simdjson to make its own padded copy. It is false for padded text,
    // which is then read in place and must stay alive and unchanged during the call.
    const simdjson::error_code error = parser_.parse(text.data(), text.size(), !padded).get(root);
    // Handled before the general case, since text that nests too deeply may be valid JSON and
    // deserves its own message.
    if (error == simdjson::DEPTH_ERROR) {
        throw ConfigError(std::string(name) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                          " levels");
    }
    if (error != simdjson::SUCCESS) {
        throw ConfigError(std::string(name) + ": not valid JSON: " + simdjson::error_message(error));
    }
    return root;
}

RowText& RowText::Raw(std::string_view key, std::string_view value) {
    // Each field ends in a comma, the last one included, so a row whose one field is id 5 finishes
    // as "{ id:5,}".
    text_.append(key).append(":").append(value).append(",");
    return *this;
}

RowText& RowText::Add(std::string_view key, int value) {
    return Raw(key, std::to_string(value));
}

RowText& RowText::Add(std::string_view key, float value) {
    // Uses FormatNumber because std::to_string would print 0.8f as "0.800000" instead of "0.8".
    return Raw(key, FormatNumber(value));
}

RowText& RowText::Add(std::string_view key, const std::string& value) {
    // The value goes in without quotes or escapes; the result is meant for reading, not for
    // parsing back as JSON.
    return Raw(key, value);
}

RowText& RowText::Add(std::string_view key, const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The comma goes before every element but the first, so {3, 7} gives "[3,7]" and an empty
        // list gives "[]".
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return Raw(key, text + "]");
}

RowText& RowText::Add(std::string_view key, const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        // Elements are written unquoted, like single strings.
        text += values[i];
    }
    return Raw(key, text + "]");
}

} // namespace cfg
