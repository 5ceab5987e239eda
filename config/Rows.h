// The row classes of the 21 configuration tables, one namespace per table family. Rows are
// immutable once built: one getter per JSON key (first letter upper-cased), and for every field that
// names a row of another table a companion getter with the suffix _Ref, set by Resolve to that row
// or left null when no row has that key (a missing reference is not an error here; the content
// validator reports it). _Ref pointers point into the Tables that built the rows and are valid while
// that Tables lives.
//
// Index: nested rows (V2Pos, CostInfo); then the tables in build order.
#pragma once

#include "config/RowReader.h"
#include "config/Table.h"

#include <string>
#include <string_view>
#include <vector>

namespace cfg {

namespace item {
class Item;
}
namespace skill {
class Skill;
}
namespace skilleffect {
class SkillEffect;
}
namespace reward {
class Reward;
class RewardBox;
} // namespace reward
namespace monsterwave {
class MonsterWave;
}
namespace layreward {
class LayReward;
}
namespace card {
class Card;
}
namespace summonRate {
class SummonRate;
}

// A point on the chapter map (inside MainStage).
class V2Pos final : public RowBase {
public:
    V2Pos(float x, float y);
    explicit V2Pos(const RowReader& json);
    static V2Pos DeserializeV2Pos(const RowReader& json);

    float X() const { return x_; }
    float Y() const { return y_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    float x_;
    float y_;
};

namespace summon {

// One price of a summon: `num` units of item `id`.
class CostInfo final : public RowBase {
public:
    CostInfo(int id, int num);
    explicit CostInfo(const RowReader& json);
    static CostInfo DeserializeCostInfo(const RowReader& json);

    int Id() const { return id_; }
    int Num() const { return num_; }
    const item::Item* Id_Ref() const { return id_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int num_;
    const item::Item* id_Ref_ = nullptr;
};

} // namespace summon

namespace accountlevelup {

// An account level: `exp` is what rising from this level to the next costs. Read by position (level L is
// element L - 1).
class AccountLevelUp final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "accountlevelup_tbaccountlevelup";
    static constexpr std::string_view kRegistryKey = "accountlevelup.TbAccountLevelUp";

    AccountLevelUp(int id, int exp);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit AccountLevelUp(const RowReader& json);
    static AccountLevelUp DeserializeAccountLevelUp(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Exp() const { return exp_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int exp_;
};

using TbAccountLevelUp = Table<AccountLevelUp>;

} // namespace accountlevelup

namespace attribute {

// An attribute id with its display name; `type` 1 stores plain values, any other type ten-thousandths.
class Attribute final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "attribute_tbattribute";
    static constexpr std::string_view kRegistryKey = "attribute.TbAttribute";

    Attribute(int id, std::string name, std::string nameen, int type);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Attribute(const RowReader& json);
    static Attribute DeserializeAttribute(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Nameen() const { return nameen_; }
    int Type() const { return type_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string nameen_;
    int type_;
};

using TbAttribute = Table<Attribute>;

} // namespace attribute

namespace card {

// A hero or monster card; `atk`, `def`, `hp` are multipliers in ten-thousandths of the base attributes.
class Card final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "card_tbcard";
    static constexpr std::string_view kRegistryKey = "card.TbCard";

