#include "util/UtiJson.h"

#include "engine/Application.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Zarn::Uti {
namespace {

namespace fs = std::filesystem;

// Call this straight after the failed call, because a later library call may overwrite errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of data to fd, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The complete text into a new file, flushed to disk; "" on success, else why not.
std::string WriteNewFile(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return ErrnoText();
    }
    std::string error;
    // The flush comes before SaveText's rename, so the final name is not given to data still
    // waiting in memory. The chain stops at the first failure, which leaves errno describing that
    // step.
    if (!WriteAll(fd, text) || !WriteAll(fd, "\n") || ::fsync(fd) != 0) {
        error = ErrnoText();
    }
    // Closing can report a late write error, so it counts as a failure too, but it does not
    // replace an earlier error.
    if (::close(fd) != 0 && error.empty()) {
        error = ErrnoText();
    }
    if (!error.empty()) {
        ::unlink(path.c_str()); // a half-written file is of no use
    }
    return error;
}

using Json = nlohmann::json;

// What UtiJson::Probe puts in place of every fraction.
constexpr double kProbe = 0.1;

std::string Where(const std::string& path) {
    return path.empty() ? std::string("/") : path;
}

// Calls fn(docChild, otherChild, path) for every member and element that both trees have.
template <class DocJson, class Fn>
std::string ForBoth(DocJson& doc, const Json& other, std::string& path, Fn&& fn) {
    // All levels share one path buffer. Each child appends its step and the buffer is cut back to
    // this mark, so "/a/0" becomes "/a" before "/1" is added.
    const size_t mark = path.size();
    if (doc.is_object() && other.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // A member that the other tree lacks, such as a key the type does not read, is skipped
            // and so never checked.
            auto match = other.find(it.key());
            if (match == other.end()) {
                continue;
            }
            path += "/" + Engine::JsonPointerStep(it.key());
            if (std::string fault = fn(*it, *match, path); !fault.empty()) {
                return fault;
            }
            path.resize(mark);
        }
    } else if (doc.is_array() && other.is_array()) {
        for (size_t i = 0; i < doc.size() && i < other.size(); ++i) {
            path += "/" + std::to_string(i);
            if (std::string fault = fn(doc[i], other[i], path); !fault.empty()) {
                return fault;
            }
            path.resize(mark);
        }
    }
    return {};
}

// The shape shows what each field keeps of the probe's 0.1. An int field gives the integer 0, a
// float field gives 0.1f, which differs from 0.1 as a double, and a double field gives 0.1 itself
// and so escapes the FLT_MAX limit.
std::string FitAt(Json& doc, const Json& shape, std::string& path) {
    if (doc.is_structured()) {
        return ForBoth(doc, shape, path, FitAt);
    }
    if (!doc.is_number_float()) {
        return {};
    }
    const double v = doc.get<double>();
    if (shape.is_number_integer()) {
        // Converting a fraction or a number beyond 64 bits to an integer would be undefined.
        if (std::trunc(v) != v || v < -9223372036854775808.0 || v >= 9223372036854775808.0) {
            return Where(path) + ": " + doc.dump() + " does not fit its field (a whole number)";
        }
        // 1e3 arrives as the double 1000.0 and is stored as the integer 1000, so CompareAt can
        // later compare it exactly.
        doc = static_cast<int64_t>(v);
    } else if (shape.is_number_float() && shape.get<double>() != kProbe && std::fabs(v) > FLT_MAX) {
        return Where(path) + ": " + doc.dump() + " does not fit its field (a single-precision number)";
    }
    return {};
}

// An integer as sign and magnitude, so that -1 and 2^64 - 1 never compare equal.
struct WholeNumber {
    bool negative;
    uint64_t magnitude;
    bool operator==(const WholeNumber&) const = default;
};
WholeNumber WholeOf(const Json& j) {
    if (j.is_number_unsigned()) {
        return {false, j.get<uint64_t>()};
    }
    const int64_t v = j.get<int64_t>();
    // Subtracting in unsigned arithmetic also works for the smallest int64_t, whose magnitude 2^63
    // has no signed counterpart.
    return {v < 0, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v)};
}

// Two integers are compared exactly, anything else as doubles and then as floats. For a float
// field, 16777217 comes back as 16777216.0; the doubles differ, but both round to the same float,
// so the number is accepted. The FLT_MAX tests come first because casting a larger double to float
// is undefined.
bool SameNumber(const Json& read, const Json& back) {
    if (read.is_number_integer() && back.is_number_integer()) {
        return WholeOf(read) == WholeOf(back);
    }
    const double a = read.get<double>();
    const double b = back.get<double>();
    if (a == b) {
        return true;
    }
    // A single-precision field keeps the nearest float.
    return std::fabs(a) <= FLT_MAX && std::fabs(b) <= FLT_MAX &&
           static_cast<float>(a) == static_cast<float>(b);
}

