/*
 * Builds typed config records from a RowReader, links them to rows in other tables, and renders
 * them as text. A record's reader constructor pulls its keys and delegates to the fieldwise
 * constructor, and the Deserialize function wraps that call. Resolve is a separate, later step: it
 * looks up stored ids through Tables and keeps the results in _Ref_ members, so a target row must
 * already be in its table to be found. It does not resolve the rows it finds, so they need their
 * own Resolve call. ToString writes the stored fields but not the _Ref_ members, and TranslateText
 * has an empty body throughout.
 */
#include "config/Rows.h"

#include "config/Tables.h"

#include <utility>

namespace cfg {

// Stores both coordinates unchanged, with no range check. The reader constructor ends up here too,
// so both ways of building a position set the fields in one place.
V2Pos::V2Pos(float x, float y) : x_(x), y_(y) {}

// Braces fix the read order, x before y, where parentheses would leave it unspecified. They also
// reject narrowing, so a reader function returning a wider type than float would fail to compile
// here.
V2Pos::V2Pos(const RowReader& json) : V2Pos{json.Float("x"), json.Float("y")} {}

// Gives the reader constructor a callable name. The result is returned by value, so the caller
// owns an independent position that keeps no link to the reader.
V2Pos V2Pos::DeserializeV2Pos(const RowReader& json) {
    return V2Pos(json);
}

// A position stores two floats and no table id, so there is nothing to look up. MainStage::Resolve
// still calls this on its nested position, so the function has to remain callable with a Tables
// argument.
void V2Pos::Resolve(const Tables&) {}

void V2Pos::TranslateText(const TextTranslator&) {}

// MainStage::ToString passes its whole position to RowText, while this function renders the two
// coordinates on their own.
std::string V2Pos::ToString() const {
    return RowText().Add("x", x_).Add("y", y_).Finish();
}

namespace summon {

// Sets only the id and the amount. The item reference is not touched here; Resolve assigns it
// later.
CostInfo::CostInfo(int id, int num) : id_(id), num_(num) {}

// The braces make id read before num and choose the two-int constructor. An added constructor
// taking an initializer list of int would be preferred by this syntax and change which one runs.
CostInfo::CostInfo(const RowReader& json) : CostInfo{json.Int("id"), json.Int("num")} {}

// Returns a cost whose item lookup has not happened yet. Resolve must run on the object that is
// finally kept, not on a temporary copy of it.
CostInfo CostInfo::DeserializeCostInfo(const RowReader& json) {
    return CostInfo(json);
}

// Summon::Resolve calls this for each entry of its two cost lists, which is how nested costs get
// linked. A repeated call simply looks the id up again and overwrites the earlier result.
void CostInfo::Resolve(const Tables& tables) {
    id_Ref_ = tables.TbItem().GetOrDefault(id_);
}

void CostInfo::TranslateText(const TextTranslator&) {}

// Prints the raw id rather than the linked item, so the text is the same before and after Resolve.
std::string CostInfo::ToString() const {
    return RowText().Add("id", id_).Add("num", num_).Finish();
}

} // namespace summon

namespace accountlevelup {

// Both values are stored as given; neither a negative exp nor a repeated id is checked for here.
AccountLevelUp::AccountLevelUp(int id, int exp) : id_(id), exp_(exp) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
AccountLevelUp::AccountLevelUp(const RowReader& json) : AccountLevelUp{json.Int("id"), json.Int("exp")} {}

// The returned row is complete as soon as it is built, because this type has no references to fill
// in afterwards.
AccountLevelUp AccountLevelUp::DeserializeAccountLevelUp(const RowReader& json) {
    return AccountLevelUp(json);
}

// Neither id nor exp is looked up in another table, so the Tables argument is left unnamed and
// unused.
void AccountLevelUp::Resolve(const Tables&) {}

void AccountLevelUp::TranslateText(const TextTranslator&) {}

// The keys are written in the same order in which the reader constructor reads them, id and then
// exp, which keeps the output easy to compare with the source row.
std::string AccountLevelUp::ToString() const {
    return RowText().Add("id", id_).Add("exp", exp_).Finish();
}

} // namespace accountlevelup

namespace attribute {

// The strings are taken by value and moved into the members, so a caller passing temporaries, as
// the reader constructor does, pays for no extra copy of the text.
Attribute::Attribute(int id, std::string name, std::string nameen, int type)
    : id_(id), name_(std::move(name)), nameen_(std::move(nameen)), type_(type) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Attribute::Attribute(const RowReader& json)
    : Attribute{json.Int("id"), json.String("name"), json.String("nameen"), json.Int("type")} {}

// Any exception thrown while a key is being read passes straight through this call, so the caller
// gets either a whole row or none.
Attribute Attribute::DeserializeAttribute(const RowReader& json) {
    return Attribute(json);
}

// The type field stays a plain integer; it is not turned into a reference to another row.
void Attribute::Resolve(const Tables&) {}

void Attribute::TranslateText(const TextTranslator&) {}

// Both name and nameen are written, so the text does not depend on a chosen language.
std::string Attribute::ToString() const {
    return RowText().Add("id", id_).Add("name", name_).Add("nameen", nameen_).Add("type", type_).Finish();
}

} // namespace attribute

namespace card {

// Fifteen of the nineteen parameters are int, so two swapped neighbours still compile and silently
// exchange their values. A new field has to take the same position in this list and in the reader
// constructor's braced list, and it also needs an Add call in ToString.
Card::Card(int id, std::string name, std::string nameen, int quality, int factions, int occup,
           std::string res, int atk, int def, int hp, int atkspd, int crit, int critdam, int hit, int evasion,
           int skill1, int skill2, int skill3, int skill4)
    : id_(id), name_(std::move(name)), nameen_(std::move(nameen)), quality_(quality), factions_(factions),
      occup_(occup), res_(std::move(res)), atk_(atk), def_(def), hp_(hp), atkspd_(atkspd), crit_(crit),
      critdam_(critdam), hit_(hit), evasion_(evasion), skill1_(skill1), skill2_(skill2), skill3_(skill3),
      skill4_(skill4) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Card::Card(const RowReader& json)
    : Card{json.Int("id"),       json.String("name"), json.String("nameen"), json.Int("quality"),
           json.Int("factions"), json.Int("occup"),   json.String("res"),    json.Int("atk"),
           json.Int("def"),      json.Int("hp"),      json.Int("atkspd"),    json.Int("crit"),
           json.Int("critdam"),  json.Int("hit"),     json.Int("evasion"),   json.Int("skill1"),
           json.Int("skill2"),   json.Int("skill3"),  json.Int("skill4")} {}

// The card comes back with its four skill ids set but not yet linked. Code that reads the skill
// references has to wait until Resolve has run on the stored card.
Card Card::DeserializeCard(const RowReader& json) {
    return Card(json);
}

// Links the four skill slots independently, so slot order is kept and a repeated id is allowed.
// With skill1 = 7 and skill2 = 7, the same key is looked up twice and both references receive the
// result for 7.
void Card::Resolve(const Tables& tables) {
    // The lookup result is stored without a check, so a skill id with no matching row ends up as
    // whatever GetOrDefault gives for a missing key. Users of the reference have to allow for that
    // case.
    skill1_Ref_ = tables.TbSkill().GetOrDefault(skill1_);
    skill2_Ref_ = tables.TbSkill().GetOrDefault(skill2_);
    skill3_Ref_ = tables.TbSkill().GetOrDefault(skill3_);
    skill4_Ref_ = tables.TbSkill().GetOrDefault(skill4_);
}

void Card::TranslateText(const TextTranslator&) {}

// The builder is a temporary that lives until the end of the return expression, so the whole
// chain, Finish included, works on one object.
std::string Card::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("nameen", nameen_)
        .Add("quality", quality_)
        .Add("factions", factions_)
        .Add("occup", occup_)
        .Add("res", res_)
        .Add("atk", atk_)
        .Add("def", def_)
        .Add("hp", hp_)
        .Add("atkspd", atkspd_)
        .Add("crit", crit_)
        .Add("critdam", critdam_)
        .Add("hit", hit_)
        .Add("evasion", evasion_)
        .Add("skill1", skill1_)
        .Add("skill2", skill2_)
        .Add("skill3", skill3_)
        .Add("skill4", skill4_)
        .Finish();
}

} // namespace card

