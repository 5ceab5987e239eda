// Typed reads of a document's values that keep the place of the first mistake. The template and
// animator readers share them, so a value of one kind is checked by one rule everywhere:
// numbers for floats must be finite and fit a float, integers must fit an int.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

class JsonChecks {
public:
    // `prefix` goes in front of every message (a file name and ": ", say).
    explicit JsonChecks(std::string prefix = {}) : prefix_(std::move(prefix)) {}

    // The first error, "<prefix><path>: <what>" with "/" for the whole document; empty if none.
    const std::string& error() const { return error_; }

    // Keeps the first error only; always false, so a check can end with `return Fail(...)`.
    bool Fail(const std::string& path, const std::string& what);

    bool Object(const nlohmann::json& j, const std::string& path);
    bool Array(const nlohmann::json& j, const std::string& path);
    bool Number(const nlohmann::json& j, const std::string& path, float& out);
    bool Integer(const nlohmann::json& j, const std::string& path, int& out);
    bool String(const nlohmann::json& j, const std::string& path, std::string& out);
    bool Bool(const nlohmann::json& j, const std::string& path, bool& out);

private:
    std::string prefix_;
    std::string error_;
};

} // namespace Engine
