#include "engine/assets/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

namespace Engine::detail {
namespace {

// libcurl is opened at the first transfer, not linked: a game that never asks a content server
// does not load it, nor the many libraries it brings, at start-up.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    std::string error; // why the library cannot be used; empty when it can
};

template <class Fn> bool Symbol(void* lib, const char* name, Fn& fn) {
    void* sym = dlsym(lib, name);
    if (sym == nullptr) {
        return false;
    }
    static_assert(sizeof fn == sizeof sym);
    std::memcpy(&fn, &sym, sizeof fn);
    return true;
}

// Opened once for the process (and never closed: transfers may run on worker threads).
const Curl& Library() {
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = nullptr;
        std::string tried;
        for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
            lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (lib != nullptr) {
                break;
            }
            const char* why = dlerror();
            tried += std::string(tried.empty() ? "" : "; ") + (why != nullptr ? why : name);
        }
        if (lib == nullptr) {
            curl.error =
                "the content server needs libcurl, which cannot be loaded (install libcurl4): " + tried;
            return;
        }
        if (!Symbol(lib, "curl_global_init", curl.globalInit) ||
            !Symbol(lib, "curl_easy_init", curl.easyInit) ||
            !Symbol(lib, "curl_easy_cleanup", curl.easyCleanup) ||
            !Symbol(lib, "curl_easy_setopt", curl.easySetopt) ||
            !Symbol(lib, "curl_easy_perform", curl.easyPerform) ||
            !Symbol(lib, "curl_easy_getinfo", curl.easyGetinfo) ||
            !Symbol(lib, "curl_easy_strerror", curl.easyStrerror)) {
            curl.error = "the content server needs libcurl; the one installed lacks a function the game uses";
            return;
        }
        if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            curl.error = "libcurl could not be initialised";
        }
    });
    return curl;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    return static_cast<BodySink*>(user)->Write(data, n) ? n : 0; // 0 ends the transfer
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return (cancel != nullptr && cancel->load()) ? 1 : 0;
}

long Millis(double seconds) {
    // Rounded rather than truncated, so a product just below a whole number does not lose a
    // millisecond; 2.5 becomes 2500.
    return static_cast<long>(std::lround(seconds * 1000.0));
}

HttpResult Run(const std::string& url, BodySink& sink, const HttpLimits& limits,
               const std::atomic<bool>* cancel) {
    HttpResult r;
    const Curl& lib = Library();
    if (!lib.error.empty()) {
        r.error = lib.error;
        return r;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib.easyInit(), lib.easyCleanup);
    if (!curl) {
        r.error = "cannot create a transfer";
        return r;
    }
    CURL* c = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {};
    lib.easySetopt(c, CURLOPT_URL, url.c_str());
    lib.easySetopt(c, CURLOPT_ERRORBUFFER, errbuf);
    lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http");
    lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easySetopt(c, CURLOPT_PROXY, "");    // ignore proxy variables of the environment
    lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for time-outs
    lib.easySetopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    lib.easySetopt(c, CURLOPT_WRITEDATA, &sink);
    lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    lib.easySetopt(c, CURLOPT_XFERINFODATA, cancel);
    if (limits.maxBytes > 0) {
        // An answer that announces more is refused before its body arrives (0 would mean no limit
        // to curl; the write callback holds that case).
        const uint64_t most = std::min<uint64_t>(limits.maxBytes, std::numeric_limits<curl_off_t>::max());
        lib.easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(most));
    }
    if (limits.connectSeconds > 0) {
        lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectSeconds));
    }
    if (limits.totalSeconds > 0) {
        lib.easySetopt(c, CURLOPT_TIMEOUT_MS, Millis(limits.totalSeconds));
    }
    if (limits.stalledSeconds > 0) {
        lib.easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        lib.easySetopt(c, CURLOPT_LOW_SPEED_TIME,
                       std::max(1L, static_cast<long>(std::ceil(limits.stalledSeconds))));
    }
    const CURLcode code = lib.easyPerform(c);
    lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (code != CURLE_OK) {
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (sink.tooLarge() || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes; cut off";
        } else if (sink.writeFailed()) {
            r.error = "cannot write the downloaded data";
        } else {
            r.error = errbuf[0] != '\0' ? std::string(errbuf) : std::string(lib.easyStrerror(code));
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