namespace cardBaseAttr {

// All six parameters are int, so the compiler cannot catch a wrong order. The sequence must stay
// the same as in the reader constructor, where quality and level come between id and atk.
CardBaseAttr::CardBaseAttr(int id, int quality, int level, int atk, int def, int hp)
    : id_(id), quality_(quality), level_(level), atk_(atk), def_(def), hp_(hp) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
CardBaseAttr::CardBaseAttr(const RowReader& json)
    : CardBaseAttr{json.Int("id"),  json.Int("quality"), json.Int("level"),
                   json.Int("atk"), json.Int("def"),     json.Int("hp")} {}

// Forwards to the reader constructor and adds no validation, so a row is accepted with whatever
// integers the reader returns.
CardBaseAttr CardBaseAttr::DeserializeCardBaseAttr(const RowReader& json) {
    return CardBaseAttr(json);
}

// The row refers to no other table: quality and level are kept as plain numbers, and no matching
// card is looked up.
void CardBaseAttr::Resolve(const Tables&) {}

void CardBaseAttr::TranslateText(const TextTranslator&) {}

// The key texts repeat the ones used for reading. Renaming a key in only one of the two places
// would make the printed row disagree with its source.
std::string CardBaseAttr::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("quality", quality_)
        .Add("level", level_)
        .Add("atk", atk_)
        .Add("def", def_)
        .Add("hp", hp_)
        .Finish();
}

} // namespace cardBaseAttr

namespace cardLevelUp {

// The values card1 and card2 are stored as bare integers, with no reference members assigned for
// them here or in Resolve.
CardLevelUp::CardLevelUp(int id, int exp, int gold, int card1, int card2)
    : id_(id), exp_(exp), gold_(gold), card1_(card1), card2_(card2) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
CardLevelUp::CardLevelUp(const RowReader& json)
    : CardLevelUp{json.Int("id"), json.Int("exp"), json.Int("gold"), json.Int("card1"), json.Int("card2")} {}

// The finished row depends only on the reader's contents; no other table has to be loaded before
// this call.
CardLevelUp CardLevelUp::DeserializeCardLevelUp(const RowReader& json) {
    return CardLevelUp(json);
}

// Does nothing, so card1 and card2 remain plain numbers and a caller that needs more than the
// numbers must interpret them itself.
void CardLevelUp::Resolve(const Tables&) {}

void CardLevelUp::TranslateText(const TextTranslator&) {}

std::string CardLevelUp::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("exp", exp_)
        .Add("gold", gold_)
        .Add("card1", card1_)
        .Add("card2", card2_)
        .Finish();
}

} // namespace cardLevelUp

