// A blocking HTTP GET over libcurl for the package's worker threads. Plain HTTP only; no
// redirects, no proxies: the configured server is the only address ever contacted. Every
// request names the most bytes its body may have: an answer that announces or sends more is
// cut off and fails.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine::detail {

struct HttpLimits {
    uint64_t maxBytes = 0;      // most bytes of the body (0: only an empty body is taken)
    double totalSeconds = 0;    // whole request; 0 = unbounded
    double stalledSeconds = 0;  // given up after this long without receiving a byte; 0 = never
    double connectSeconds = 10; // connection set-up
};

struct HttpResult {
    bool ok = false;   // transfer completed with status 200
    long status = 0;   // HTTP status, 0 when none arrived
    std::string error; // why it failed, empty when ok
    std::string body;  // when fetched into memory
};

// Fetches `url` into memory. `cancel` (may be null) aborts the transfer when it becomes true.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel);
// Fetches `url` into `file` (created or truncated). The file is left behind on failure; the
// caller removes it.
HttpResult HttpGetToFile(const std::string& url, const std::filesystem::path& file, const HttpLimits& limits,
                         const std::atomic<bool>* cancel);

} // namespace Engine::detail
