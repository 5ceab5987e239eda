// The one error type of the configuration tables: a malformed table, a duplicate key, a lookup of an
// absent key or an unreadable asset. The message names the table's asset name and, where there is
// one, the row index (counted from 0, as in the JSON array) and the key.
#pragma once

#include <stdexcept>
#include <string>

namespace cfg {

class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace cfg