namespace chapterInfo {

// Takes the three strings by value and moves each into its member. Passing a named string still
// copies it once at the call, and the caller's own string is left unchanged.
ChapterInfo::ChapterInfo(int id, std::string name, std::string res, std::string rewardshow)
    : id_(id), name_(std::move(name)), res_(std::move(res)), rewardshow_(std::move(rewardshow)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
ChapterInfo::ChapterInfo(const RowReader& json)
    : ChapterInfo{json.Int("id"), json.String("name"), json.String("res"), json.String("rewardshow")} {}

// The row owns its strings, so it remains usable after the reader has gone out of scope.
ChapterInfo ChapterInfo::DeserializeChapterInfo(const RowReader& json) {
    return ChapterInfo(json);
}

// The res and rewardshow fields are kept as text and are not parsed or matched against other
// tables here.
void ChapterInfo::Resolve(const Tables&) {}

void ChapterInfo::TranslateText(const TextTranslator&) {}

std::string ChapterInfo::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("res", res_)
        .Add("rewardshow", rewardshow_)
        .Finish();
}

} // namespace chapterInfo

namespace config {

// The config value is stored as an uninterpreted string. Any parsing is left to whoever reads it,
// so malformed text is not detected when the row is built.
CfgConfig::CfgConfig(int id, std::string name, std::string config)
    : id_(id), name_(std::move(name)), config_(std::move(config)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
CfgConfig::CfgConfig(const RowReader& json)
    : CfgConfig{json.Int("id"), json.String("name"), json.String("config")} {}

// The namespace and one field are both called config, while the type is CfgConfig. The function
// only forwards to the reader constructor.
CfgConfig CfgConfig::DeserializeCfgConfig(const RowReader& json) {
    return CfgConfig(json);
}

void CfgConfig::Resolve(const Tables&) {}

void CfgConfig::TranslateText(const TextTranslator&) {}

// Writes the config text exactly as it is held, next to the id and name, without interpreting its
// contents.
std::string CfgConfig::ToString() const {
    return RowText().Add("id", id_).Add("name", name_).Add("config", config_).Finish();
}

} // namespace config

namespace equip {

// Attributes come as four attr and attrnum pairs followed by the specialattr pair, each id
// directly before its number. Swapping the two halves of a pair still compiles because both are
// int. The active list is taken by value and moved, so its elements are not copied a second time.
Equip::Equip(int id, std::string name, std::string nameen, std::string desc, int quality, int star,
             int position, int career, std::string icon, int attr1, int attrnum1, int attr2, int attrnum2,
             int attr3, int attrnum3, int attr4, int attrnum4, int specialattr, int specialattrnum,
             std::vector<int> active, int split)
    : id_(id), name_(std::move(name)), nameen_(std::move(nameen)), desc_(std::move(desc)), quality_(quality),
      star_(star), position_(position), career_(career), icon_(std::move(icon)), attr1_(attr1),
      attrnum1_(attrnum1), attr2_(attr2), attrnum2_(attrnum2), attr3_(attr3), attrnum3_(attrnum3),
      attr4_(attr4), attrnum4_(attrnum4), specialattr_(specialattr), specialattrnum_(specialattrnum),
      active_(std::move(active)), split_(split) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Equip::Equip(const RowReader& json)
    : Equip{json.Int("id"),       json.String("name"),     json.String("nameen"),      json.String("desc"),
            json.Int("quality"),  json.Int("star"),        json.Int("position"),       json.Int("career"),
            json.String("icon"),  json.Int("attr1"),       json.Int("attrnum1"),       json.Int("attr2"),
            json.Int("attrnum2"), json.Int("attr3"),       json.Int("attrnum3"),       json.Int("attr4"),
            json.Int("attrnum4"), json.Int("specialattr"), json.Int("specialattrnum"), json.IntList("active"),
            json.Int("split")} {}

// Position is a single integer in this row, unlike the nested V2Pos that MainStage reads under the
// same key name.
Equip Equip::DeserializeEquip(const RowReader& json) {
    return Equip(json);
}

// The attribute ids, such as attr1 and specialattr, are not linked to rows here. A caller that
// wants the attribute itself has to look it up by the stored number.
void Equip::Resolve(const Tables&) {}

void Equip::TranslateText(const TextTranslator&) {}

// Fields appear in reading order, with each attr directly followed by its attrnum, so the pairs
// can be read side by side. The active list is handed over as a whole, and an empty one still gets
// its key.
std::string Equip::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("nameen", nameen_)
        .Add("desc", desc_)
        .Add("quality", quality_)
        .Add("star", star_)
        .Add("position", position_)
        .Add("career", career_)
        .Add("icon", icon_)
        .Add("attr1", attr1_)
        .Add("attrnum1", attrnum1_)
        .Add("attr2", attr2_)
        .Add("attrnum2", attrnum2_)
        .Add("attr3", attr3_)
        .Add("attrnum3", attrnum3_)
        .Add("attr4", attr4_)
        .Add("attrnum4", attrnum4_)
        .Add("specialattr", specialattr_)
        .Add("specialattrnum", specialattrnum_)
        .Add("active", active_)
        .Add("split", split_)
        .Finish();
}

} // namespace equip