    Card(int id, std::string name, std::string nameen, int quality, int factions, int occup, std::string res,
         int atk, int def, int hp, int atkspd, int crit, int critdam, int hit, int evasion, int skill1,
         int skill2, int skill3, int skill4);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Card(const RowReader& json);
    static Card DeserializeCard(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Nameen() const { return nameen_; }
    int Quality() const { return quality_; }
    int Factions() const { return factions_; }
    int Occup() const { return occup_; }
    const std::string& Res() const { return res_; }
    int Atk() const { return atk_; }
    int Def() const { return def_; }
    int Hp() const { return hp_; }
    int Atkspd() const { return atkspd_; }
    int Crit() const { return crit_; }
    int Critdam() const { return critdam_; }
    int Hit() const { return hit_; }
    int Evasion() const { return evasion_; }
    int Skill1() const { return skill1_; }
    int Skill2() const { return skill2_; }
    int Skill3() const { return skill3_; }
    int Skill4() const { return skill4_; }
    const skill::Skill* Skill1_Ref() const { return skill1_Ref_; }
    const skill::Skill* Skill2_Ref() const { return skill2_Ref_; }
    const skill::Skill* Skill3_Ref() const { return skill3_Ref_; }
    const skill::Skill* Skill4_Ref() const { return skill4_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string nameen_;
    int quality_;
    int factions_;
    int occup_;
    std::string res_;
    int atk_;
    int def_;
    int hp_;
    int atkspd_;
    int crit_;
    int critdam_;
    int hit_;
    int evasion_;
    int skill1_;
    int skill2_;
    int skill3_;
    int skill4_;
    const skill::Skill* skill1_Ref_ = nullptr;
    const skill::Skill* skill2_Ref_ = nullptr;
    const skill::Skill* skill3_Ref_ = nullptr;
    const skill::Skill* skill4_Ref_ = nullptr;
};

using TbCard = Table<Card>;

} // namespace card

namespace cardBaseAttr {

// Base attack, defence and hit points of a card of `quality` at stored `level`.
class CardBaseAttr final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "cardbaseattr_tbcardbaseattr";
    static constexpr std::string_view kRegistryKey = "cardBaseAttr.TbCardBaseAttr";

    CardBaseAttr(int id, int quality, int level, int atk, int def, int hp);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit CardBaseAttr(const RowReader& json);
    static CardBaseAttr DeserializeCardBaseAttr(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Quality() const { return quality_; }
    int Level() const { return level_; }
    int Atk() const { return atk_; }
    int Def() const { return def_; }
    int Hp() const { return hp_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int quality_;
    int level_;
    int atk_;
    int def_;
    int hp_;
};

using TbCardBaseAttr = Table<CardBaseAttr>;

} // namespace cardBaseAttr

namespace cardLevelUp {

// The step from stored level L to L + 1 (element L - 1): `card2` > 0 evolution, else `card1` > 0 star-up,
// else `exp` and `gold`.
class CardLevelUp final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "cardlevelup_tbcardlevelup";
    static constexpr std::string_view kRegistryKey = "cardLevelUp.TbCardLevelUp";

    CardLevelUp(int id, int exp, int gold, int card1, int card2);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit CardLevelUp(const RowReader& json);
    static CardLevelUp DeserializeCardLevelUp(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Exp() const { return exp_; }
    int Gold() const { return gold_; }
    int Card1() const { return card1_; }
    int Card2() const { return card2_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int exp_;
    int gold_;
    int card1_;
    int card2_;
};

using TbCardLevelUp = Table<CardLevelUp>;

} // namespace cardLevelUp

namespace chapterInfo {

// A chapter's name, art and reward preview text.
class ChapterInfo final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "chapterinfo_tbchapterinfo";
    static constexpr std::string_view kRegistryKey = "chapterInfo.TbChapterInfo";

    ChapterInfo(int id, std::string name, std::string res, std::string rewardshow);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit ChapterInfo(const RowReader& json);
    static ChapterInfo DeserializeChapterInfo(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Res() const { return res_; }
    const std::string& Rewardshow() const { return rewardshow_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string res_;
    std::string rewardshow_;
};

using TbChapterInfo = Table<ChapterInfo>;

} // namespace chapterInfo

namespace config {

// A named setting; readers convert `config` themselves.
class CfgConfig final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "config_tbconfig";
    static constexpr std::string_view kRegistryKey = "config.TbConfig";

    CfgConfig(int id, std::string name, std::string config);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit CfgConfig(const RowReader& json);
    static CfgConfig DeserializeCfgConfig(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Config() const { return config_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string config_;
};

using TbConfig = Table<CfgConfig>;

} // namespace config

namespace equip {

// An equipment piece for one `position` (1 to 5) and `career` (1 to 5) with up to four attributes.
class Equip final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "equip_tbequip";
    static constexpr std::string_view kRegistryKey = "equip.TbEquip";

