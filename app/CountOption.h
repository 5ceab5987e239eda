// Whole-number options of the executables (counts and seeds): one parser, so that zarn and
// zarn-sim take and refuse the same texts. CLI11's own integer options clamp a number beyond their
// type to its largest value; these refuse it.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace App {

// A whole number 0 or more that fits 63 bits; anything else (signs, exponents, fractions,
// overflow) is refused rather than converted.
inline bool ParseCount(std::string_view text, long long& out) {
    if (text.empty() || text[0] == '+' || text[0] == '-') {
        return false;
    }
    long long value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || value < 0) {
        return false;
    }
    out = value;
    return true;
}

inline constexpr const char* kCountExpected = "expected a whole number, 0 or more (at most 2^63 - 1)";

// An option read by ParseCount into `target` (left as it is when the option is absent); a text it
// refuses is a parse error (exit code 2), naming the option.
inline CLI::Option* AddCountOption(CLI::App& app, const std::string& name, long long& target,
                                   const std::string& description) {
    return app.add_option_function<std::string>(
        name,
        [&target, name](const std::string& text) {
            if (!ParseCount(text, target)) {
                throw CLI::ValidationError(name, std::string(kCountExpected) + ", not \"" + text + "\"");
            }
        },
        description);
}

} // namespace App