namespace item {

// The initialisers run in the order in which the members are declared, not in the order written
// here. That is harmless because each one reads only its own parameter and none reads another
// member.
Item::Item(int id, std::string name, std::string nameen, std::string desc, std::string descen, int quality,
           int type, std::string icon, int optionid, int overlay)
    : id_(id), name_(std::move(name)), nameen_(std::move(nameen)), desc_(std::move(desc)),
      descen_(std::move(descen)), quality_(quality), type_(type), icon_(std::move(icon)), optionid_(optionid),
      overlay_(overlay) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Item::Item(const RowReader& json)
    : Item{json.Int("id"),        json.String("name"), json.String("nameen"), json.String("desc"),
           json.String("descen"), json.Int("quality"), json.Int("type"),      json.String("icon"),
           json.Int("optionid"),  json.Int("overlay")} {}

// Items are what the references in CostInfo, LayReward and RewardRandBox are looked up from, so
// these rows have to be in their table before those types are resolved.
Item Item::DeserializeItem(const RowReader& json) {
    return Item(json);
}

// Items are a lookup target and do not link onwards; even optionid stays a plain integer.
void Item::Resolve(const Tables&) {}

void Item::TranslateText(const TextTranslator&) {}

// Writes both description texts, desc and descen, so an empty one can be noticed in the output
// instead of being skipped.
std::string Item::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("nameen", nameen_)
        .Add("desc", desc_)
        .Add("descen", descen_)
        .Add("quality", quality_)
        .Add("type", type_)
        .Add("icon", icon_)
        .Add("optionid", optionid_)
        .Add("overlay", overlay_)
        .Finish();
}

} // namespace item

namespace langue {

// This row is identified by a string key and has no integer id. All four parameters share one
// type, so swapped translations would compile without any warning.
Language::Language(std::string key, std::string chinese, std::string english, std::string thailand)
    : key_(std::move(key)), chinese_(std::move(chinese)), english_(std::move(english)),
      thailand_(std::move(thailand)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Language::Language(const RowReader& json)
    : Language{json.String("key"), json.String("chinese"), json.String("english"), json.String("thailand")} {}

// Builds a row that holds every translation at once; no language is selected at this stage.
Language Language::DeserializeLanguage(const RowReader& json) {
    return Language(json);
}

// The row contains only text, so there are no ids to link.
void Language::Resolve(const Tables&) {}

void Language::TranslateText(const TextTranslator&) {}

// Prints the key first and then the three texts in reading order, whatever language is in use
// elsewhere.
std::string Language::ToString() const {
    return RowText()
        .Add("key", key_)
        .Add("chinese", chinese_)
        .Add("english", english_)
        .Add("thailand", thailand_)
        .Finish();
}

} // namespace langue

namespace layreward {

// Three box and rate pairs are followed by one itemid and itemnum pair, and then a last rate that
// has no number suffix. It is separate from rate1 to rate3, so take care not to mix them up when
// adding a parameter.
LayReward::LayReward(int id, int countexp, int exp, int gold, int box1, int rate1, int box2, int rate2,
                     int box3, int rate3, int itemid, int itemnum, int rate)
    : id_(id), countexp_(countexp), exp_(exp), gold_(gold), box1_(box1), rate1_(rate1), box2_(box2),
      rate2_(rate2), box3_(box3), rate3_(rate3), itemid_(itemid), itemnum_(itemnum), rate_(rate) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
LayReward::LayReward(const RowReader& json)
    : LayReward{json.Int("id"),   json.Int("countexp"), json.Int("exp"),    json.Int("gold"),
                json.Int("box1"), json.Int("rate1"),    json.Int("box2"),   json.Int("rate2"),
                json.Int("box3"), json.Int("rate3"),    json.Int("itemid"), json.Int("itemnum"),
                json.Int("rate")} {}

// Returns the row with its ids only. MainStage links to rows of this type, but finding one through
// that link does not fill in its box and item references.
LayReward LayReward::DeserializeLayReward(const RowReader& json) {
    return LayReward(json);
}

// Works on two different tables: the three box ids go to the reward boxes and the single itemid
// goes to the items. The same number in box1 and itemid therefore means two unrelated rows.
void LayReward::Resolve(const Tables& tables) {
    // Rates are not consulted, so a box is looked up even when its rate is zero.
    box1_Ref_ = tables.TbRewardBox().GetOrDefault(box1_);
    box2_Ref_ = tables.TbRewardBox().GetOrDefault(box2_);
    box3_Ref_ = tables.TbRewardBox().GetOrDefault(box3_);
    // Only the item itself is linked. The amount stays in itemnum_ and has to be combined with
    // this reference by the caller.
    itemid_Ref_ = tables.TbItem().GetOrDefault(itemid_);
}

void LayReward::TranslateText(const TextTranslator&) {}

// Prints the box and item ids rather than the linked rows, which keeps the output flat and
// independent of whether Resolve has run.
std::string LayReward::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("countexp", countexp_)
        .Add("exp", exp_)
        .Add("gold", gold_)
        .Add("box1", box1_)
        .Add("rate1", rate1_)
        .Add("box2", box2_)
        .Add("rate2", rate2_)
        .Add("box3", box3_)
        .Add("rate3", rate3_)
        .Add("itemid", itemid_)
        .Add("itemnum", itemnum_)
        .Add("rate", rate_)
        .Finish();
}

} // namespace layreward

