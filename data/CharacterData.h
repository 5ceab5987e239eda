// Heroes as such: the attribute and base-attribute tables, skill-event data, and the rosters and
// scene objects of the running battle.
#pragma once

#include "api/ICharacterData.h"

namespace Zarn::Data {

// Setters replace a whole table or list at once. The getters for battle lists return a reference
// to the stored vector, so a caller that adds or removes entries changes the battle state in place
// without calling a setter. Scene objects are held as raw pointers, and replacing a list only
// drops the pointers.
class CharacterData final : public ICharacterData {
public:
    RowList<cfg::cardBaseAttr::CardBaseAttr> CharBaseAttrCfg() const override { return charBaseAttrCfg_; }
    void SetCharBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) override {
        charBaseAttrCfg_ = rows;
    }
    const cfg::cardBaseAttr::CardBaseAttr* GetCharBaseAttr(int quality, int level) const override;
    RowList<cfg::attribute::Attribute> AttributeCfg() const override { return attributeCfg_; }
    void SetAttributeCfg(RowList<cfg::attribute::Attribute> rows) override { attributeCfg_ = rows; }
    float GetAttrVal(const std::map<int, int>& attr, int id) const override;
    // The optional lets a caller tell a dictionary that was not set from one that is set but
    // empty, so test it before reading.
    const std::optional<std::map<int, int>>& CharAttrSampleDict() const override {
        return charAttrSampleDict_;
    }
    void SetCharAttrSampleDict(std::optional<std::map<int, int>> dict) override {
        charAttrSampleDict_ = std::move(dict);
    }
    // Unlike the other attribute lookups this one is not const, so it cannot be called through a
    // const reference.
    std::map<int, int> GetAttrDict() override;
    // Forwards to GetAttrVal, so a change to how that treats an id changes this result too.
    float GetCharAttrVal(const std::map<int, int>& charAttrDict, int key) const override {
        return GetAttrVal(charAttrDict, key);
    }
    std::string GetCharAttrName(int id) const override;
    // Starts without a value; test the optional before searching the map.
    const std::optional<SkillDataMap>& AllSkillCfg() const override { return allSkillCfg_; }
    void SetAllSkillCfg(std::optional<SkillDataMap> map) override { allSkillCfg_ = std::move(map); }
    const SkillData* GetCharSkillData(std::string_view charName) const override;

    int HeroPoint() const override { return heroPoint_; }
    void SetHeroPoint(int points) override { heroPoint_ = points; }
    // The reference stays bound to the member, but SetCompanionPoints invalidates iterators and
    // element references taken from it.
    std::vector<Engine::Transform*>& CompanionPoints() override { return companionPoints_; }
    void SetCompanionPoints(std::vector<Engine::Transform*> points) override {
        companionPoints_ = std::move(points);
    }
    std::vector<Engine::Transform*>& EnemyPoints() override { return enemyPoints_; }
    void SetEnemyPoints(std::vector<Engine::Transform*> points) override { enemyPoints_ = std::move(points); }
    // Callers share these card entries with the store, so an edit to the list or to a card it
    // points to is seen by other readers.
    CardList& EnemyDataLst() override { return enemyDataLst_; }
    void SetEnemyDataLst(CardList enemies) override { enemyDataLst_ = std::move(enemies); }
    std::vector<std::string>& UsedDollUiNamLst() override { return usedDollUiNamLst_; }
    void SetUsedDollUiNamLst(std::vector<std::string> names) override {
        usedDollUiNamLst_ = std::move(names);
    }
    std::vector<Engine::Transform*>& CompanionTrans() override { return companionTrans_; }
    void SetCompanionTrans(std::vector<Engine::Transform*> objects) override {
        companionTrans_ = std::move(objects);
    }
    std::vector<Engine::Transform*>& EnemyTrans() override { return enemyTrans_; }
    void SetEnemyTrans(std::vector<Engine::Transform*> objects) override { enemyTrans_ = std::move(objects); }
    std::vector<Engine::Transform*>& DollTrans() override { return dollTrans_; }
    void SetDollTrans(std::vector<Engine::Transform*> objects) override { dollTrans_ = std::move(objects); }

protected:
    // Makes the empty doll list.
    void OnInit() override;

private:
    RowList<cfg::cardBaseAttr::CardBaseAttr> charBaseAttrCfg_;
    RowList<cfg::attribute::Attribute> attributeCfg_;
    std::optional<std::map<int, int>> charAttrSampleDict_;
    std::optional<SkillDataMap> allSkillCfg_;
    int heroPoint_ = 0;
    // These vectors free nothing when they are cleared or destroyed. An entry must be removed or
    // replaced before its scene object goes away, or the pointer dangles.
    std::vector<Engine::Transform*> companionPoints_;
    std::vector<Engine::Transform*> enemyPoints_;
    CardList enemyDataLst_;
    std::vector<std::string> usedDollUiNamLst_;
    std::vector<Engine::Transform*> companionTrans_;
    std::vector<Engine::Transform*> enemyTrans_;
    std::vector<Engine::Transform*> dollTrans_;
};

} // namespace Zarn::Data
