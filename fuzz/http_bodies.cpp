// The content server's answers as the downloader takes them: the body arrives in pieces through
// the bounded sink, then the version text or the manifest is checked. Input: one byte picking the
// answer (version, manifest, file), one byte of piece size, then the body.
#include "engine/assets/HttpClient.h"
#include "engine/assets/PackageCore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int kind = data[0] % 3;
    const size_t piece = 1 + data[1] % 64;
    const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
    // A bound from the body's own length: below, at and above it.
    const uint64_t bound = kind == 0   ? Engine::kMaxVersionBytes
                           : kind == 1 ? Engine::kMaxManifestBytes
                                       : body.size() / 2 + piece;
    std::string received;
    Engine::detail::BodySink sink(&received, nullptr, bound);
    bool cut = false;
    for (size_t at = 0; at < body.size() && !cut; at += piece) {
        const size_t n = std::min(piece, body.size() - at);
        cut = !sink.Write(body.data() + at, n);
    }
    if (received.size() > bound || sink.received() != received.size() || cut != sink.tooLarge()) {
        __builtin_trap(); // the bound holds and is reported
    }
    if (cut) {
        return 0;
    }
    std::string error;
    if (kind == 0) {
        const std::string version = Engine::detail::VersionFromBody(received, "DefaultPackage", &error);
        if (version.empty() == error.empty() ||
            version.find_first_of(std::string_view("/\\\n\0", 4)) != std::string::npos) {
            __builtin_trap(); // a version or a reason, and a version is one path segment
        }
    } else if (kind == 1) {
        const auto m = Engine::detail::ManifestFromBody(received, "DefaultPackage", "v1", &error);
        if (m.has_value() == !error.empty() ||
            (m && (m->packageName != "DefaultPackage" || m->version != "v1"))) {
            __builtin_trap(); // only the manifest asked for is taken
        }
    }
    return 0;
}