namespace mainstage {

// The position is passed by value as an already built V2Pos and moved into place. It is the only
// parameter that is not an int, so it is the only one whose misplacement the compiler would
// report.
MainStage::MainStage(int id, int chapter, int stage, int stagetype, V2Pos position, int attrboost, int wave1,
                     int wave2, int wave3, int rewardid, int layreward)
    : id_(id), chapter_(chapter), stage_(stage), stagetype_(stagetype), position_(std::move(position)),
      attrboost_(attrboost), wave1_(wave1), wave2_(wave2), wave3_(wave3), rewardid_(rewardid),
      layreward_(layreward) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
MainStage::MainStage(const RowReader& json)
    : MainStage{json.Int("id"),
                json.Int("chapter"),
                json.Int("stage"),
                json.Int("stagetype"),
                json.Nested<V2Pos>("position"),
                json.Int("attrboost"),
                json.Int("wave1"),
                json.Int("wave2"),
                json.Int("wave3"),
                json.Int("rewardid"),
                json.Int("layreward")} {}

// Reading the nested position happens inside the constructor call, so a failure there prevents the
// whole stage from being returned.
MainStage MainStage::DeserializeMainStage(const RowReader& json) {
    return MainStage(json);
}

// Gathers everything a stage needs from three tables: waves, rewards and lay rewards. The lookups
// do not depend on each other, so their order is free, but all three tables have to be filled
// beforehand.
void MainStage::Resolve(const Tables& tables) {
    // Currently has no effect, since V2Pos::Resolve is empty. The call passes the step on to the
    // nested value, so a link added to V2Pos later would be picked up without a change here.
    position_.Resolve(tables);
    // The three wave slots are filled separately and keep their order. A stage with wave1 = 4,
    // wave2 = 4 and wave3 = 9 looks up key 4 twice and key 9 once.
    wave1_Ref_ = tables.TbMonsterWave().GetOrDefault(wave1_);
    wave2_Ref_ = tables.TbMonsterWave().GetOrDefault(wave2_);
    wave3_Ref_ = tables.TbMonsterWave().GetOrDefault(wave3_);
    rewardid_Ref_ = tables.TbReward().GetOrDefault(rewardid_);
    // Uses its own table, distinct from the one for rewardid, so equal numbers in the two fields
    // do not refer to the same row.
    layreward_Ref_ = tables.TbLayReward().GetOrDefault(layreward_);
}

void MainStage::TranslateText(const TextTranslator&) {}

// The nested position is passed to Add as an object, while the wave and reward fields are printed
// as their ids.
std::string MainStage::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("chapter", chapter_)
        .Add("stage", stage_)
        .Add("stagetype", stagetype_)
        .Add("position", position_)
        .Add("attrboost", attrboost_)
        .Add("wave1", wave1_)
        .Add("wave2", wave2_)
        .Add("wave3", wave3_)
        .Add("rewardid", rewardid_)
        .Add("layreward", layreward_)
        .Finish();
}

} // namespace mainstage

namespace monsterwave {

// Five groups of id, quality and level follow waveid, giving 1 + 5 * 3 = 16 integers. Shifting one
// value by a single place would still compile but would turn an id into a quality for the rest of
// the list.
MonsterWave::MonsterWave(int waveid, int monsterid1, int monsterquality1, int monsterlevel1, int monsterid2,
                         int monsterquality2, int monsterlevel2, int monsterid3, int monsterquality3,
                         int monsterlevel3, int monsterid4, int monsterquality4, int monsterlevel4,
                         int monsterid5, int monsterquality5, int monsterlevel5)
    : waveid_(waveid), monsterid1_(monsterid1), monsterquality1_(monsterquality1),
      monsterlevel1_(monsterlevel1), monsterid2_(monsterid2), monsterquality2_(monsterquality2),
      monsterlevel2_(monsterlevel2), monsterid3_(monsterid3), monsterquality3_(monsterquality3),
      monsterlevel3_(monsterlevel3), monsterid4_(monsterid4), monsterquality4_(monsterquality4),
      monsterlevel4_(monsterlevel4), monsterid5_(monsterid5), monsterquality5_(monsterquality5),
      monsterlevel5_(monsterlevel5) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
MonsterWave::MonsterWave(const RowReader& json)
    : MonsterWave{json.Int("waveid"),        json.Int("monsterid1"), json.Int("monsterquality1"),
                  json.Int("monsterlevel1"), json.Int("monsterid2"), json.Int("monsterquality2"),
                  json.Int("monsterlevel2"), json.Int("monsterid3"), json.Int("monsterquality3"),
                  json.Int("monsterlevel3"), json.Int("monsterid4"), json.Int("monsterquality4"),
                  json.Int("monsterlevel4"), json.Int("monsterid5"), json.Int("monsterquality5"),
                  json.Int("monsterlevel5")} {}

// The identifying key is waveid rather than id, so a source row using the key id would not supply
// it.
MonsterWave MonsterWave::DeserializeMonsterWave(const RowReader& json) {
    return MonsterWave(json);
}

// Monsters are looked up in the card table, so a monster id is a card id. Quality and level are
// not part of the lookup: two slots with the same id but different levels get the same result, and
// the caller applies the level itself.
void MonsterWave::Resolve(const Tables& tables) {
    // Every slot is looked up, with no test for an unused one. Whatever GetOrDefault gives for an
    // id without a card is stored, so readers must check a slot before using it.
    monsterid1_Ref_ = tables.TbCard().GetOrDefault(monsterid1_);
    monsterid2_Ref_ = tables.TbCard().GetOrDefault(monsterid2_);
    monsterid3_Ref_ = tables.TbCard().GetOrDefault(monsterid3_);
    monsterid4_Ref_ = tables.TbCard().GetOrDefault(monsterid4_);
    monsterid5_Ref_ = tables.TbCard().GetOrDefault(monsterid5_);
}

void MonsterWave::TranslateText(const TextTranslator&) {}

// Lists each monster's id, quality and level together, so one slot can be read as a block of three
// lines of code and output alike.
std::string MonsterWave::ToString() const {
    return RowText()
        .Add("waveid", waveid_)
        .Add("monsterid1", monsterid1_)
        .Add("monsterquality1", monsterquality1_)
        .Add("monsterlevel1", monsterlevel1_)
        .Add("monsterid2", monsterid2_)
        .Add("monsterquality2", monsterquality2_)
        .Add("monsterlevel2", monsterlevel2_)
        .Add("monsterid3", monsterid3_)
        .Add("monsterquality3", monsterquality3_)
        .Add("monsterlevel3", monsterlevel3_)
        .Add("monsterid4", monsterid4_)
        .Add("monsterquality4", monsterquality4_)
        .Add("monsterlevel4", monsterlevel4_)
        .Add("monsterid5", monsterid5_)
        .Add("monsterquality5", monsterquality5_)
        .Add("monsterlevel5", monsterlevel5_)
        .Finish();
}

} // namespace monsterwave

