// Scripts of input and checks (zarn --script FILE): a script either parses, with commands in line
// order, or is refused with the line at fault.
#include "engine/platform/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = Engine::ParseScript(text, &error);
    if (commands) {
        int line = 0;
        for (const Engine::ScriptCommand& c : *commands) {
            if (c.line <= line) {
                __builtin_trap(); // lines go forward
            }
            line = c.line;
        }
    } else if (error.empty() || error[0] < '1' || error[0] > '9') {
        __builtin_trap(); // a refusal names its line
    }
    return 0;
}
