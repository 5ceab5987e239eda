// A blocking HTTP GET over libcurl for the package's worker threads. Plain HTTP only; no
// redirects, no proxies: the configured server is the only address ever contacted. Every
// request names the most bytes its body may have: an answer that announces or sends more is
// cut off and fails.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// Where a transfer's body goes (memory or an open file), refusing every byte past `maxBytes`.
class BodySink {
public:
    BodySink(std::string* memory, std::FILE* file, uint64_t maxBytes)
        : memory_(memory), file_(file), maxBytes_(maxBytes) {}
    // Takes the next piece; false (and nothing written) when it would pass the bound or the file
    // cannot be written.
    bool Write(const char* data, size_t n);
    uint64_t received() const { return received_; }
    bool tooLarge() const { return tooLarge_; }
    bool writeFailed() const { return writeFailed_; }
    uint64_t maxBytes() const { return maxBytes_; }

private:
    std::string* memory_;
    std::FILE* file_;
    uint64_t maxBytes_;
    uint64_t received_ = 0;
    bool tooLarge_ = false;
    bool writeFailed_ = false;
};

// Fetches `url` into memory. `cancel` (may be null) aborts the transfer when it becomes true.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel);
// Fetches `url` into `file` (created or truncated). The file is left behind on failure; the
// caller removes it.
HttpResult HttpGetToFile(const std::string& url, const std::filesystem::path& file, const HttpLimits& limits,
                         const std::atomic<bool>* cancel);

} // namespace Engine::detail