namespace reward {

// After id and exp come five groups of box, count and rate, so the list has 2 + 5 * 3 = 17
// integers. A further group would need changes here, in the reader constructor, in Resolve and in
// ToString.
Reward::Reward(int id, int exp, int itembox1, int boxnum1, int rate1, int itembox2, int boxnum2, int rate2,
               int itembox3, int boxnum3, int rate3, int itembox4, int boxnum4, int rate4, int itembox5,
               int boxnum5, int rate5)
    : id_(id), exp_(exp), itembox1_(itembox1), boxnum1_(boxnum1), rate1_(rate1), itembox2_(itembox2),
      boxnum2_(boxnum2), rate2_(rate2), itembox3_(itembox3), boxnum3_(boxnum3), rate3_(rate3),
      itembox4_(itembox4), boxnum4_(boxnum4), rate4_(rate4), itembox5_(itembox5), boxnum5_(boxnum5),
      rate5_(rate5) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Reward::Reward(const RowReader& json)
    : Reward{json.Int("id"),       json.Int("exp"),      json.Int("itembox1"), json.Int("boxnum1"),
             json.Int("rate1"),    json.Int("itembox2"), json.Int("boxnum2"),  json.Int("rate2"),
             json.Int("itembox3"), json.Int("boxnum3"),  json.Int("rate3"),    json.Int("itembox4"),
             json.Int("boxnum4"),  json.Int("rate4"),    json.Int("itembox5"), json.Int("boxnum5"),
             json.Int("rate5")} {}

// Returns an unlinked reward; the box references are assigned only when Resolve is called on it.
Reward Reward::DeserializeReward(const RowReader& json) {
    return Reward(json);
}

// Fills the five box references from the same table that LayReward uses. Counts and rates are
// ignored, so repeated box ids stay in separate slots and are not merged.
void Reward::Resolve(const Tables& tables) {
    itembox1_Ref_ = tables.TbRewardBox().GetOrDefault(itembox1_);
    itembox2_Ref_ = tables.TbRewardBox().GetOrDefault(itembox2_);
    itembox3_Ref_ = tables.TbRewardBox().GetOrDefault(itembox3_);
    itembox4_Ref_ = tables.TbRewardBox().GetOrDefault(itembox4_);
    itembox5_Ref_ = tables.TbRewardBox().GetOrDefault(itembox5_);
}

void Reward::TranslateText(const TextTranslator&) {}

// Keeps each box beside its count and rate, in slot order, so a mismatch between the three is easy
// to see.
std::string Reward::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("exp", exp_)
        .Add("itembox1", itembox1_)
        .Add("boxnum1", boxnum1_)
        .Add("rate1", rate1_)
        .Add("itembox2", itembox2_)
        .Add("boxnum2", boxnum2_)
        .Add("rate2", rate2_)
        .Add("itembox3", itembox3_)
        .Add("boxnum3", boxnum3_)
        .Add("rate3", rate3_)
        .Add("itembox4", itembox4_)
        .Add("boxnum4", boxnum4_)
        .Add("rate4", rate4_)
        .Add("itembox5", itembox5_)
        .Add("boxnum5", boxnum5_)
        .Add("rate5", rate5_)
        .Finish();
}

// Holds three lists that are moved in separately. Their lengths are not compared here, so code
// that walks them by a common index should confirm that they match first.
RewardBox::RewardBox(int id, std::vector<int> itemid, std::vector<int> itemnum, std::vector<int> weight)
    : id_(id), itemid_(std::move(itemid)), itemnum_(std::move(itemnum)), weight_(std::move(weight)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
RewardBox::RewardBox(const RowReader& json)
    : RewardBox{json.Int("id"), json.IntList("itemid"), json.IntList("itemnum"), json.IntList("weight")} {}

// Reward and LayReward link to rows of this type, so its table has to be filled before they are
// resolved.
RewardBox RewardBox::DeserializeRewardBox(const RowReader& json) {
    return RewardBox(json);
}

// The item ids in the list stay as numbers and are not linked, in contrast to RewardRandBox, which
// looks up each of its ids.
void RewardBox::Resolve(const Tables&) {}

void RewardBox::TranslateText(const TextTranslator&) {}

std::string RewardBox::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("itemid", itemid_)
        .Add("itemnum", itemnum_)
        .Add("weight", weight_)
        .Finish();
}

// The optionsnum list comes before itemid and itemnum. All three have the same type, so exchanging
// two of them compiles without complaint.
RewardOptional::RewardOptional(int id, std::vector<int> optionsnum, std::vector<int> itemid,
                               std::vector<int> itemnum)
    : id_(id), optionsnum_(std::move(optionsnum)), itemid_(std::move(itemid)), itemnum_(std::move(itemnum)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
RewardOptional::RewardOptional(const RowReader& json)
    : RewardOptional{json.Int("id"), json.IntList("optionsnum"), json.IntList("itemid"),
                     json.IntList("itemnum")} {}

// Empty lists are accepted as they are, and the row is returned without further checks.
RewardOptional RewardOptional::DeserializeRewardOptional(const RowReader& json) {
    return RewardOptional(json);
}

// Leaves itemid_ as plain numbers; there is no parallel list of linked items for this type.
void RewardOptional::Resolve(const Tables&) {}

void RewardOptional::TranslateText(const TextTranslator&) {}

std::string RewardOptional::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("optionsnum", optionsnum_)
        .Add("itemid", itemid_)
        .Add("itemnum", itemnum_)
        .Finish();
}