    Equip(int id, std::string name, std::string nameen, std::string desc, int quality, int star, int position,
          int career, std::string icon, int attr1, int attrnum1, int attr2, int attrnum2, int attr3,
          int attrnum3, int attr4, int attrnum4, int specialattr, int specialattrnum, std::vector<int> active,
          int split);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Equip(const RowReader& json);
    static Equip DeserializeEquip(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Nameen() const { return nameen_; }
    const std::string& Desc() const { return desc_; }
    int Quality() const { return quality_; }
    int Star() const { return star_; }
    int Position() const { return position_; }
    int Career() const { return career_; }
    const std::string& Icon() const { return icon_; }
    int Attr1() const { return attr1_; }
    int Attrnum1() const { return attrnum1_; }
    int Attr2() const { return attr2_; }
    int Attrnum2() const { return attrnum2_; }
    int Attr3() const { return attr3_; }
    int Attrnum3() const { return attrnum3_; }
    int Attr4() const { return attr4_; }
    int Attrnum4() const { return attrnum4_; }
    int Specialattr() const { return specialattr_; }
    int Specialattrnum() const { return specialattrnum_; }
    const std::vector<int>& Active() const { return active_; }
    int Split() const { return split_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string nameen_;
    std::string desc_;
    int quality_;
    int star_;
    int position_;
    int career_;
    std::string icon_;
    int attr1_;
    int attrnum1_;
    int attr2_;
    int attrnum2_;
    int attr3_;
    int attrnum3_;
    int attr4_;
    int attrnum4_;
    int specialattr_;
    int specialattrnum_;
    std::vector<int> active_;
    int split_;
};

using TbEquip = Table<Equip>;

} // namespace equip

namespace item {

// An item; `type` picks its use (3 fixed box, 4 hero debris, 5 optional box, 6 random bag), `overlay` is the
// stack limit (0 = none).
class Item final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "item_tbitem";
    static constexpr std::string_view kRegistryKey = "item.TbItem";

    Item(int id, std::string name, std::string nameen, std::string desc, std::string descen, int quality,
         int type, std::string icon, int optionid, int overlay);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Item(const RowReader& json);
    static Item DeserializeItem(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Nameen() const { return nameen_; }
    const std::string& Desc() const { return desc_; }
    const std::string& Descen() const { return descen_; }
    int Quality() const { return quality_; }
    int Type() const { return type_; }
    const std::string& Icon() const { return icon_; }
    int Optionid() const { return optionid_; }
    int Overlay() const { return overlay_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string nameen_;
    std::string desc_;
    std::string descen_;
    int quality_;
    int type_;
    std::string icon_;
    int optionid_;
    int overlay_;
};

using TbItem = Table<Item>;

} // namespace item

namespace langue {

// One text key with its Chinese, English and Thai texts.
class Language final : public RowBase {
public:
    using KeyType = std::string;
    static constexpr std::string_view kAssetName = "langue_tblanguage";
    static constexpr std::string_view kRegistryKey = "langue.TbLanguage";

    Language(std::string key, std::string chinese, std::string english, std::string thailand);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Language(const RowReader& json);
    static Language DeserializeLanguage(const RowReader& json);

    const KeyType& TableKey() const { return key_; }
    const std::string& Key() const { return key_; }
    const std::string& Chinese() const { return chinese_; }
    const std::string& English() const { return english_; }
    const std::string& Thailand() const { return thailand_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    std::string key_;
    std::string chinese_;
    std::string english_;
    std::string thailand_;
};

using TbLanguage = Table<Language>;

} // namespace langue

namespace layreward {

// The idle reward of stage `id` - 10000: per-minute rates and three boxes rolled per five minutes.
class LayReward final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "layreward_tblayreward";
    static constexpr std::string_view kRegistryKey = "layreward.TbLayReward";

