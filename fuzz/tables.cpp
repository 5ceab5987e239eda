// The table loader: the same text read as each of the 21 tables. What any table accepts must build a
// whole Tables (index, references) and print its rows; anything else must be a ConfigError.
#include "config/Tables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

template <class Tb> void Build(const std::string& text) {
    bool built = false;
    std::size_t rows = 0;
    try {
        const Tb table{std::string_view(text)};
        for (const auto& row : table.DataList()) {
            (void)row.ToString();
            if (table.GetOrDefault(row.TableKey()) == nullptr) {
                __builtin_trap(); // every row is found by its key
            }
        }
        rows = table.DataList().size();
        built = true;
    } catch (const cfg::ConfigError&) {
    }
    if (!built) {
        return;
    }
    // The same rows among empty tables (an exception here escapes: the two builds disagreed):
    // resolution finds nothing and fails nowhere.
    const cfg::Tables tables([&](std::string_view name) {
        return name == Tb::RowType::kAssetName ? cfg::PaddedCopy(text) : std::string("[]");
    });
    if (tables.TotalRows() != rows) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
#define ZARN_FUZZ_TABLE(ns, Row, Tb) Build<cfg::ns::Tb>(text);
    ZARN_CFG_TABLES(ZARN_FUZZ_TABLE)
#undef ZARN_FUZZ_TABLE
    return 0;
}