// Identified by boxid instead of id. The four lists share one type and are moved in, so only their
// order in the call decides which is which.
RewardRandBox::RewardRandBox(int boxid, std::vector<int> typenum, std::vector<int> itemid,
                             std::vector<int> itemnum, std::vector<int> rate)
    : boxid_(boxid), typenum_(std::move(typenum)), itemid_(std::move(itemid)), itemnum_(std::move(itemnum)),
      rate_(std::move(rate)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
RewardRandBox::RewardRandBox(const RowReader& json)
    : RewardRandBox{json.Int("boxid"), json.IntList("typenum"), json.IntList("itemid"),
                    json.IntList("itemnum"), json.IntList("rate")} {}

// The linked item list is not filled by this call; it receives its entries when Resolve runs.
RewardRandBox RewardRandBox::DeserializeRewardRandBox(const RowReader& json) {
    return RewardRandBox(json);
}

// Builds a list parallel to itemid_, so entry i of the references belongs to id i. With itemid_ =
// {5, 5, 9} the result has three entries, two of them from key 5. An empty id list gives an empty
// reference list.
void RewardRandBox::Resolve(const Tables& tables) {
    // Clearing first lets Resolve run more than once. Without it, a second pass over three ids
    // would leave six entries, and the indexes past the first three would no longer correspond to
    // itemid_.
    itemid_Ref_.clear();
    for (int id : itemid_) {
        // An entry is added even when the id has no row. Skipping it would move later entries
        // forward and break the index match with itemid_.
        itemid_Ref_.push_back(tables.TbItem().GetOrDefault(id));
    }
}

void RewardRandBox::TranslateText(const TextTranslator&) {}

// Prints the ids from itemid_ and leaves out the linked list, so running Resolve does not change
// the text.
std::string RewardRandBox::ToString() const {
    return RowText()
        .Add("boxid", boxid_)
        .Add("typenum", typenum_)
        .Add("itemid", itemid_)
        .Add("itemnum", itemnum_)
        .Add("rate", rate_)
        .Finish();
}

} // namespace reward

namespace skill {

// The action list holds strings and sits between seven other leading fields and the five level
// ids. It and the string parameters are moved into the members, while the integers are copied.
Skill::Skill(int id, std::string name, std::string desc, int type, std::string icon, int targettype,
             int impacttype, std::vector<std::string> action, int lv1, int lv2, int lv3, int lv4, int lv5)
    : id_(id), name_(std::move(name)), desc_(std::move(desc)), type_(type), icon_(std::move(icon)),
      targettype_(targettype), impacttype_(impacttype), action_(std::move(action)), lv1_(lv1), lv2_(lv2),
      lv3_(lv3), lv4_(lv4), lv5_(lv5) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Skill::Skill(const RowReader& json)
    : Skill{json.Int("id"),      json.String("name"),    json.String("desc"),    json.Int("type"),
            json.String("icon"), json.Int("targettype"), json.Int("impacttype"), json.StringList("action"),
            json.Int("lv1"),     json.Int("lv2"),        json.Int("lv3"),        json.Int("lv4"),
            json.Int("lv5")} {}

// Cards link to skills, and skills link on to skill effects. A skill obtained here still needs its
// own Resolve before its five effects are available.
Skill Skill::DeserializeSkill(const RowReader& json) {
    return Skill(json);
}

// Treats lv1 to lv5 as ids in the skill effect table, not as numeric levels. For example, lv2 =
// 302 stores the result for effect row 302 in lv2_Ref_.
void Skill::Resolve(const Tables& tables) {
    lv1_Ref_ = tables.TbSkillEffect().GetOrDefault(lv1_);
    lv2_Ref_ = tables.TbSkillEffect().GetOrDefault(lv2_);
    lv3_Ref_ = tables.TbSkillEffect().GetOrDefault(lv3_);
    lv4_Ref_ = tables.TbSkillEffect().GetOrDefault(lv4_);
    lv5_Ref_ = tables.TbSkillEffect().GetOrDefault(lv5_);
}

void Skill::TranslateText(const TextTranslator&) {}

// The action strings are passed as one list under a single key, whereas the five level ids each
// have a key of their own.
std::string Skill::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("desc", desc_)
        .Add("type", type_)
        .Add("icon", icon_)
        .Add("targettype", targettype_)
        .Add("impacttype", impacttype_)
        .Add("action", action_)
        .Add("lv1", lv1_)
        .Add("lv2", lv2_)
        .Add("lv3", lv3_)
        .Add("lv4", lv4_)
        .Add("lv5", lv5_)
        .Finish();
}

} // namespace skill

