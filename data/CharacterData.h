// Heroes as such: attribute tables, skill-event data, battle scene objects. The rosters, spawn
// points and attribute lookups arrive with the hero-card issue.
#pragma once

#include "api/ICharacterData.h"

namespace Zarn::Data {

class CharacterData final : public ICharacterData {
public:
    RowList<cfg::cardBaseAttr::CardBaseAttr> CharBaseAttrCfg() const override { return charBaseAttrCfg_; }
    void SetCharBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) override {
        charBaseAttrCfg_ = rows;
    }
    RowList<cfg::attribute::Attribute> AttributeCfg() const override { return attributeCfg_; }
    void SetAttributeCfg(RowList<cfg::attribute::Attribute> rows) override { attributeCfg_ = rows; }
    const std::optional<SkillDataMap>& AllSkillCfg() const override { return allSkillCfg_; }
    void SetAllSkillCfg(std::optional<SkillDataMap> map) override { allSkillCfg_ = std::move(map); }
    const SkillData* GetCharSkillData(std::string_view charName) const override;
    std::vector<Engine::Transform*>& DollTrans() override { return dollTrans_; }

protected:
    // Makes the empty doll list.
    void OnInit() override;

private:
    RowList<cfg::cardBaseAttr::CardBaseAttr> charBaseAttrCfg_;
    RowList<cfg::attribute::Attribute> attributeCfg_;
    std::optional<SkillDataMap> allSkillCfg_;
    std::vector<Engine::Transform*> dollTrans_;
};

} // namespace Zarn::Data