std::string CompareAt(const Json& read, const Json& back, std::string& path) {
    if (read.is_structured()) {
        return ForBoth(read, back, path, CompareAt);
    }
    if (!read.is_number() || !back.is_number()) {
        return {};
    }
    // Tested before SameNumber because dump writes a non-finite number as null, which would make
    // the other message misleading.
    if (back.is_number_float() && !std::isfinite(back.get<double>())) {
        return Where(path) + ": " + read.dump() + " does not fit its field (it becomes infinite)";
    }
    if (!SameNumber(read, back)) {
        return Where(path) + ": " + read.dump() + " does not fit its field (it would become " + back.dump() +
               ")";
    }
    return {};
}

// The tree is paired with itself so that ForBoth visits every child. Without this scan, dump would
// silently write null for such a value.
std::string NonFiniteAt(const Json& json, std::string& path) {
    if (json.is_number_float() && !std::isfinite(json.get<double>())) {
        return Where(path) + ": " + (std::isnan(json.get<double>()) ? "NaN" : "an infinity") +
               " cannot be written as JSON";
    }
    if (!json.is_structured()) {
        return {};
    }
    return ForBoth(json, json, path,
                   [](const Json& child, const Json&, std::string& at) { return NonFiniteAt(child, at); });
}

} // namespace

// Integers stay as they are: {"a":2.5,"b":7} becomes {"a":0.1,"b":7}.
void UtiJson::Probe(nlohmann::json& doc) {
    if (doc.is_number_float()) {
        doc = kProbe;
    } else if (doc.is_structured()) {
        for (auto& child : doc) {
            Probe(child);
        }
    }
}

std::string UtiJson::FitNumbers(nlohmann::json& doc, const nlohmann::json& shape) {
    std::string path;
    return FitAt(doc, shape, path);
}

std::string UtiJson::CompareWrittenBack(const nlohmann::json& doc, const nlohmann::json& back) {
    std::string path;
    return CompareAt(doc, back, path);
}

std::string UtiJson::NonFinite(const nlohmann::json& json) {
    std::string path;
    return NonFiniteAt(json, path);
}

std::string UtiJson::JsonPath() {
    return Engine::Application::DataPath() + "/AssetRaw/Configs/";
}

std::string UtiJson::FilePath(std::string_view fileName) {
    return JsonPath().append(fileName).append(".Json");
}

// A folder of that name does not count, and a file system error gives false instead of an
// exception.
bool UtiJson::CheckJsonExist(std::string_view fileName) {
    std::error_code ec;
    return fs::is_regular_file(FilePath(fileName), ec);
}

bool UtiJson::SaveText(std::string_view fileName, std::string_view jsonText) {
    const std::string path = FilePath(fileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        MyLog::Log(path);
    }
    if (MyLog::IsEnabled()) {
        MyLog::Log(std::string("内容").append(jsonText));
    }
    if (!WriteTextAt(path, jsonText)) {
        return false;
    }
    MyLog::Log("保存成功");
    return true;
}

bool UtiJson::WriteTextAt(const std::string& path, std::string_view jsonText) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        ReportSaveFailureAt(path, ec.message());
        return false;
    }
    // Written beside the target and renamed over it: the rename replaces the old file at once.
    const std::string temp = path + ".tmp";
    if (std::string error = WriteNewFile(temp, jsonText); !error.empty()) {
        ReportSaveFailureAt(path, error);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        ReportSaveFailureAt(path, reason);
        return false;
    }
    return true;
}

// A missing file gives the same empty text as an empty one, which Parse turns into no object
// without a warning.
std::string UtiJson::ReadText(std::string_view fileName) {
    std::ifstream in(FilePath(fileName), std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool UtiJson::IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void UtiJson::ReportSaveFailure(std::string_view fileName, std::string_view reason) {
    ReportSaveFailureAt(FilePath(fileName), reason);
}

void UtiJson::ReportSaveFailureAt(const std::string& path, std::string_view reason) {
    Engine::Log::Error(std::string("SaveJson: could not save ").append(path).append(": ").append(reason));
}

void UtiJson::ReportParseFailure(std::string_view source, std::string_view reason) {
    Engine::Log::Warning(
        std::string("UtiJson: no object read from ").append(source).append(": ").append(reason));
}

namespace {
struct JsonSourceState {
    UtiJson::TextAssetSource source;
};
} // namespace

UtiJson::TextAssetSource& UtiJson::Source() {
    return Engine::Context::Current().Get<JsonSourceState>().source;
}

void UtiJson::SetTextAssetSource(TextAssetSource source) {
    Source() = std::move(source);
}

std::optional<std::string> UtiJson::LoadByteBuf(std::string_view file) {
    const TextAssetSource& source = Source();
    // Calling an empty std::function would throw, so this case is answered here.
    if (!source) {
        Engine::Log::Warning(
            std::string("LoadByteBuf: no text assets to read ").append(file).append(" from"));
        return std::nullopt;
    }
    return source(file);
}

} // namespace Zarn::Uti
