/*
 * Passes text and numbers on to the engine log while a process-wide switch is on, and drops them
 * otherwise.
 */
#include "util/MyLog.h"

#include "engine/Log.h"

#include <atomic>
#include <charconv>

namespace Zarn::Uti {
namespace {
// Atomic so that threads may read it while another switches it; relaxed order is enough because it
// guards no other data.
std::atomic<bool> g_enabled{false};
} // namespace

void MyLog::SetEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}
bool MyLog::IsEnabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

void MyLog::Log(std::string_view text) {
    if (IsEnabled()) {
        Engine::Log::Info(text);
    }
}

void MyLog::Log(float value) {
    if (!IsEnabled()) {
        return;
    }
    char buf[32];
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    Engine::Log::Info(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

void MyLog::LogWarning(std::string_view text) {
    if (IsEnabled()) {
        Engine::Log::Warning(text);
    }
}

void MyLog::LogErr(std::string_view text) {
    if (IsEnabled()) {
        Engine::Log::Error(text);
    }
}

} // namespace Zarn::Uti
