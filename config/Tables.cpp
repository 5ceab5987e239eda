#include "config/Tables.h"

#include "config/RowReader.h"

#include <simdjson.h>

#include <fstream>
#include <optional>

namespace cfg {

namespace {

// Loads and parses one asset and builds its table; the element is valid until the parser's next use,
// and the table copies everything it needs out of it.
template <class Tb> Tb Build(const Loader& loader, JsonParser& parser) {
    const std::string_view asset = Tb::RowType::kAssetName;
    const std::string text = loader(asset);
    return Tb(parser.Parse(text, asset));
}

} // namespace

Tables::Tables(const Loader& loader) : Tables(loader, JsonParser{}) {}

// Members are built in declaration order, which is the build order; references are resolved only once
// every table exists.
Tables::Tables(const Loader& loader, JsonParser& parser)
    :
#define ZARN_CFG_BUILD(ns, Row, Tb) Tb##_(Build<ns::Tb>(loader, parser)),
      ZARN_CFG_TABLES(ZARN_CFG_BUILD)
#undef ZARN_CFG_BUILD
          totalRows_(CountRows()) {
#define ZARN_CFG_RESOLVE(ns, Row, Tb) Tb##_.Resolve(*this);
    ZARN_CFG_TABLES(ZARN_CFG_RESOLVE)
#undef ZARN_CFG_RESOLVE
}

std::size_t Tables::CountRows() const {
    std::size_t rows = 0;
#define ZARN_CFG_COUNT(ns, Row, Tb) rows += Tb##_.DataList().size();
    ZARN_CFG_TABLES(ZARN_CFG_COUNT)
#undef ZARN_CFG_COUNT
    return rows;
}

void Tables::TranslateText(const TextTranslator& translator) {
#define ZARN_CFG_TRANSLATE(ns, Row, Tb) Tb##_.TranslateText(translator);
    ZARN_CFG_TABLES(ZARN_CFG_TRANSLATE)
#undef ZARN_CFG_TRANSLATE
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    // Spare capacity lets the JSON parser read the text in place.
    std::string text;
    text.reserve(static_cast<std::size_t>(size) + simdjson::SIMDJSON_PADDING);
    text.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(text.data(), size)) {
        return std::nullopt;
    }
    return text;
}

Loader FolderLoader(std::filesystem::path dir) {
    return [dir = std::move(dir)](std::string_view assetName) {
        const std::filesystem::path path = dir / (std::string(assetName) + ".json");
        std::optional<std::string> text = ReadTextFile(path);
        if (!text) {
            throw ConfigError(std::string(assetName) + ": cannot read " + path.string());
        }
        return std::move(*text);
    };
}

Loader PackageLoader(const std::filesystem::path& packageDir) {
    return FolderLoader(packageDir / "AssetRaw" / "Configs");
}

} // namespace cfg
