#include "engine/assets/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

namespace Engine::detail {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    return static_cast<BodySink*>(user)->Write(data, n) ? n : 0; // 0 ends the transfer
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return (cancel != nullptr && cancel->load()) ? 1 : 0;
}

long Millis(double seconds) {
    return static_cast<long>(std::lround(seconds * 1000.0));
}

HttpResult Run(const std::string& url, BodySink& sink, const HttpLimits& limits,
               const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResult r;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.error = "cannot create a transfer";
        return r;
    }
    CURL* c = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");    // ignore proxy variables of the environment
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for time-outs
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, cancel);
    if (limits.maxBytes > 0) {
        // An answer that announces more is refused before its body arrives (0 would mean no limit
        // to curl; the write callback holds that case).
        const uint64_t most = std::min<uint64_t>(limits.maxBytes, std::numeric_limits<curl_off_t>::max());
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(most));
    }
    if (limits.connectSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectSeconds));
    }
    if (limits.totalSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(limits.totalSeconds));
    }
    if (limits.stalledSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                         std::max(1L, static_cast<long>(std::ceil(limits.stalledSeconds))));
    }
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (sink.tooLarge() || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes; cut off";
        } else if (sink.writeFailed()) {
            r.error = "cannot write the downloaded data";
        } else {
            r.error = errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(code));
        }
        return r;
    }
    if (r.status != 200) {
        r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

bool BodySink::Write(const char* data, size_t n) {
    if (n > maxBytes_ - received_) {
        tooLarge_ = true;
        return false;
    }
    if (memory_ != nullptr) {
        memory_->append(data, n);
    } else if (file_ != nullptr && std::fwrite(data, 1, n, file_) != n) {
        writeFailed_ = true;
        return false;
    }
    received_ += n;
    return true;
}

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
    std::string body;
    BodySink sink(&body, nullptr, limits.maxBytes);
    HttpResult r = Run(url, sink, limits, cancel);
    r.body = std::move(body);
    return r;
}

HttpResult HttpGetToFile(const std::string& url, const std::filesystem::path& file, const HttpLimits& limits,
                         const std::atomic<bool>* cancel) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        HttpResult r;
        r.error = "cannot create " + file.string();
        return r;
    }
    BodySink sink(nullptr, f, limits.maxBytes);
    HttpResult r = Run(url, sink, limits, cancel);
    if (std::fclose(f) != 0 && r.ok) {
        r.ok = false;
        r.error = "cannot write " + file.string();
    }
    return r;
}

} // namespace Engine::detail
