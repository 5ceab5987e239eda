// What the game knows about heroes as such: attribute tables, per-hero skill-event data and the
// scene objects of the running battle.
#pragma once

#include "api/RowList.h"
#include "api/SkillData.h"
#include "framework/Roles.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Zarn::Data {

class ICharacterData : public Framework::IModel {
public:
    virtual RowList<cfg::cardBaseAttr::CardBaseAttr> CharBaseAttrCfg() const = 0;
    virtual void SetCharBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) = 0;
    virtual RowList<cfg::attribute::Attribute> AttributeCfg() const = 0;
    virtual void SetAttributeCfg(RowList<cfg::attribute::Attribute> rows) = 0;
    // Unset until the skill-event document has loaded (and for good if it is missing or broken).
    virtual const std::optional<SkillDataMap>& AllSkillCfg() const = 0;
    virtual void SetAllSkillCfg(std::optional<SkillDataMap> map) = 0;
    // The hero's entry, or nullptr after logging "SkillData not exist charName:" + name.
    virtual const SkillData* GetCharSkillData(std::string_view charName) const = 0;
    // Dolls in the claw machine; made empty by OnInit.
    virtual std::vector<Engine::Transform*>& DollTrans() = 0;
};

} // namespace Zarn::Data