    LayReward(int id, int countexp, int exp, int gold, int box1, int rate1, int box2, int rate2, int box3,
              int rate3, int itemid, int itemnum, int rate);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit LayReward(const RowReader& json);
    static LayReward DeserializeLayReward(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Countexp() const { return countexp_; }
    int Exp() const { return exp_; }
    int Gold() const { return gold_; }
    int Box1() const { return box1_; }
    int Rate1() const { return rate1_; }
    int Box2() const { return box2_; }
    int Rate2() const { return rate2_; }
    int Box3() const { return box3_; }
    int Rate3() const { return rate3_; }
    int Itemid() const { return itemid_; }
    int Itemnum() const { return itemnum_; }
    int Rate() const { return rate_; }
    const reward::RewardBox* Box1_Ref() const { return box1_Ref_; }
    const reward::RewardBox* Box2_Ref() const { return box2_Ref_; }
    const reward::RewardBox* Box3_Ref() const { return box3_Ref_; }
    const item::Item* Itemid_Ref() const { return itemid_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int countexp_;
    int exp_;
    int gold_;
    int box1_;
    int rate1_;
    int box2_;
    int rate2_;
    int box3_;
    int rate3_;
    int itemid_;
    int itemnum_;
    int rate_;
    const reward::RewardBox* box1_Ref_ = nullptr;
    const reward::RewardBox* box2_Ref_ = nullptr;
    const reward::RewardBox* box3_Ref_ = nullptr;
    const item::Item* itemid_Ref_ = nullptr;
};

using TbLayReward = Table<LayReward>;

} // namespace layreward

namespace mainstage {

// A campaign stage with its three enemy waves, clear reward and idle reward.
class MainStage final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "mainstage_tbmainstage";
    static constexpr std::string_view kRegistryKey = "mainstage.TbMainStage";

    MainStage(int id, int chapter, int stage, int stagetype, V2Pos position, int attrboost, int wave1,
              int wave2, int wave3, int rewardid, int layreward);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit MainStage(const RowReader& json);
    static MainStage DeserializeMainStage(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Chapter() const { return chapter_; }
    int Stage() const { return stage_; }
    int Stagetype() const { return stagetype_; }
    const V2Pos& Position() const { return position_; }
    int Attrboost() const { return attrboost_; }
    int Wave1() const { return wave1_; }
    int Wave2() const { return wave2_; }
    int Wave3() const { return wave3_; }
    int Rewardid() const { return rewardid_; }
    int Layreward() const { return layreward_; }
    const monsterwave::MonsterWave* Wave1_Ref() const { return wave1_Ref_; }
    const monsterwave::MonsterWave* Wave2_Ref() const { return wave2_Ref_; }
    const monsterwave::MonsterWave* Wave3_Ref() const { return wave3_Ref_; }
    const reward::Reward* Rewardid_Ref() const { return rewardid_Ref_; }
    const layreward::LayReward* Layreward_Ref() const { return layreward_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int chapter_;
    int stage_;
    int stagetype_;
    V2Pos position_;
    int attrboost_;
    int wave1_;
    int wave2_;
    int wave3_;
    int rewardid_;
    int layreward_;
    const monsterwave::MonsterWave* wave1_Ref_ = nullptr;
    const monsterwave::MonsterWave* wave2_Ref_ = nullptr;
    const monsterwave::MonsterWave* wave3_Ref_ = nullptr;
    const reward::Reward* rewardid_Ref_ = nullptr;
    const layreward::LayReward* layreward_Ref_ = nullptr;
};

using TbMainStage = Table<MainStage>;

} // namespace mainstage

namespace monsterwave {

// Five enemy slots (card id, quality, level); a card id below 1000 is an empty slot.
class MonsterWave final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "monsterwave_tbmonsterwave";
    static constexpr std::string_view kRegistryKey = "monsterwave.TbMonsterWave";

    MonsterWave(int waveid, int monsterid1, int monsterquality1, int monsterlevel1, int monsterid2,
                int monsterquality2, int monsterlevel2, int monsterid3, int monsterquality3,
                int monsterlevel3, int monsterid4, int monsterquality4, int monsterlevel4, int monsterid5,
                int monsterquality5, int monsterlevel5);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit MonsterWave(const RowReader& json);
    static MonsterWave DeserializeMonsterWave(const RowReader& json);

