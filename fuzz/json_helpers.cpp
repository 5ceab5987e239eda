// The JSON helpers of UtiJson reading text into the game's kinds of values: the skill-event
// document, plain containers and a record with one field of each number type. Whatever is
// accepted must be written back and read again as the same value.
#include "api/SkillData.h"
#include "engine/Log.h"
#include "util/UtiJson.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Numbers {
    int i = 0;
    unsigned u = 0;
    int64_t l = 0;
    uint64_t ul = 0;
    float f = 0.f;
    double d = 0.0;
    bool operator==(const Numbers&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Numbers, i, u, l, ul, f, d)

template <class T> void Check(std::string_view text) {
    const auto value = Zarn::Uti::UtiJson::ParseJson<T>(text);
    if (!value) {
        return;
    }
    const nlohmann::json written = *value;
    const auto again = Zarn::Uti::UtiJson::ParseJson<T>(written.dump());
    if (!again || !(*again == *value)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<Zarn::Data::SkillDataMap>(text);
    Check<Numbers>(text);
    Check<std::vector<int>>(text);
    Check<std::map<std::string, std::vector<float>>>(text);
    Check<std::map<std::string, unsigned>>(text);
    return 0;
}
