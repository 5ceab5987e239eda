/*
 * Checks the kind and range of a parsed JSON value before copying it to the caller's variable.
 * Each failure goes through Fail, which keeps the first message and returns false; later checks
 * that pass do not clear it. On failure the out argument is left as it was.
 */
#include "engine/JsonChecks.h"

#include "engine/JsonReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace Engine {

using Json = nlohmann::json;

bool JsonChecks::Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) {
        error_ = prefix_ + (path.empty() ? std::string("/") : path) + ": " + what;
    }
    return false;
}

bool JsonChecks::Object(const Json& j, const std::string& path) {
    return j.is_object() || Fail(path, "expected an object, found " + DescribeJsonValue(j));
}

bool JsonChecks::Array(const Json& j, const std::string& path) {
    return j.is_array() || Fail(path, "expected an array, found " + DescribeJsonValue(j));
}

bool JsonChecks::Number(const Json& j, const std::string& path, float& out) {
    if (!j.is_number()) {
        return Fail(path, "expected a number, found " + DescribeJsonValue(j));
    }
    // The range is tested as a double, before narrowing: 1e39 is finite here but does not fit a
    // float.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
        return Fail(path, "number out of range");
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonChecks::Integer(const Json& j, const std::string& path, int& out) {
    // The stored kind decides, not the value: 3.0 is held as a floating-point number and is
    // refused.
    if (!j.is_number_integer()) {
        return Fail(path, "expected an integer, found " + DescribeJsonValue(j));
    }
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                               : (j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)) {
        return Fail(path, "integer out of range");
    }
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

bool JsonChecks::String(const Json& j, const std::string& path, std::string& out) {
    if (!j.is_string()) {
        return Fail(path, "expected a string, found " + DescribeJsonValue(j));
    }
    out = j.get<std::string>();
    return true;
}

bool JsonChecks::Bool(const Json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) {
        return Fail(path, "expected a boolean, found " + DescribeJsonValue(j));
    }
    out = j.get<bool>();
    return true;
}

} // namespace Engine
