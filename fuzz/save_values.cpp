// The stored values of the save file, which a player (or a damaged disk) may have changed: the
// first byte picks the type, the rest is the value's text. Whatever one of the readers accepts
// must be written back and read again to the same text.
#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

template <class T> void RoundTrip(std::string_view text) {
    using Codec = Zarn::Data::SaveCodec<T>;
    T value{};
    std::string why;
    if (!Codec::Read(text, value, why)) {
        return;
    }
    const std::string written = Codec::Write(value);
    T again{};
    if (!Codec::Read(written, again, why) || Codec::Write(again) != written) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8) {
    case 0:
        RoundTrip<bool>(text);
        break;
    case 1:
        RoundTrip<int>(text);
        break;
    case 2:
        RoundTrip<std::string>(text);
        break;
    case 3:
        RoundTrip<std::vector<int>>(text);
        break;
    case 4:
        RoundTrip<Zarn::Data::ItemList>(text);
        break;
    case 5:
        RoundTrip<Zarn::Data::CardList>(text);
        break;
    case 6:
        RoundTrip<Zarn::Data::EquipList>(text);
        break;
    default:
        RoundTrip<Zarn::Data::LayRewardData>(text);
        break;
    }
    return 0;
}
