// The root of the configuration: builds the 21 tables in a fixed order, each from the JSON text that
// the loader returns for its asset name, and then resolves the references between them (only after
// all 21 exist, so a reference resolves whatever the order of the files). Any malformed table,
// duplicate key or unreadable asset throws a ConfigError out of the constructor; no Tables exists then.
//
// Rows and their _Ref pointers live as long as the Tables: an owner that keeps row pointers keeps the
// Tables alive with them.
#pragma once

#include "config/ConfigError.h"
#include "config/Rows.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cfg {

// A copy of `text` with the spare capacity (SIMDJSON_PADDING) that lets the parser read it in place:
// what a loader should hand to Tables.
std::string PaddedCopy(std::string_view text);

// Returns the JSON text of the asset with that name (e.g. "item_tbitem"); throws ConfigError when it
// cannot be had. Text with SIMDJSON_PADDING spare capacity (PaddedCopy) is parsed without a copy.
using Loader = std::function<std::string(std::string_view assetName)>;

class Tables {
public:
    // Asset names in build order.
    static constexpr std::array<std::string_view, 21> kBuildOrder = kTableAssetNames;

    explicit Tables(const Loader& loader);
    // With a parser of the caller's, so repeated builds (tools, benchmarks) reuse its buffers.
    Tables(const Loader& loader, JsonParser& parser);
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Rows of all tables together.
    std::size_t TotalRows() const { return totalRows_; }

    // TbAccountLevelUp(), TbAttribute(), ... TbSummonRate(): one getter per table, named by its class.
    // clang-format off
#define ZARN_CFG_GETTER(ns, Row, Tb) const ns::Tb& Tb() const { return Tb##_; }
    ZARN_CFG_TABLES(ZARN_CFG_GETTER)
#undef ZARN_CFG_GETTER
    // clang-format on

    // Forwards to every table in build order.
    void TranslateText(const TextTranslator& translator);

private:
    Tables(const Loader& loader, JsonParser&& parser) : Tables(loader, parser) {}
    std::size_t CountRows() const;

    // Declared in build order, which is the order the constructor builds them in.
#define ZARN_CFG_MEMBER(ns, Row, Tb) ns::Tb Tb##_;
    ZARN_CFG_TABLES(ZARN_CFG_MEMBER)
#undef ZARN_CFG_MEMBER
    std::size_t totalRows_; // initialised after the tables
};

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Reads "<dir>/<asset name>.json".
Loader FolderLoader(std::filesystem::path dir);

// The tables of a package laid out as the shipped one: "<package>/AssetRaw/Configs/<asset name>.json".
// A shortcut for tests and benchmarks; the game and the validator find tables by asset name through
// the package's manifest (the resource system; cfg::ContentPackage).
Loader PackageLoader(const std::filesystem::path& packageDir);

} // namespace cfg