namespace skilleffect {

// The last parameter, costnum, is a string although costtype is an int. It is stored as text, so a
// caller needing a number has to convert it and deal with text that does not parse.
SkillEffect::SkillEffect(int id, std::string name, std::string desc, int length, int target, int targetnum,
                         int castconditions, int cdtime, int casttime, int costtype, std::string costnum)
    : id_(id), name_(std::move(name)), desc_(std::move(desc)), length_(length), target_(target),
      targetnum_(targetnum), castconditions_(castconditions), cdtime_(cdtime), casttime_(casttime),
      costtype_(costtype), costnum_(std::move(costnum)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
SkillEffect::SkillEffect(const RowReader& json)
    : SkillEffect{json.Int("id"),       json.String("name"),   json.String("desc"),        json.Int("length"),
                  json.Int("target"),   json.Int("targetnum"), json.Int("castconditions"), json.Int("cdtime"),
                  json.Int("casttime"), json.Int("costtype"),  json.String("costnum")} {}

// Skill::Resolve links to rows of this type, so the effects have to be loaded before skills are
// resolved.
SkillEffect SkillEffect::DeserializeSkillEffect(const RowReader& json) {
    return SkillEffect(json);
}

// Ends the chain from card to skill to effect: the row keeps only its own values and links to
// nothing further.
void SkillEffect::Resolve(const Tables&) {}

void SkillEffect::TranslateText(const TextTranslator&) {}

// Because costnum is printed from its stored string, the source spelling is kept, including
// leading zeros.
std::string SkillEffect::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("desc", desc_)
        .Add("length", length_)
        .Add("target", target_)
        .Add("targetnum", targetnum_)
        .Add("castconditions", castconditions_)
        .Add("cdtime", cdtime_)
        .Add("casttime", casttime_)
        .Add("costtype", costtype_)
        .Add("costnum", costnum_)
        .Finish();
}

} // namespace skilleffect

namespace summon {

// The two cost lists have the same type and stand side by side, so their order in the call is all
// that separates them. Both own their CostInfo elements, which lets Resolve update those elements
// in place.
Summon::Summon(int id, std::string name, std::vector<summon::CostInfo> cost1,
               std::vector<summon::CostInfo> cost10, int limittime, std::vector<int> startime, int duration,
               int poolid)
    : id_(id), name_(std::move(name)), cost1_(std::move(cost1)), cost10_(std::move(cost10)),
      limittime_(limittime), startime_(std::move(startime)), duration_(duration), poolid_(poolid) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
Summon::Summon(const RowReader& json)
    : Summon{json.Int("id"),
             json.String("name"),
             json.NestedList<summon::CostInfo>("cost1"),
             json.NestedList<summon::CostInfo>("cost10"),
             json.Int("limittime"),
             json.IntList("startime"),
             json.Int("duration"),
             json.Int("poolid")} {}

// The nested costs are built along with the row but are still unlinked; Resolve on this object
// handles them and the pool together.
Summon Summon::DeserializeSummon(const RowReader& json) {
    return Summon(json);
}

// Links at two levels: the items inside both cost lists, and the row's own pool. With one entry in
// cost1 and two in cost10, this makes three item lookups and one pool lookup. Empty cost lists are
// simply skipped.
void Summon::Resolve(const Tables& tables) {
    // The loop variable is a non-const reference on purpose. A copy would receive the item link
    // and then be thrown away, leaving the stored cost unlinked.
    for (summon::CostInfo& cost : cost1_) {
        cost.Resolve(tables);
    }
    // The second list is separate data, so it needs its own pass even when its costs name the same
    // items as the first.
    for (summon::CostInfo& cost : cost10_) {
        cost.Resolve(tables);
    }
    // Finds the pool row only. The card references inside that SummonRate are filled by its own
    // Resolve, not by this one.
    poolid_Ref_ = tables.TbSummonRate().GetOrDefault(poolid_);
}

void Summon::TranslateText(const TextTranslator&) {}

// Both cost lists are given to Add as whole lists of records, and poolid is printed as its number.
std::string Summon::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("name", name_)
        .Add("cost1", cost1_)
        .Add("cost10", cost10_)
        .Add("limittime", limittime_)
        .Add("startime", startime_)
        .Add("duration", duration_)
        .Add("poolid", poolid_)
        .Finish();
}

} // namespace summon

namespace summonRate {

// Four lists describe the pool and are stored as received, without comparing their lengths.
// Weighted keeps its capital letter in the parameter, the member and the key text, and all of them
// have to be spelled that way.
SummonRate::SummonRate(int id, std::vector<int> cardid, std::vector<std::string> name,
                       std::vector<int> quality, std::vector<int> Weighted)
    : id_(id), cardid_(std::move(cardid)), name_(std::move(name)), quality_(std::move(quality)),
      Weighted_(std::move(Weighted)) {}

// A braced list evaluates its elements in order, so the keys are read in file-key order.
SummonRate::SummonRate(const RowReader& json)
    : SummonRate{json.Int("id"), json.IntList("cardid"), json.StringList("name"), json.IntList("quality"),
                 json.IntList("Weighted")} {}

// Returns the pool with card ids only; the parallel list of linked cards is produced later by
// Resolve.
SummonRate SummonRate::DeserializeSummonRate(const RowReader& json) {
    return SummonRate(json);
}

// Rebuilds the card references from cardid_, one entry per id and in the same order. For cardid_ =
// {12, 8, 12} there are three entries, the first and last from key 12. The name, quality and
// Weighted_ lists are neither used nor checked.
void SummonRate::Resolve(const Tables& tables) {
    // Dropping old entries makes a repeated Resolve replace the list rather than extend it.
    cardid_Ref_.clear();
    for (int id : cardid_) {
        // Adding an entry for each id, found or not, is what allows one index to be used for both
        // cardid_ and cardid_Ref_.
        cardid_Ref_.push_back(tables.TbCard().GetOrDefault(id));
    }
}

void SummonRate::TranslateText(const TextTranslator&) {}

// Prints the four source lists one after another instead of grouping them by card, so values for
// one card share an index rather than a place in the text.
std::string SummonRate::ToString() const {
    return RowText()
        .Add("id", id_)
        .Add("cardid", cardid_)
        .Add("name", name_)
        .Add("quality", quality_)
        .Add("Weighted", Weighted_)
        .Finish();
}

} // namespace summonRate

} // namespace cfg
