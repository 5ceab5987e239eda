#include "config/RowReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cfg {

namespace {

[[noreturn]] void Fail(const std::string& where, std::string_view expected, std::string_view found) {
    throw ConfigError(where + ": expected " + std::string(expected) + ", found " + std::string(found));
}

std::string FormatFloat(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string FormatFloat(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

} // namespace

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

int ReadInt32(simdjson::dom::element value, const std::string& where) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
        std::int64_t v = value.get_int64().value_unsafe();
        if (v < kMin || v > kMax) {
            Fail(where, "a 32-bit whole number", std::to_string(v));
        }
        return static_cast<int>(v);
    }
    case simdjson::dom::element_type::UINT64: {
        std::uint64_t v = value.get_uint64().value_unsafe();
        Fail(where, "a 32-bit whole number", std::to_string(v));
    }
    case simdjson::dom::element_type::DOUBLE: {
        double v = value.get_double().value_unsafe();
        // The tables hold whole numbers; a fraction is cut toward zero, anything out of range is refused.
        if (!std::isfinite(v) || v <= static_cast<double>(kMin) - 1.0 ||
            v >= static_cast<double>(kMax) + 1.0) {
            Fail(where, "a 32-bit whole number", FormatFloat(v));
        }
        return static_cast<int>(v);
    }
    default:
        Fail(where, "a number", DescribeJsonType(value));
    }
}

RowReader::RowReader(simdjson::dom::object object, std::string where)
    : object_(object), where_(std::move(where)) {}

std::string RowReader::KeyWhere(std::string_view key) const {
    return where_ + ": key \"" + std::string(key) + "\"";
}

std::string RowReader::ElementWhere(std::string_view key, std::size_t index) const {
    return KeyWhere(key) + ": element " + std::to_string(index);
}

simdjson::dom::element RowReader::Field(std::string_view key) const {
    simdjson::dom::element value;
    if (object_.at_key(key).get(value) != simdjson::SUCCESS) {
        throw ConfigError(KeyWhere(key) + ": missing");
    }
    return value;
}

simdjson::dom::array RowReader::Array(std::string_view key) const {
    simdjson::dom::element value = Field(key);
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        Fail(KeyWhere(key), "an array", DescribeJsonType(value));
    }
    return array;
}

RowReader RowReader::SubReader(simdjson::dom::element value, std::string where) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        Fail(where, "an object", DescribeJsonType(value));
    }
    return RowReader(object, std::move(where));
}

int RowReader::Int(std::string_view key) const {
    return ReadInt32(Field(key), KeyWhere(key));
}

float RowReader::Float(std::string_view key) const {
    simdjson::dom::element value = Field(key);
    double v = 0.0;
    if (value.get_double().get(v) != simdjson::SUCCESS) {
        Fail(KeyWhere(key), "a number", DescribeJsonType(value));
    }
    return static_cast<float>(v);
}

std::string RowReader::String(std::string_view key) const {
    simdjson::dom::element value = Field(key);
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        Fail(KeyWhere(key), "a string", DescribeJsonType(value));
    }
    return std::string(text);
}

std::vector<int> RowReader::IntList(std::string_view key) const {
    simdjson::dom::array array = Array(key);
    std::vector<int> values;
    values.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        values.push_back(ReadInt32(element, ElementWhere(key, index)));
        ++index;
    }
    return values;
}

std::vector<std::string> RowReader::StringList(std::string_view key) const {
    simdjson::dom::array array = Array(key);
    std::vector<std::string> values;
    values.reserve(array.size());
    std::size_t index = 0;
    for (simdjson::dom::element element : array) {
        std::string_view text;
        if (element.get_string().get(text) != simdjson::SUCCESS) {
            Fail(ElementWhere(key, index), "a string", DescribeJsonType(element));
        }
        values.emplace_back(text);
        ++index;
    }
    return values;
}

RowText& RowText::Raw(std::string_view key, std::string_view value) {
    text_.append(key).append(":").append(value).append(",");
    return *this;
}

RowText& RowText::Add(std::string_view key, int value) {
    return Raw(key, std::to_string(value));
}

RowText& RowText::Add(std::string_view key, float value) {
    return Raw(key, FormatFloat(value));
}

RowText& RowText::Add(std::string_view key, const std::string& value) {
    return Raw(key, value);
}

RowText& RowText::Add(std::string_view key, const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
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
        text += values[i];
    }
    return Raw(key, text + "]");
}

} // namespace cfg
