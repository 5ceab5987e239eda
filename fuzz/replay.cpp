// Replay files (zarn --replay FILE): a tape either parses or is refused with its line; one that
// parses writes a text that reads back to the same text.
#include "engine/platform/InputTape.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto tape = Engine::InputTape::Parse(text, &error);
    if (!tape) {
        if (error.empty()) {
            std::abort(); // a refusal names its line
        }
        return 0;
    }
    const std::string written = tape->ToText();
    const auto back = Engine::InputTape::Parse(written, &error);
    if (!back || back->ToText() != written) {
        std::abort();
    }
    return 0;
}