    const KeyType& TableKey() const { return waveid_; }
    int Waveid() const { return waveid_; }
    int Monsterid1() const { return monsterid1_; }
    int Monsterquality1() const { return monsterquality1_; }
    int Monsterlevel1() const { return monsterlevel1_; }
    int Monsterid2() const { return monsterid2_; }
    int Monsterquality2() const { return monsterquality2_; }
    int Monsterlevel2() const { return monsterlevel2_; }
    int Monsterid3() const { return monsterid3_; }
    int Monsterquality3() const { return monsterquality3_; }
    int Monsterlevel3() const { return monsterlevel3_; }
    int Monsterid4() const { return monsterid4_; }
    int Monsterquality4() const { return monsterquality4_; }
    int Monsterlevel4() const { return monsterlevel4_; }
    int Monsterid5() const { return monsterid5_; }
    int Monsterquality5() const { return monsterquality5_; }
    int Monsterlevel5() const { return monsterlevel5_; }
    const card::Card* Monsterid1_Ref() const { return monsterid1_Ref_; }
    const card::Card* Monsterid2_Ref() const { return monsterid2_Ref_; }
    const card::Card* Monsterid3_Ref() const { return monsterid3_Ref_; }
    const card::Card* Monsterid4_Ref() const { return monsterid4_Ref_; }
    const card::Card* Monsterid5_Ref() const { return monsterid5_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int waveid_;
    int monsterid1_;
    int monsterquality1_;
    int monsterlevel1_;
    int monsterid2_;
    int monsterquality2_;
    int monsterlevel2_;
    int monsterid3_;
    int monsterquality3_;
    int monsterlevel3_;
    int monsterid4_;
    int monsterquality4_;
    int monsterlevel4_;
    int monsterid5_;
    int monsterquality5_;
    int monsterlevel5_;
    const card::Card* monsterid1_Ref_ = nullptr;
    const card::Card* monsterid2_Ref_ = nullptr;
    const card::Card* monsterid3_Ref_ = nullptr;
    const card::Card* monsterid4_Ref_ = nullptr;
    const card::Card* monsterid5_Ref_ = nullptr;
};

using TbMonsterWave = Table<MonsterWave>;

} // namespace monsterwave

namespace reward {

// A stage-clear reward: account experience and five boxes, each drawn `boxnum` times with chance `rate`
// (ten-thousandths).
class Reward final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "reward_tbreward";
    static constexpr std::string_view kRegistryKey = "reward.TbReward";

