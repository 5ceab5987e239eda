// What the game knows about heroes as such: the attribute and base-attribute tables, per-hero
// skill-event data, and the rosters and scene objects of the running battle.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "api/SkillData.h"
#include "framework/Roles.h"

#include <map>
#include <optional>
#include <string>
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
    // The first base row of that quality and level; nullptr after the game-log line
    // "Error quality:{0}, level:{1}".
    virtual const cfg::cardBaseAttr::CardBaseAttr* GetCharBaseAttr(int quality, int level) const = 0;
    virtual RowList<cfg::attribute::Attribute> AttributeCfg() const = 0;
    virtual void SetAttributeCfg(RowList<cfg::attribute::Attribute> rows) = 0;
    // attr[id] as a float when the attribute's type is 1 (or no row has the id), else x 0.0001
    // (single precision). An id the dictionary lacks reads 0 after a warning.
    virtual float GetAttrVal(const std::map<int, int>& attr, int id) const = 0;
    // Every attribute id -> 0, built on first use; unset before.
    virtual const std::optional<std::map<int, int>>& CharAttrSampleDict() const = 0;
    virtual void SetCharAttrSampleDict(std::optional<std::map<int, int>> dict) = 0;
    // A new copy of the sample dictionary (built from the attribute table on first use).
    virtual std::map<int, int> GetAttrDict() = 0;
    // As GetAttrVal.
    virtual float GetCharAttrVal(const std::map<int, int>& charAttrDict, int key) const = 0;
    // The name of the first attribute row with that id in the player's language (the row's own name
    // where the language table has none); "" when no row has the id.
    virtual std::string GetCharAttrName(int id) const = 0;
    // Unset until the skill-event document has loaded (and for good if it is missing or broken).
    virtual const std::optional<SkillDataMap>& AllSkillCfg() const = 0;
    virtual void SetAllSkillCfg(std::optional<SkillDataMap> map) = 0;
    // The hero's entry, or nullptr after logging "SkillData not exist charName:" + name.
    virtual const SkillData* GetCharSkillData(std::string_view charName) const = 0;

    // The running stage battle (filled by the battle).
    virtual int HeroPoint() const = 0;
    virtual void SetHeroPoint(int points) = 0;
    // Spawn points of the battle room (not owned).
    virtual std::vector<Engine::Transform*>& CompanionPoints() = 0;
    virtual void SetCompanionPoints(std::vector<Engine::Transform*> points) = 0;
    virtual std::vector<Engine::Transform*>& EnemyPoints() = 0;
    virtual void SetEnemyPoints(std::vector<Engine::Transform*> points) = 0;
    // Enemies of the first wave (an entry may be empty: an empty slot).
    virtual CardList& EnemyDataLst() = 0;
    virtual void SetEnemyDataLst(CardList enemies) = 0;
    // Doll names in use in the claw machine.
    virtual std::vector<std::string>& UsedDollUiNamLst() = 0;
    virtual void SetUsedDollUiNamLst(std::vector<std::string> names) = 0;
    // Companions, enemies and dolls on the field (not owned). DollTrans is made empty by OnInit.
    virtual std::vector<Engine::Transform*>& CompanionTrans() = 0;
    virtual void SetCompanionTrans(std::vector<Engine::Transform*> objects) = 0;
    virtual std::vector<Engine::Transform*>& EnemyTrans() = 0;
    virtual void SetEnemyTrans(std::vector<Engine::Transform*> objects) = 0;
    virtual std::vector<Engine::Transform*>& DollTrans() = 0;
    virtual void SetDollTrans(std::vector<Engine::Transform*> objects) = 0;
};

} // namespace Zarn::Data
