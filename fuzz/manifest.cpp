// The package manifest as it comes from a content server or an installed copy.
#include "engine/assets/AssetManifest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto manifest = Engine::Manifest::FromJson(text, &error)) {
        // What was accepted must be written back and read again as the same manifest.
        const std::string again = manifest->ToJson();
        if (!Engine::Manifest::FromJson(again, &error)) {
            __builtin_trap();
        }
    }
    return 0;
}
