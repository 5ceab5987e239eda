#include "util/UtiJson.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Zarn::Uti {
namespace {

namespace fs = std::filesystem;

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
    if (!WriteAll(fd, text) || !WriteAll(fd, "\n") || ::fsync(fd) != 0) {
        error = ErrnoText();
    }
    if (::close(fd) != 0 && error.empty()) {
        error = ErrnoText();
    }
    if (!error.empty()) {
        ::unlink(path.c_str()); // a half-written file is of no use
    }
    return error;
}

} // namespace

std::string UtiJson::JsonPath() {
    return Engine::Application::DataPath() + "/AssetRaw/Configs/";
}

std::string UtiJson::FilePath(std::string_view fileName) {
    return JsonPath().append(fileName).append(".Json");
}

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
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        ReportSaveFailure(fileName, ec.message());
        return false;
    }
    // Written beside the target and renamed over it: the rename replaces the old file at once.
    const std::string temp = path + ".tmp";
    if (std::string error = WriteNewFile(temp, jsonText); !error.empty()) {
        ReportSaveFailure(fileName, error);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        ReportSaveFailure(fileName, reason);
        return false;
    }
    MyLog::Log("保存成功");
    return true;
}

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
    Engine::Log::Error(
        std::string("SaveJson: could not save ").append(FilePath(fileName)).append(": ").append(reason));
}

void UtiJson::ReportParseFailure(std::string_view source, std::string_view reason) {
    Engine::Log::Warning(
        std::string("UtiJson: no object read from ").append(source).append(": ").append(reason));
}

UtiJson::TextAssetSource& UtiJson::Source() {
    static TextAssetSource source;
    return source;
}

void UtiJson::SetTextAssetSource(TextAssetSource source) {
    Source() = std::move(source);
}

std::optional<std::string> UtiJson::LoadByteBuf(std::string_view file) {
    const TextAssetSource& source = Source();
    if (!source) {
        Engine::Log::Warning(
            std::string("LoadByteBuf: no text assets to read ").append(file).append(" from"));
        return std::nullopt;
    }
    return source(file);
}

} // namespace Zarn::Uti
