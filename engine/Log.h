// The engine's log: what the game must show (missing keys, failed loads, misuse) goes here.
// It writes to standard error through spdlog. Tests capture its lines with LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Silences standard error (captures still see every line). Tests that provoke errors use it.
    static void SetQuiet(bool quiet);
};

// Collects every log line its thread writes while it lives (captures nest; each sees all lines of
// its thread). Lines written on other threads are not in it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // How many lines of that level contain the text (any level when level is omitted).
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* prev_ = nullptr;
};

} // namespace Engine
