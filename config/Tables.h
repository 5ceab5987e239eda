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
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cfg {

// Returns the JSON text of the asset with that name (e.g. "item_tbitem"); throws ConfigError when it
// cannot be had.
using Loader = std::function<std::string(std::string_view assetName)>;

class Tables {
public:
    // Asset names in build order.
    static constexpr std::array<std::string_view, 21> kBuildOrder = {
        accountlevelup::AccountLevelUp::kAssetName,
        attribute::Attribute::kAssetName,
        card::Card::kAssetName,
        cardBaseAttr::CardBaseAttr::kAssetName,
        cardLevelUp::CardLevelUp::kAssetName,
        chapterInfo::ChapterInfo::kAssetName,
        config::CfgConfig::kAssetName,
        equip::Equip::kAssetName,
        item::Item::kAssetName,
        langue::Language::kAssetName,
        layreward::LayReward::kAssetName,
        mainstage::MainStage::kAssetName,
        monsterwave::MonsterWave::kAssetName,
        reward::Reward::kAssetName,
        reward::RewardBox::kAssetName,
        reward::RewardOptional::kAssetName,
        reward::RewardRandBox::kAssetName,
        skill::Skill::kAssetName,
        skilleffect::SkillEffect::kAssetName,
        summon::Summon::kAssetName,
        summonRate::SummonRate::kAssetName};

    explicit Tables(const Loader& loader);
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    const accountlevelup::TbAccountLevelUp& TbAccountLevelUp() const { return tbAccountLevelUp_; }
    const attribute::TbAttribute& TbAttribute() const { return tbAttribute_; }
    const card::TbCard& TbCard() const { return tbCard_; }
    const cardBaseAttr::TbCardBaseAttr& TbCardBaseAttr() const { return tbCardBaseAttr_; }
    const cardLevelUp::TbCardLevelUp& TbCardLevelUp() const { return tbCardLevelUp_; }
    const chapterInfo::TbChapterInfo& TbChapterInfo() const { return tbChapterInfo_; }
    const config::TbConfig& TbConfig() const { return tbCfgConfig_; }
    const equip::TbEquip& TbEquip() const { return tbEquip_; }
    const item::TbItem& TbItem() const { return tbItem_; }
    const langue::TbLanguage& TbLanguage() const { return tbLanguage_; }
    const layreward::TbLayReward& TbLayReward() const { return tbLayReward_; }
    const mainstage::TbMainStage& TbMainStage() const { return tbMainStage_; }
    const monsterwave::TbMonsterWave& TbMonsterWave() const { return tbMonsterWave_; }
    const reward::TbReward& TbReward() const { return tbReward_; }
    const reward::TbRewardBox& TbRewardBox() const { return tbRewardBox_; }
    const reward::TbRewardOptional& TbRewardOptional() const { return tbRewardOptional_; }
    const reward::TbRewardRandBox& TbRewardRandBox() const { return tbRewardRandBox_; }
    const skill::TbSkill& TbSkill() const { return tbSkill_; }
    const skilleffect::TbSkillEffect& TbSkillEffect() const { return tbSkillEffect_; }
    const summon::TbSummon& TbSummon() const { return tbSummon_; }
    const summonRate::TbSummonRate& TbSummonRate() const { return tbSummonRate_; }

    // Forwards to every table in build order.
    void TranslateText(const TextTranslator& translator);

private:
    Tables(const Loader& loader, simdjson::dom::parser&& parser);

    accountlevelup::TbAccountLevelUp tbAccountLevelUp_;
    attribute::TbAttribute tbAttribute_;
    card::TbCard tbCard_;
    cardBaseAttr::TbCardBaseAttr tbCardBaseAttr_;
    cardLevelUp::TbCardLevelUp tbCardLevelUp_;
    chapterInfo::TbChapterInfo tbChapterInfo_;
    config::TbConfig tbCfgConfig_;
    equip::TbEquip tbEquip_;
    item::TbItem tbItem_;
    langue::TbLanguage tbLanguage_;
    layreward::TbLayReward tbLayReward_;
    mainstage::TbMainStage tbMainStage_;
    monsterwave::TbMonsterWave tbMonsterWave_;
    reward::TbReward tbReward_;
    reward::TbRewardBox tbRewardBox_;
    reward::TbRewardOptional tbRewardOptional_;
    reward::TbRewardRandBox tbRewardRandBox_;
    skill::TbSkill tbSkill_;
    skilleffect::TbSkillEffect tbSkillEffect_;
    summon::TbSummon tbSummon_;
    summonRate::TbSummonRate tbSummonRate_;
};

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Reads "<dir>/<asset name>.json".
Loader FolderLoader(std::filesystem::path dir);

// The tables of a content package: "<package>/AssetRaw/Configs/<asset name>.json".
Loader PackageLoader(const std::filesystem::path& packageDir);

} // namespace cfg
