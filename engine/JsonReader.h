// The strict reader of JSON documents from outside (templates, manifests, the game's JSON files):
// one set of rules for every document, checked while the text is read.
//
// Refused, with the place (a JSON pointer such as "/children/0/name") and what is wrong:
// - text that is not JSON ("not valid JSON: parse error at line 1, column 9: ...");
// - a number outside the range of a double ("number 1e400 is outside the range of a double");
// - containers nested deeper than the limit ("nested deeper than 128 levels"), so that hostile
//   input costs neither the stack nor memory of its depth;
// - a key given twice in one object ("key \"name\" given twice"), where either value winning
//   silently would hide a mistake.
// A UTF-8 byte-order mark in front of the text (many editors write one) is skipped.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Nesting allowed by default: the shipped documents use fewer than ten levels.
inline constexpr int kJsonMaxDepth = 128;

struct JsonReadError {
    std::string path; // JSON pointer of the place; "" for the whole document
    std::string what;
    // "<path>: <what>", with "/" for the whole document.
    std::string ToString() const;
};

// The document, or nothing with `error` (when given) set.
std::optional<nlohmann::json> ReadJson(std::string_view text, JsonReadError* error = nullptr,
                                       int maxDepth = kJsonMaxDepth);

// One step of a JSON pointer: "~" and "/" escaped as "~0" and "~1".
std::string JsonPointerStep(std::string_view key);

// What a value is, for messages: "null", "a boolean", "an integer", "a number", "a string",
// "an array", "an object".
std::string DescribeJsonValue(const nlohmann::json& value);

// Text without a leading UTF-8 byte-order mark.
std::string_view StripUtf8Bom(std::string_view text);

} // namespace Engine