    Reward(int id, int exp, int itembox1, int boxnum1, int rate1, int itembox2, int boxnum2, int rate2,
           int itembox3, int boxnum3, int rate3, int itembox4, int boxnum4, int rate4, int itembox5,
           int boxnum5, int rate5);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Reward(const RowReader& json);
    static Reward DeserializeReward(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    int Exp() const { return exp_; }
    int Itembox1() const { return itembox1_; }
    int Boxnum1() const { return boxnum1_; }
    int Rate1() const { return rate1_; }
    int Itembox2() const { return itembox2_; }
    int Boxnum2() const { return boxnum2_; }
    int Rate2() const { return rate2_; }
    int Itembox3() const { return itembox3_; }
    int Boxnum3() const { return boxnum3_; }
    int Rate3() const { return rate3_; }
    int Itembox4() const { return itembox4_; }
    int Boxnum4() const { return boxnum4_; }
    int Rate4() const { return rate4_; }
    int Itembox5() const { return itembox5_; }
    int Boxnum5() const { return boxnum5_; }
    int Rate5() const { return rate5_; }
    const reward::RewardBox* Itembox1_Ref() const { return itembox1_Ref_; }
    const reward::RewardBox* Itembox2_Ref() const { return itembox2_Ref_; }
    const reward::RewardBox* Itembox3_Ref() const { return itembox3_Ref_; }
    const reward::RewardBox* Itembox4_Ref() const { return itembox4_Ref_; }
    const reward::RewardBox* Itembox5_Ref() const { return itembox5_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    int exp_;
    int itembox1_;
    int boxnum1_;
    int rate1_;
    int itembox2_;
    int boxnum2_;
    int rate2_;
    int itembox3_;
    int boxnum3_;
    int rate3_;
    int itembox4_;
    int boxnum4_;
    int rate4_;
    int itembox5_;
    int boxnum5_;
    int rate5_;
    const reward::RewardBox* itembox1_Ref_ = nullptr;
    const reward::RewardBox* itembox2_Ref_ = nullptr;
    const reward::RewardBox* itembox3_Ref_ = nullptr;
    const reward::RewardBox* itembox4_Ref_ = nullptr;
    const reward::RewardBox* itembox5_Ref_ = nullptr;
};

// A weighted box: parallel lists of entry ids, counts and weights.
class RewardBox final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "reward_tbrewardbox";
    static constexpr std::string_view kRegistryKey = "reward.TbRewardBox";

    RewardBox(int id, std::vector<int> itemid, std::vector<int> itemnum, std::vector<int> weight);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit RewardBox(const RowReader& json);
    static RewardBox DeserializeRewardBox(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::vector<int>& Itemid() const { return itemid_; }
    const std::vector<int>& Itemnum() const { return itemnum_; }
    const std::vector<int>& Weight() const { return weight_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::vector<int> itemid_;
    std::vector<int> itemnum_;
    std::vector<int> weight_;
};

// The fixed or selectable contents of a box or of hero debris: parallel ids and counts.
class RewardOptional final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "reward_tbrewardoptional";
    static constexpr std::string_view kRegistryKey = "reward.TbRewardOptional";

    RewardOptional(int id, std::vector<int> optionsnum, std::vector<int> itemid, std::vector<int> itemnum);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit RewardOptional(const RowReader& json);
    static RewardOptional DeserializeRewardOptional(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::vector<int>& Optionsnum() const { return optionsnum_; }
    const std::vector<int>& Itemid() const { return itemid_; }
    const std::vector<int>& Itemnum() const { return itemnum_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::vector<int> optionsnum_;
    std::vector<int> itemid_;
    std::vector<int> itemnum_;
};

// The contents of a random bag.
class RewardRandBox final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "reward_tbrewardrandbox";
    static constexpr std::string_view kRegistryKey = "reward.TbRewardRandBox";

    RewardRandBox(int boxid, std::vector<int> typenum, std::vector<int> itemid, std::vector<int> itemnum,
                  std::vector<int> rate);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit RewardRandBox(const RowReader& json);
    static RewardRandBox DeserializeRewardRandBox(const RowReader& json);

    const KeyType& TableKey() const { return boxid_; }
    int Boxid() const { return boxid_; }
    const std::vector<int>& Typenum() const { return typenum_; }
    const std::vector<int>& Itemid() const { return itemid_; }
    const std::vector<int>& Itemnum() const { return itemnum_; }
    const std::vector<int>& Rate() const { return rate_; }
    const std::vector<const item::Item*>& Itemid_Ref() const { return itemid_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int boxid_;
    std::vector<int> typenum_;
    std::vector<int> itemid_;
    std::vector<int> itemnum_;
    std::vector<int> rate_;
    std::vector<const item::Item*> itemid_Ref_;
};

using TbReward = Table<Reward>;
using TbRewardBox = Table<RewardBox>;
using TbRewardOptional = Table<RewardOptional>;
using TbRewardRandBox = Table<RewardRandBox>;

} // namespace reward

namespace skill {

// A skill with its five level effects.
class Skill final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "skill_tbskill";
    static constexpr std::string_view kRegistryKey = "skill.TbSkill";

    Skill(int id, std::string name, std::string desc, int type, std::string icon, int targettype,
          int impacttype, std::vector<std::string> action, int lv1, int lv2, int lv3, int lv4, int lv5);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Skill(const RowReader& json);
    static Skill DeserializeSkill(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Desc() const { return desc_; }
    int Type() const { return type_; }
    const std::string& Icon() const { return icon_; }
    int Targettype() const { return targettype_; }
    int Impacttype() const { return impacttype_; }
    const std::vector<std::string>& Action() const { return action_; }
    int Lv1() const { return lv1_; }
    int Lv2() const { return lv2_; }
    int Lv3() const { return lv3_; }
    int Lv4() const { return lv4_; }
    int Lv5() const { return lv5_; }
    const skilleffect::SkillEffect* Lv1_Ref() const { return lv1_Ref_; }
    const skilleffect::SkillEffect* Lv2_Ref() const { return lv2_Ref_; }
    const skilleffect::SkillEffect* Lv3_Ref() const { return lv3_Ref_; }
    const skilleffect::SkillEffect* Lv4_Ref() const { return lv4_Ref_; }
    const skilleffect::SkillEffect* Lv5_Ref() const { return lv5_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string desc_;
    int type_;
    std::string icon_;
    int targettype_;
    int impacttype_;
    std::vector<std::string> action_;
    int lv1_;
    int lv2_;
    int lv3_;
    int lv4_;
    int lv5_;
    const skilleffect::SkillEffect* lv1_Ref_ = nullptr;
    const skilleffect::SkillEffect* lv2_Ref_ = nullptr;
    const skilleffect::SkillEffect* lv3_Ref_ = nullptr;
    const skilleffect::SkillEffect* lv4_Ref_ = nullptr;
    const skilleffect::SkillEffect* lv5_Ref_ = nullptr;
};

using TbSkill = Table<Skill>;

} // namespace skill

namespace skilleffect {

// One level of a skill.
class SkillEffect final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "skilleffect_tbskilleffect";
    static constexpr std::string_view kRegistryKey = "skilleffect.TbSkillEffect";

    SkillEffect(int id, std::string name, std::string desc, int length, int target, int targetnum,
                int castconditions, int cdtime, int casttime, int costtype, std::string costnum);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit SkillEffect(const RowReader& json);
    static SkillEffect DeserializeSkillEffect(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Desc() const { return desc_; }
    int Length() const { return length_; }
    int Target() const { return target_; }
    int Targetnum() const { return targetnum_; }
    int Castconditions() const { return castconditions_; }
    int Cdtime() const { return cdtime_; }
    int Casttime() const { return casttime_; }
    int Costtype() const { return costtype_; }
    const std::string& Costnum() const { return costnum_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::string desc_;
    int length_;
    int target_;
    int targetnum_;
    int castconditions_;
    int cdtime_;
    int casttime_;
    int costtype_;
    std::string costnum_;
};

using TbSkillEffect = Table<SkillEffect>;

} // namespace skilleffect

namespace summon {

// A summon page: the one-draw and ten-draw prices (one entry, or a ticket tried first then a fallback) and
// the card pool.
class Summon final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "summon_tbsummon";
    static constexpr std::string_view kRegistryKey = "summon.TbSummon";

    Summon(int id, std::string name, std::vector<summon::CostInfo> cost1,
           std::vector<summon::CostInfo> cost10, int limittime, std::vector<int> startime, int duration,
           int poolid);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit Summon(const RowReader& json);
    static Summon DeserializeSummon(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::vector<summon::CostInfo>& Cost1() const { return cost1_; }
    const std::vector<summon::CostInfo>& Cost10() const { return cost10_; }
    int Limittime() const { return limittime_; }
    const std::vector<int>& Startime() const { return startime_; }
    int Duration() const { return duration_; }
    int Poolid() const { return poolid_; }
    const summonRate::SummonRate* Poolid_Ref() const { return poolid_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::string name_;
    std::vector<summon::CostInfo> cost1_;
    std::vector<summon::CostInfo> cost10_;
    int limittime_;
    std::vector<int> startime_;
    int duration_;
    int poolid_;
    const summonRate::SummonRate* poolid_Ref_ = nullptr;
};

using TbSummon = Table<Summon>;

} // namespace summon

namespace summonRate {

// A summon card pool: parallel card ids and draw weights.
class SummonRate final : public RowBase {
public:
    using KeyType = int;
    static constexpr std::string_view kAssetName = "summonrate_tbsummonrate";
    static constexpr std::string_view kRegistryKey = "summonRate.TbSummonRate";

    SummonRate(int id, std::vector<int> cardid, std::vector<std::string> name, std::vector<int> quality,
               std::vector<int> Weighted);
    // Reads the keys in order; throws ConfigError at the first missing or mistyped one.
    explicit SummonRate(const RowReader& json);
    static SummonRate DeserializeSummonRate(const RowReader& json);

    const KeyType& TableKey() const { return id_; }
    int Id() const { return id_; }
    const std::vector<int>& Cardid() const { return cardid_; }
    const std::vector<std::string>& Name() const { return name_; }
    const std::vector<int>& Quality() const { return quality_; }
    const std::vector<int>& Weighted() const { return Weighted_; }
    const std::vector<const card::Card*>& Cardid_Ref() const { return cardid_Ref_; }

    void Resolve(const Tables& tables);
    void TranslateText(const TextTranslator& translator);
    std::string ToString() const;

private:
    int id_;
    std::vector<int> cardid_;
    std::vector<std::string> name_;
    std::vector<int> quality_;
    std::vector<int> Weighted_;
    std::vector<const card::Card*> cardid_Ref_;
};

using TbSummonRate = Table<SummonRate>;

} // namespace summonRate

} // namespace cfg
