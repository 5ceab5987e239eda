#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace Engine {
namespace {

// Each thread's innermost capture: a worker's captures neither see nor unlink the main thread's.
thread_local LogCapture* g_capture = nullptr;
std::atomic<bool> g_quiet{false};

spdlog::logger& Logger() {
    // Made on first use and kept: spdlog registers loggers by name and throws if the same name is
    // made twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("zarn");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c = g_capture; c != nullptr; c = c->prev_) {
        c->lines_.push_back({level, std::string(text)});
    }
    if (g_quiet) {
        return;
    }
    switch (level) {
    case LogLevel::Info:
        // The text goes in as an argument, so braces in it are not read as format fields.
        Logger().info("{}", text);
        break;
    case LogLevel::Warning:
        Logger().warn("{}", text);
        break;
    case LogLevel::Error:
        Logger().error("{}", text);
        break;
    }
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() : prev_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    // Captures end in reverse order of creation.
    g_capture = prev_;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) {
        // Counts lines, not occurrences: a line holding the text twice adds one. An empty text
        // matches every line.
        n += l.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) {
        n += (l.level == level && l.text.find(text) != std::string::npos) ? 1 : 0;
    }
    return n;
}

} // namespace Engine
