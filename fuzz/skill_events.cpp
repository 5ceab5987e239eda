// The skill-event document reader. A document it accepts must be written back (the editor's writer)
// and read again as the same map, and written again as the same bytes; anything else must be a
// ConfigError.
#include "api/SkillData.h"
#include "config/SkillEvents.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zarn::Data::SkillDataMap map;
    try {
        map = cfg::ParseSkillEvents(text);
    } catch (const cfg::ConfigError&) {
        return 0;
    }
    const nlohmann::json written = map;
    if (cfg::ParseSkillEvents(written.dump()) != map) {
        __builtin_trap();
    }
    std::string rewritten;
    try {
        rewritten = cfg::WriteSkillEvents(map);
    } catch (const cfg::ConfigError&) {
        return 0; // a NaN or an infinity cannot be read from JSON, but stay safe
    }
    const Zarn::Data::SkillDataMap again = cfg::ParseSkillEvents(rewritten);
    if (again != map || cfg::WriteSkillEvents(again) != rewritten) {
        __builtin_trap();
    }
    return 0;
}
