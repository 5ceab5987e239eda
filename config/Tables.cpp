#include "config/Tables.h"

#include <fstream>
#include <optional>

namespace cfg {

namespace {

// Loads and parses one asset and builds its table; the element is valid until the parser's next use,
// and the table copies everything it needs out of it.
template <class Tb> Tb Build(const Loader& loader, simdjson::dom::parser& parser) {
    const std::string_view asset = Tb::RowType::kAssetName;
    const std::string text = loader(asset);
    simdjson::dom::element root;
    if (auto error = parser.parse(text).get(root)) {
        throw ConfigError(std::string(asset) + ": not valid JSON: " + simdjson::error_message(error));
    }
    return Tb(root);
}

} // namespace

Tables::Tables(const Loader& loader) : Tables(loader, simdjson::dom::parser{}) {}

// Members are built in declaration order, which is the build order.
Tables::Tables(const Loader& loader, simdjson::dom::parser&& parser)
    : tbAccountLevelUp_(Build<accountlevelup::TbAccountLevelUp>(loader, parser)),
      tbAttribute_(Build<attribute::TbAttribute>(loader, parser)),
      tbCard_(Build<card::TbCard>(loader, parser)),
      tbCardBaseAttr_(Build<cardBaseAttr::TbCardBaseAttr>(loader, parser)),
      tbCardLevelUp_(Build<cardLevelUp::TbCardLevelUp>(loader, parser)),
      tbChapterInfo_(Build<chapterInfo::TbChapterInfo>(loader, parser)),
      tbCfgConfig_(Build<config::TbConfig>(loader, parser)), tbEquip_(Build<equip::TbEquip>(loader, parser)),
      tbItem_(Build<item::TbItem>(loader, parser)), tbLanguage_(Build<langue::TbLanguage>(loader, parser)),
      tbLayReward_(Build<layreward::TbLayReward>(loader, parser)),
      tbMainStage_(Build<mainstage::TbMainStage>(loader, parser)),
      tbMonsterWave_(Build<monsterwave::TbMonsterWave>(loader, parser)),
      tbReward_(Build<reward::TbReward>(loader, parser)),
      tbRewardBox_(Build<reward::TbRewardBox>(loader, parser)),
      tbRewardOptional_(Build<reward::TbRewardOptional>(loader, parser)),
      tbRewardRandBox_(Build<reward::TbRewardRandBox>(loader, parser)),
      tbSkill_(Build<skill::TbSkill>(loader, parser)),
      tbSkillEffect_(Build<skilleffect::TbSkillEffect>(loader, parser)),
      tbSummon_(Build<summon::TbSummon>(loader, parser)),
      tbSummonRate_(Build<summonRate::TbSummonRate>(loader, parser)) {
    tbAccountLevelUp_.Resolve(*this);
    tbAttribute_.Resolve(*this);
    tbCard_.Resolve(*this);
    tbCardBaseAttr_.Resolve(*this);
    tbCardLevelUp_.Resolve(*this);
    tbChapterInfo_.Resolve(*this);
    tbCfgConfig_.Resolve(*this);
    tbEquip_.Resolve(*this);
    tbItem_.Resolve(*this);
    tbLanguage_.Resolve(*this);
    tbLayReward_.Resolve(*this);
    tbMainStage_.Resolve(*this);
    tbMonsterWave_.Resolve(*this);
    tbReward_.Resolve(*this);
    tbRewardBox_.Resolve(*this);
    tbRewardOptional_.Resolve(*this);
    tbRewardRandBox_.Resolve(*this);
    tbSkill_.Resolve(*this);
    tbSkillEffect_.Resolve(*this);
    tbSummon_.Resolve(*this);
    tbSummonRate_.Resolve(*this);
}

void Tables::TranslateText(const TextTranslator& translator) {
    tbAccountLevelUp_.TranslateText(translator);
    tbAttribute_.TranslateText(translator);
    tbCard_.TranslateText(translator);
    tbCardBaseAttr_.TranslateText(translator);
    tbCardLevelUp_.TranslateText(translator);
    tbChapterInfo_.TranslateText(translator);
    tbCfgConfig_.TranslateText(translator);
    tbEquip_.TranslateText(translator);
    tbItem_.TranslateText(translator);
    tbLanguage_.TranslateText(translator);
    tbLayReward_.TranslateText(translator);
    tbMainStage_.TranslateText(translator);
    tbMonsterWave_.TranslateText(translator);
    tbReward_.TranslateText(translator);
    tbRewardBox_.TranslateText(translator);
    tbRewardOptional_.TranslateText(translator);
    tbRewardRandBox_.TranslateText(translator);
    tbSkill_.TranslateText(translator);
    tbSkillEffect_.TranslateText(translator);
    tbSummon_.TranslateText(translator);
    tbSummonRate_.TranslateText(translator);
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
    std::string text(static_cast<std::size_t>(size), '\0');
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
