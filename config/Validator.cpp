// Index: helpers; references; lists and weights; heroes and monsters; base attributes; level tables;
// attributes; items; equipment; stages; rewards and idle rewards; summons; language and settings;
// skills and chapters; balance; skill events.
#include "config/Validator.h"
#include "config/Balance.h"
#include "config/ItemPages.h"

#include "core/AssetNames.h"
#include "core/Consts.h"
#include "core/NameKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

namespace cfg {

namespace {

using Zarn::Data::Consts;

// What the main city hands out on the first run: these rows must exist.
constexpr std::array<int, 5> kFirstRunCards = {1001, 1002, 1005, 1006, 1008};
constexpr std::array<int, 9> kFirstRunItems = {2000003, 2000005, 3000003, 3000005, 3000006,
                                               4000003, 4000005, 5000003, 5000005};
constexpr std::array<int, 9> kFirstRunEquipment = {101100, 102100, 103100, 202100, 304100,
                                                   311100, 401100, 532100, 603100};
constexpr int kFirstHeroId = 1001;
constexpr int kFirstMonsterId = 2001;
constexpr std::size_t kFormationSize = 5; // heroes in a battle formation
// Lower bounds, not exact counts: Stages() accepts more chapters, and more stages in a chapter,
// than these.
constexpr int kMinChapters = 3;
constexpr int kMinStagesPerChapter = 10;
// A std::size_t because AccountLevels() compares it directly with the size of the row list.
constexpr std::size_t kMinAccountLevels = 100;

// The two bands do not overlap and share their border: 1000000 is still equipment and 1000001 is
// the first item. EntryRef() relies on this to choose a table from the bare number, so a change to
// one bound needs the same change to the other.
bool IsItemEntry(int id) {
    return id > 1000000;
}
// Ids up to and including 100000 fall in neither band; as a reward entry they give nothing, and
// EntryRef() reports them.
bool IsEquipEntry(int id) {
    return id > 100000 && id <= 1000000;
}

// Raises the first letter if it is a lower-case ASCII letter and leaves the rest as it is, so
// "abc" becomes "Abc". An empty string, or one that starts with a digit or a capital, comes back
// unchanged.
std::string Capitalised(const std::string& res) {
    std::string name = res;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

// An exact, case-sensitive match against the figure list, which is why Monsters() capitalises a
// card's res before it asks.
bool IsHeroName(const std::string& name) {
    const auto& heroes = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
    return std::find(heroes.begin(), heroes.end(), name) != heroes.end();
}

// The row label for tables whose key field is called id. Rows with another key build their label
// where they are reported, such as "waveid 10012", or through RowName().
std::string Id(int id) {
    return fmt::format("id {}", id);
}

class Checker {
public:
    // `events` null: the tables' rules only.
    Checker(const Tables& tables, const SkillEventsRead* events, const AnimationDurations* durations,
            const BalanceLimits& limits)
        : t_(tables), events_(events), durations_(durations), limits_(limits) {}

    ValidationReport Run() {
        Rule("references resolve", [this] { References(); });
        Rule("parallel lists have equal lengths", [this] { ParallelLists(); });
        Rule("weights and counts are positive", [this] { PositiveWeights(); });
        Rule("20 heroes with ids 1001-1020", [this] { Heroes(); });
        Rule("monsters wear hero figures", [this] { Monsters(); });
        Rule("base attributes for every reachable quality and level", [this] { BaseAttributes(); });
        Rule("card level-ups: 499 rows by position", [this] { CardLevelUps(); });
        Rule("account levels", [this] { AccountLevels(); });
        Rule("attributes", [this] { Attributes(); });
        Rule("items the game names, every bag page", [this] { Items(); });
        Rule("equipment for every position and career", [this] { Equipment(); });
        Rule("stages: chapters, order, bosses, waves, rewards", [this] { Stages(); });
        Rule("reward chances and draws", [this] { Rewards(); });
        Rule("the summon pools offered", [this] { Summons(); });
        Rule("language keys in three languages", [this] { Language(); });
        Rule("settings 100007 and 100008", [this] { Settings(); });
        Rule("skills, skill effects and chapter info", [this] { SkillsAndChapters(); });
        Rule("balance: rising stages without walls, summon odds, equipment that counts",
             [this] { Balance(); });
        Rule("campaign aims: better equipment to the last chapter, a use for every drop, level prices "
             "below the attributes",
             [this] { CampaignAims(); });
        if (events_ != nullptr) {
            Rule("skill events of every hero", [this] { SkillEvents(); });
        }
        report_.durationsChecked = durations_ != nullptr;
        return std::move(report_);
    }

private:
    // Hands the check to the report under the rule's name, so that RulesPassed() can later judge
    // each rule by its number of violations.
    template <class F> void Rule(std::string name, F&& check) { report_.Rule(std::move(name), check); }

    // The single way by which the checks record a violation. An empty row or field means that the
    // problem concerns the whole table or row, and ToString() then leaves that part out.
    void Add(std::string_view table, std::string row, std::string field, std::string message) {
        report_.Add(std::string(table), std::move(row), std::move(field), std::move(message));
    }

    // A reference that must resolve: counts it, and reports `what` when `found` is false.
    void Ref(bool found, std::string_view table, const std::string& row, const std::string& field,
             const std::string& what) {
        // Counted before the test, so the total covers resolved and unresolved references alike.
        ++report_.referencesChecked;
        if (!found) {
            Add(table, row, field, what);
        }
    }

    // A reward entry id: an item above 1000000, an equipment piece above 100000, else nothing.
    void EntryRef(int id, std::string_view table, const std::string& row, const std::string& field) {
        // The number alone decides the table: 2000003 is looked up as an item, 101100 as
        // equipment. An id outside both bands has no table to be looked up in, so it is reported
        // without being counted as a checked reference.
        if (IsItemEntry(id)) {
            Ref(t_.TbItem().GetOrDefault(id) != nullptr, table, row, field, fmt::format("no item {}", id));
        } else if (IsEquipEntry(id)) {
            Ref(t_.TbEquip().GetOrDefault(id) != nullptr, table, row, field,
                fmt::format("no equipment {}", id));
        } else {
            Add(table, row, field,
                fmt::format("entry {} is neither an item nor equipment and gives nothing", id));
        }
    }

    // Item ids whose option row lists hero cards instead of items.
    std::set<int> DebrisOptionIds() const {
        // Items of type 4 are hero debris. Several of them may share one option row; the set keeps
        // its id once.
        std::set<int> ids;
        for (const auto& item : t_.TbItem().DataList()) {
            if (item.Type() == 4) {
                ids.insert(item.Optionid());
            }
        }
        return ids;
    }

    // ---- references ------------------------------------------------------------------------

    // Every reference field the table schema names (config/TableSchema.json), through each row's
    // VisitRefs; then the ids whose table depends on their value or on another field, which the schema
    // cannot name.
    void References() {
// Expands to one SchemaReferences() call for each table in ZARN_CFG_TABLES, so a table added to
// that list is checked here with no further change.
#define ZARN_CFG_SCHEMA_REFS(ns, Row, Tb) SchemaReferences(t_.Tb());
        ZARN_CFG_TABLES(ZARN_CFG_SCHEMA_REFS)
#undef ZARN_CFG_SCHEMA_REFS
        for (const auto& box : t_.TbRewardBox().DataList()) {
            // The index goes into the field name, so an entry can be found in a long list: the
            // third entry of a box is reported as itemid[2].
            for (std::size_t i = 0; i < box.Itemid().size(); ++i) {
                EntryRef(box.Itemid()[i], box.kAssetName, RowName(box), fmt::format("itemid[{}]", i));
            }
        }
        // Gathered before the loop because an option row does not say what its ids mean; that
        // depends on the items that point to it.
        const std::set<int> debris = DebrisOptionIds();
        for (const auto& option : t_.TbRewardOptional().DataList()) {
            for (std::size_t i = 0; i < option.Itemid().size(); ++i) {
                const int id = option.Itemid()[i];
                // One type 4 item pointing at the row is enough for all its entries to be read as
                // card ids. A card id such as 1005 would otherwise go to EntryRef(), which would
                // report it as neither an item nor equipment.
                if (debris.count(option.Id()) != 0) {
                    Ref(t_.TbCard().GetOrDefault(id) != nullptr, option.kAssetName, RowName(option),
                        fmt::format("itemid[{}]", i), fmt::format("hero debris names no card {}", id));
                } else {
                    EntryRef(id, option.kAssetName, RowName(option), fmt::format("itemid[{}]", i));
                }
            }
        }
        // The meaning of optionid depends on the item's type: types 3, 4 and 5 name an
        // optional-contents row, type 6 a random-bag row. For other types the field is not looked
        // at here.
        for (const auto& item : t_.TbItem().DataList()) {
            if (item.Type() == 3 || item.Type() == 4 || item.Type() == 5) {
                Ref(t_.TbRewardOptional().GetOrDefault(item.Optionid()) != nullptr, item.kAssetName,
                    RowName(item), "optionid",
                    fmt::format("no optional-contents row {} for an item of type {}", item.Optionid(),
                                item.Type()));
            } else if (item.Type() == 6) {
                Ref(t_.TbRewardRandBox().GetOrDefault(item.Optionid()) != nullptr, item.kAssetName,
                    RowName(item), "optionid", fmt::format("no random-bag row {}", item.Optionid()));
            }
        }
    }

    // Walks the reference fields that a row reports about itself. The row passes the id and
    // whether it resolved; this function only decides whether the id counts as a reference and
    // builds the text.
    template <class Tb> void SchemaReferences(const Tb& table) {
        using Row = typename Tb::RowType;
        for (const Row& row : table.DataList()) {
            row.VisitRefs([&](const RefField& field, std::ptrdiff_t element, int id, bool resolved) {
                // Such ids are left out of the count of checked references too. With a noneBelow
                // of 1, an id of 0 is skipped, while 1 must resolve.
                if (id < field.noneBelow) {
                    return; // names no row on purpose (an empty slot, no skill)
                }
                // Builds a path such as cost1[1].id: the key, then the index if the field is a
                // list (element is negative for a single value), then the member if the list holds
                // structures.
                std::string path(field.key);
                if (element >= 0) {
                    path += fmt::format("[{}]", element);
                }
                if (!field.member.empty()) {
                    path += "." + std::string(field.member);
                }
                Ref(resolved, Row::kAssetName, RowName(row), path, fmt::format("no {} {}", field.noun, id));
            });
        }
    }

    // "id 1005", "waveid 10012", "key \"k_btn_ok\"": a row by its key field.
    template <class Row> static std::string RowName(const Row& row) {
        // Decided at compile time from the type of the key: text keys are put in quotes, which
        // keeps an empty key or one with spaces readable, and numbers are printed bare.
        if constexpr (std::is_same_v<typename Row::KeyType, std::string>) {
            return fmt::format("{} \"{}\"", Row::kKeyField, row.TableKey());
        } else {
            return fmt::format("{} {}", Row::kKeyField, row.TableKey());
        }
    }

    // ---- lists and weights -----------------------------------------------------------------

    void SameLength(std::string_view table, const std::string& row, const char* firstKey, std::size_t first,
                    const char* key, std::size_t length) {
        // The first list is the yardstick and the violation is put on the other one. Two empty
        // lists agree, so callers that cannot accept an empty list must test for that themselves.
        if (length != first) {
            Add(table, row, key, fmt::format("{} entries where {} has {}", length, firstKey, first));
        }
    }

    // Lists of one row belong together by position: entry i of the counts or weights goes with
    // entry i of the ids. A difference in length would leave some entry without its partner, so
    // each list is compared with the id list of its row.
    void ParallelLists() {
        for (const auto& box : t_.TbRewardBox().DataList()) {
            SameLength(box.kAssetName, Id(box.Id()), "itemid", box.Itemid().size(), "itemnum",
                       box.Itemnum().size());
            SameLength(box.kAssetName, Id(box.Id()), "itemid", box.Itemid().size(), "weight",
                       box.Weight().size());
            // An empty box would pass the comparisons above whenever its other lists are empty as
            // well, so it is tested separately.
            if (box.Itemid().empty()) {
                Add(box.kAssetName, Id(box.Id()), "itemid", "an empty box cannot be drawn from");
            }
        }
        for (const auto& option : t_.TbRewardOptional().DataList()) {
            SameLength(option.kAssetName, Id(option.Id()), "itemid", option.Itemid().size(), "itemnum",
                       option.Itemnum().size());
        }
        // This table's key is boxid, not id, so the label is spelled out instead of coming from
        // Id().
        for (const auto& bag : t_.TbRewardRandBox().DataList()) {
            const std::string row = fmt::format("boxid {}", bag.Boxid());
            SameLength(bag.kAssetName, row, "itemid", bag.Itemid().size(), "itemnum", bag.Itemnum().size());
            SameLength(bag.kAssetName, row, "itemid", bag.Itemid().size(), "rate", bag.Rate().size());
            SameLength(bag.kAssetName, row, "itemid", bag.Itemid().size(), "typenum", bag.Typenum().size());
        }
        // Balance() skips a pool whose quality and weight lists differ in length and leaves the
        // report to this check; the two must be changed together.
        for (const auto& pool : t_.TbSummonRate().DataList()) {
            SameLength(pool.kAssetName, Id(pool.Id()), "cardid", pool.Cardid().size(), "Weighted",
                       pool.Weighted().size());
            SameLength(pool.kAssetName, Id(pool.Id()), "cardid", pool.Cardid().size(), "name",
                       pool.Name().size());
            SameLength(pool.kAssetName, Id(pool.Id()), "cardid", pool.Cardid().size(), "quality",
                       pool.Quality().size());
        }
    }

    // Reports each offending element with its index, not just the first. Zero is refused as well
    // as negative numbers, and an empty list passes.
    void Positive(const std::vector<int>& values, std::string_view table, const std::string& row,
                  const char* key) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] <= 0) {
                Add(table, row, fmt::format("{}[{}]", key, i), fmt::format("{} is not positive", values[i]));
            }
        }
    }

    // Looks at each value on its own and never pairs lists, so it needs no equal lengths and still
    // gives useful results for rows that ParallelLists() has reported.
    void PositiveWeights() {
        for (const auto& box : t_.TbRewardBox().DataList()) {
            Positive(box.Weight(), box.kAssetName, Id(box.Id()), "weight");
            Positive(box.Itemnum(), box.kAssetName, Id(box.Id()), "itemnum");
        }
        for (const auto& option : t_.TbRewardOptional().DataList()) {
            Positive(option.Itemnum(), option.kAssetName, Id(option.Id()), "itemnum");
        }
        for (const auto& bag : t_.TbRewardRandBox().DataList()) {
            Positive(bag.Itemnum(), bag.kAssetName, fmt::format("boxid {}", bag.Boxid()), "itemnum");
        }
        for (const auto& pool : t_.TbSummonRate().DataList()) {
            Positive(pool.Weighted(), pool.kAssetName, Id(pool.Id()), "Weighted");
        }
    }

    // ---- heroes and monsters ---------------------------------------------------------------

    void Heroes() {
        // The figure list drives the check, not the card table: for each name the card that
        // belongs to it is looked up, so a card that does not exist is noticed.
        const auto& names = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
        // These collect what the heroes cover as a group. They are filled in the loop and judged
        // after it, because a gap belongs to no single card.
        std::set<int> factions;
        std::set<int> careers;
        std::set<std::array<int, 3>> multipliers;
        bool melee = false;
        bool ranged = false;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The first name gives 1001 and the twentieth 1020.
            const int id = kFirstHeroId + static_cast<int>(i);
            const auto* card = t_.TbCard().GetOrDefault(id);
            // A hero without a card adds nothing to the sets, so if it was the only one of its
            // faction or career, the tests after the loop report that gap too.
            if (card == nullptr) {
                Add(card::Card::kAssetName, Id(id), "", fmt::format("no hero card for {}", names[i]));
                continue;
            }
            // Works on a copy, since the original spelling is still needed for the message.
            std::string lower(names[i]);
            // The parameter is an unsigned char because std::tolower is undefined for negative
            // values other than EOF, which a plain char outside ASCII may have.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (card->Res() != lower) {
                Add(card->kAssetName, Id(id), "res",
                    fmt::format("\"{}\" should be \"{}\", hero {} in lower case", card->Res(), lower,
                                names[i]));
            }
            // The quality a card starts with, before evolutions. BaseAttributes() builds on it to
            // work out which base rows a hero needs.
            if (card->Quality() < 1 || card->Quality() > 3) {
                Add(card->kAssetName, Id(id), "quality",
                    fmt::format("initial quality {} is not 1, 2 or 3", card->Quality()));
            }
            if (card->Occup() < 1 || card->Occup() > 5) {
                Add(card->kAssetName, Id(id), "occup", fmt::format("career {} is not 1 to 5", card->Occup()));
            }
            factions.insert(card->Factions());
            careers.insert(card->Occup());
            (card->Occup() == 1 || card->Occup() == 4 ? melee : ranged) = true;
            if (card->Atk() <= 0 || card->Def() <= 0 || card->Hp() <= 0) {
                Add(card->kAssetName, Id(id), "atk", "multipliers must be positive");
            }
            // The three multipliers count as one value, so two heroes are alike only if attack,
            // defence and hit points all match.
            multipliers.insert({card->Atk(), card->Def(), card->Hp()});
        }
        // The number of the faction that nobody has goes into the message; the row stays empty
        // because no particular card is at fault.
        for (int f = 1; f <= 6; ++f) {
            if (factions.count(f) == 0) {
                Add(card::Card::kAssetName, "", "factions", fmt::format("no hero of faction {}", f));
            }
        }
        for (int c = 1; c <= 5; ++c) {
            if (careers.count(c) == 0) {
                Add(card::Card::kAssetName, "", "occup", fmt::format("no hero of career {}", c));
            }
        }
        if (!melee || !ranged) {
            Add(card::Card::kAssetName, "", "occup",
                "heroes must include melee (careers 1, 4) and ranged fighters");
        }
        // With 20 names at least 10 different triples are needed: 9 are reported, 10 pass. The set
        // has already merged equal ones.
        if (multipliers.size() < names.size() / 2) {
            Add(card::Card::kAssetName, "", "atk", "too few heroes differ in their multipliers");
        }
        // These ids also fall in the range of the loop above when the figure list has 20 names, so
        // an absent card is then reported twice: as a hero without a card and as a first-run card.
        for (int id : kFirstRunCards) {
            if (t_.TbCard().GetOrDefault(id) == nullptr) {
                Add(card::Card::kAssetName, Id(id), "", "first-run card missing");
            }
        }
    }

    // Monsters reuse the hero figures, so a monster's res must lead to a name in the figure list.
    // The number of monsters is kept only to notice a card table that has none.
    void Monsters() {
        int monsters = 0;
        for (const auto& card : t_.TbCard().DataList()) {
            if (card.Id() < kFirstMonsterId) {
                continue;
            }
            ++monsters;
            // The res is compared after its first letter is raised, so a monster card may spell it
            // in lower case as the hero cards do.
            if (!IsHeroName(Capitalised(card.Res()))) {
                Add(card.kAssetName, Id(card.Id()), "res",
                    fmt::format("\"{}\" is not a hero figure", card.Res()));
            }
        }
        if (monsters == 0) {
            Add(card::Card::kAssetName, "", "id", "no monster cards (ids 2001 and above)");
        }
    }

    // ---- base attributes -------------------------------------------------------------------

    void BaseAttributes() {
        // Qualities in 64 bits: an evolution adds to the table's quality, which may be as large as an int.
        std::set<std::pair<long long, int>> present;
        // Rows are indexed by the pair of quality and level, because that pair, not the row's id,
        // is what a fighter's base values are looked up by.
        for (const auto& row : t_.TbCardBaseAttr().DataList()) {
            present.insert({row.Quality(), row.Level()});
        }
        // Every (quality, level) a hero can reach: levels up to its cap, one quality per evolution.
        std::map<std::pair<long long, int>, std::string> needed;
        // Monsters are passed over here: their quality and level come from the waves they appear
        // in, which the second loop adds.
        for (const auto& card : t_.TbCard().DataList()) {
            if (card.Id() >= kFirstMonsterId) {
                continue;
            }
            // A hero that starts at quality 1 has its own level cap and keeps its quality
            // throughout; the others go up to CardMAXLv and gain quality on the way.
            const int top = card.Quality() <= 1 ? Consts::GreenMAXLv : Consts::CardMAXLv;
            for (int level = 1; level <= top; ++level) {
                // Each full hundred levels adds one quality. A hero that starts at 2 needs quality
                // 2 for levels 1 to 100, quality 3 from 101 and quality 4 from 201. The division
                // uses level - 1 so that level 100 still belongs to the old quality, and the cast
                // comes before the addition so that the sum is made in 64 bits.
                const long long quality = card.Quality() <= 1
                                              ? card.Quality()
                                              : static_cast<long long>(card.Quality()) + (level - 1) / 100;
                // emplace keeps an entry that is already there, so the message names the first
                // card that reaches a pair, and a pair shared by many heroes is reported once.
                needed.emplace(std::pair{quality, level}, fmt::format("card {}", card.Id()));
            }
        }
        for (const auto& wave : t_.TbMonsterWave().DataList()) {
            // The five slots are separate fields of the row; the table of (id, quality, level)
            // lets one loop treat them alike. WaveFighters() reads them in the same layout.
            const std::array<std::array<int, 3>, 5> slots = {
                std::array{wave.Monsterid1(), wave.Monsterquality1(), wave.Monsterlevel1()},
                std::array{wave.Monsterid2(), wave.Monsterquality2(), wave.Monsterlevel2()},
                std::array{wave.Monsterid3(), wave.Monsterquality3(), wave.Monsterlevel3()},
                std::array{wave.Monsterid4(), wave.Monsterquality4(), wave.Monsterlevel4()},
                std::array{wave.Monsterid5(), wave.Monsterquality5(), wave.Monsterlevel5()}};
            for (std::size_t k = 0; k < slots.size(); ++k) {
                // An id below 1000 marks an empty slot, whose quality and level mean nothing.
                // Stages() and WaveFighters() use the same limit; the three must agree, or a slot
                // would count as a fighter in one rule and as empty in another.
                if (slots[k][0] >= 1000) {
                    needed.emplace(std::pair{static_cast<long long>(slots[k][1]), slots[k][2]},
                                   fmt::format("wave {} slot {}", wave.Waveid(), k + 1));
                }
            }
        }
        // The map is sorted, so the gaps come out by quality and then by level, whatever the order
        // of cards and waves.
        for (const auto& [pair, who] : needed) {
            if (present.count(pair) == 0) {
                Add(cardBaseAttr::CardBaseAttr::kAssetName, "", "quality, level",
                    fmt::format("no row for quality {}, level {} (reached by {})", pair.first, pair.second,
                                who));
            }
        }
    }

    // ---- level tables ----------------------------------------------------------------------

    void CardLevelUps() {
        // Rows are read by position, not by id: row 0 serves level 1, row 1 level 2. The id
        // appears in the message only, to help find the row in the file.
        const auto& rows = t_.TbCardLevelUp().DataList();
        const std::string_view table = cardLevelUp::CardLevelUp::kAssetName;
        // The top level needs no row, since nothing follows it. Additional rows at the end are
        // accepted and not examined.
        if (rows.size() < static_cast<std::size_t>(Consts::CardMAXLv - 1)) {
            Add(table, "", "",
                fmt::format("{} rows; every stored level 1 to {} needs one", rows.size(),
                            Consts::CardMAXLv - 1));
        }
        // The prices of the latest plain level-up, which the next plain row is compared with.
        // Starting at 0 lets the first row pass with any positive price.
        int lastExp = 0;
        int lastGold = 0;
        // Bounded by both the table and the level cap, so a table that is too short is still
        // checked as far as it goes.
        for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(Consts::CardMAXLv - 1); ++i) {
            const auto& row = rows[i];
            const int level = static_cast<int>(i) + 1;
            const std::string where = fmt::format("level {} (id {})", level, row.Id());
            // The kind of row follows from its level. Hundreds must be tested before tens, because
            // 100 is also a multiple of 10 and would otherwise be judged as a star-up: level 100
            // is an evolution, 110 a star-up, 111 a plain level-up.
            if (level % 100 == 0) {
                if (row.Card2() <= 0) {
                    Add(table, where, "card2", "an evolution row needs card2 > 0");
                }
            } else if (level % 10 == 0) {
                // card2 is what sets an evolution apart, so a star-up row that asks for it is
                // refused even if its card1 is right.
                if (row.Card1() <= 0 || row.Card2() > 0) {
                    Add(table, where, "card1", "a star-up row needs card1 > 0 and card2 = 0");
                }
            } else {
                if (row.Card1() > 0 || row.Card2() > 0) {
                    Add(table, where, "card1", "a plain level-up row needs card1 = card2 = 0");
                }
                // Only a drop is refused, so neighbouring levels may cost the same. Exp and gold
                // are judged separately: a fall in one is reported even if the other rises.
                if (row.Exp() <= 0 || row.Gold() <= 0 || row.Exp() < lastExp || row.Gold() < lastGold) {
                    Add(table, where, "exp", "plain level-ups need positive, rising exp and gold prices");
                }
                // Kept even when the row has just been reported, so one outlier does not mark all
                // that follow. With prices 100, 900, 200, 300 only the 200 is reported. Star-up
                // and evolution rows do not get here, so level 11 is compared with level 9.
                lastExp = row.Exp();
                lastGold = row.Gold();
            }
        }
    }

    void AccountLevels() {
        // As with the card level-ups, the position of a row gives its level: the row at index 0 is
        // reported as level 1.
        const auto& rows = t_.TbAccountLevelUp().DataList();
        if (rows.size() < kMinAccountLevels) {
            Add(accountlevelup::AccountLevelUp::kAssetName, "", "",
                fmt::format("{} rows, at least {} needed", rows.size(), kMinAccountLevels));
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Exp() <= 0) {
                Add(rows[i].kAssetName, fmt::format("level {}", i + 1), "exp", "must be positive");
            }
        }
    }

    // ---- attributes ------------------------------------------------------------------------

    void Attributes() {
        // Attributes stored as plain amounts; in the table they must be of type 1. Equipment()
        // uses the same type to tell flat bonuses from percentages.
        const std::array<int, 3> plain = {Consts::ATK_ID, Consts::DEF_ID, Consts::HP_ID};
        // Attributes stored as fractions in ten-thousandths, so that whole numbers are enough:
        // 2500 stands for 25%. Any type but 1 is accepted for them.
        const std::array<int, 8> scaled = {Consts::HIT_ID,     Consts::DODGE_ID,   Consts::CRITICAL_ID,
                                           Consts::CRI_DMG_ID, Consts::ATK_SPD_ID, Consts::ATK_ADD_ID,
                                           Consts::DEF_ADD_ID, Consts::HP_ADD_ID};
        // Takes the expected kind as a flag so both lists share the same tests. It returns early
        // on an absent row, since the other tests read from it.
        auto check = [&](int id, bool isPlain) {
            const auto* row = t_.TbAttribute().GetOrDefault(id);
            if (row == nullptr) {
                Add(attribute::Attribute::kAssetName, Id(id), "", "attribute missing");
                return;
            }
            if (row->Name().empty()) {
                Add(row->kAssetName, Id(id), "name", "display name is empty");
            }
            // One comparison covers both mistakes: a flat attribute whose type is not 1, and a
            // percentage attribute whose type is 1.
            if ((row->Type() == 1) != isPlain) {
                Add(row->kAssetName, Id(id), "type",
                    isPlain ? "a flat attribute needs type 1"
                            : "a percentage attribute is kept in ten-thousandths (type not 1)");
            }
        };
        for (int id : plain) {
            check(id, true);
        }
        for (int id : scaled) {
            check(id, false);
        }
    }

    // ---- items -----------------------------------------------------------------------------

    void Items() {
        std::vector<int> named = {Consts::ITEM_COIN_ID,   Consts::ITEM_DIA_ID,    Consts::ITEM_EXP_ID,
                                  Consts::ITEM_KJY_ID,    Consts::ITEM_HG_ID,     Consts::ITEM_CKJ1_ID,
                                  Consts::ITEM_CKJ2_ID,   Consts::ITEM_CKJ3_ID,   Consts::ITEM_CKJ4_ID,
                                  Consts::MAT_BLUE_ID,    Consts::MAT_PURPLE_ID,  Consts::MAT_PURPLE1_ID,
                                  Consts::MAT_PURPLE2_ID, Consts::MAT_PURPLE3_ID, Consts::MAT_PURPLE4_ID,
                                  Consts::MAT_PURPLE5_ID, Consts::MAT_PURPLE6_ID};
        named.insert(named.end(), kFirstRunItems.begin(), kFirstRunItems.end());
        for (int id : named) {
            if (t_.TbItem().GetOrDefault(id) == nullptr) {
                Add(item::Item::kAssetName, Id(id), "", "an item the game names is missing");
            }
        }
        std::set<int> pages;
        std::set<int> types;
        bool unlimited = false;
        bool limited = false;
        for (const auto& row : t_.TbItem().DataList()) {
            pages.insert(BagPageOfItemType(row.Type()));
            types.insert(row.Type());
            // A negative stack limit never gets here: the table's load refuses it.
            (row.Overlay() == 0 ? unlimited : limited) = true;
            if (row.Type() == 4) {
                Debris(row);
            }
        }
        for (int page : {1, 2, 3, 4, 10}) {
            if (pages.count(page) == 0) {
                Add(item::Item::kAssetName, "", "type", fmt::format("no item shows on bag page {}", page));
            }
        }
        for (int type : {3, 4, 5, 6}) {
            if (types.count(type) == 0) {
                Add(item::Item::kAssetName, "", "type", fmt::format("no item of type {}", type));
            }
        }
        if (!unlimited || !limited) {
            Add(item::Item::kAssetName, "", "overlay",
                "items need both unlimited (0) and finite stack limits");
        }
    }

    // Hero debris is exchanged at the cost of its first hero's quality; only qualities 2 and 3
    // have a cost setting, so other debris could never be used.
    void Debris(const item::Item& row) {
        // The empty list is tested together with the absent row because front() on an empty vector
        // is undefined. The return then keeps the code below from using either.
        const auto* option = t_.TbRewardOptional().GetOrDefault(row.Optionid());
        if (option == nullptr || option->Itemid().empty()) {
            Add(row.kAssetName, Id(row.Id()), "optionid", "hero debris names no heroes to become");
            return;
        }
        // Only the first hero decides the cost, so the others on the list are not judged here. An
        // id without a card is treated like a wrong quality, as neither leads to a cost.
        const auto* first = t_.TbCard().GetOrDefault(option->Itemid().front());
        if (first == nullptr || (first->Quality() != 2 && first->Quality() != 3)) {
            Add(row.kAssetName, Id(row.Id()), "optionid",
                fmt::format("hero debris whose first hero {} is not of quality 2 or 3 cannot be exchanged",
                            option->Itemid().front()));
        }
    }

    // ---- equipment -------------------------------------------------------------------------

    void Equipment() {
        // Presence only; the contents of these rows are covered by the loop over all equipment
        // below.
        for (int id : kFirstRunEquipment) {
            if (t_.TbEquip().GetOrDefault(id) == nullptr) {
                Add(equip::Equip::kAssetName, Id(id), "", "first-run equipment missing");
            }
        }
        // The pairs of position and career that at least one piece serves. Five of each give 25
        // pairs that must all be present at the end.
        std::set<std::pair<int, int>> slots;
        bool flat = false;
        bool percent = false;
        for (const auto& row : t_.TbEquip().DataList()) {
            if (row.Position() < 1 || row.Position() > 5) {
                Add(row.kAssetName, Id(row.Id()), "position",
                    fmt::format("{} is not 1 to 5", row.Position()));
            }
            if (row.Career() < 1 || row.Career() > 5) {
                Add(row.kAssetName, Id(row.Id()), "career", fmt::format("{} is not 1 to 5", row.Career()));
            }
            // EntryRef() finds the table by the size of the id. A piece numbered 1000001 would be
            // looked up among the items when a reward names it, and so could not be given out.
            if (!IsEquipEntry(row.Id())) {
                Add(row.kAssetName, Id(row.Id()), "id", "equipment ids lie above 100000 and at most 1000000");
            }
            // Entered even if position or career was out of range; such a pair matches none of the
            // 25 looked for below, so it cannot hide a gap.
            slots.insert({row.Position(), row.Career()});
            const std::array<int, 4> attrs = {row.Attr1(), row.Attr2(), row.Attr3(), row.Attr4()};
            for (std::size_t k = 0; k < attrs.size(); ++k) {
                // Zero or less marks an unused attribute slot, which is neither a reference nor
                // counted as one.
                if (attrs[k] <= 0) {
                    continue;
                }
                const auto* attr = t_.TbAttribute().GetOrDefault(attrs[k]);
                // The slots are numbered from 1 in the table, hence k + 1: index 0 is reported as
                // attr1.
                Ref(attr != nullptr, row.kAssetName, Id(row.Id()), fmt::format("attr{}", k + 1),
                    fmt::format("attribute {} is not in the attribute table", attrs[k]));
                // The kind is known only from the attribute's own row, so an unresolved id counts
                // neither as flat nor as percentage.
                if (attr != nullptr) {
                    (attr->Type() == 1 ? flat : percent) = true;
                }
            }
        }
        // Each pair is asked for separately, so the report names the exact combination for which a
        // hero would find nothing to wear.
        for (int position = 1; position <= 5; ++position) {
            for (int career = 1; career <= 5; ++career) {
                if (slots.count({position, career}) == 0) {
                    Add(equip::Equip::kAssetName, "", "position, career",
                        fmt::format("no piece for position {} and career {}", position, career));
                }
            }
        }
        if (!flat || !percent) {
            Add(equip::Equip::kAssetName, "", "attr1", "equipment needs both flat and percentage attributes");
        }
    }

    // ---- stages ----------------------------------------------------------------------------

    // Stages in play order: by chapter, then by stage number.
    std::vector<const mainstage::MainStage*> PlayOrder() const {
        // Holds pointers into the table's own rows, which stay valid as long as the Tables do;
        // nothing is copied.
        std::vector<const mainstage::MainStage*> order;
        for (const auto& stage : t_.TbMainStage().DataList()) {
            order.push_back(&stage);
        }
        // The sort is stable so that two rows with the same chapter and stage number keep their
        // table order and the report is the same on each run.
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return a->Chapter() != b->Chapter() ? a->Chapter() < b->Chapter() : a->Stage() < b->Stage();
        });
        return order;
    }

    // Works in play order rather than table order, and checks first the chain of all stages, then
    // each chapter by itself, then the monster waves.
    void Stages() {
        const std::string_view table = mainstage::MainStage::kAssetName;
        const auto order = PlayOrder();
        // Ends the rule here: with no stages, the tests for chapters would only repeat the same
        // problem in other words.
        if (order.empty()) {
            Add(table, "", "", "no stages");
            return;
        }
        std::map<int, std::vector<const mainstage::MainStage*>> chapters;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Stages are added in play order, so each chapter's list is already sorted by stage
            // number.
            chapters[order[i]->Chapter()].push_back(order[i]);
            // Ids must run on without a gap across chapter borders too: if chapter 1 ends with id
            // 10, chapter 2 must start with 11. The sum is made in 64 bits because the previous id
            // may be the largest int.
            if (i > 0 && order[i]->Id() != static_cast<long long>(order[i - 1]->Id()) + 1) {
                Add(table, Id(order[i]->Id()), "id",
                    fmt::format("play order needs consecutive ids: follows stage {}", order[i - 1]->Id()));
            }
            // The idle reward's id is the stage id + 10000, which need not fit an int.
            const long long idleId = static_cast<long long>(order[i]->Id()) + 10000;
            // The range is tested first, and || then skips the lookup, so the cast to int is
            // reached only by values that fit. Stage 1 leads to idle reward 10001.
            if (idleId > std::numeric_limits<int>::max() ||
                t_.TbLayReward().GetOrDefault(static_cast<int>(idleId)) == nullptr) {
                Add(layreward::LayReward::kAssetName, fmt::format("id {}", idleId), "",
                    fmt::format("stage {} has no idle reward row", order[i]->Id()));
            }
        }
        if (chapters.size() < static_cast<std::size_t>(kMinChapters)) {
            Add(table, "", "chapter",
                fmt::format("{} chapters, at least {} needed", chapters.size(), kMinChapters));
        }
        // The map goes through the chapters in rising order. Chapter numbers themselves may have
        // gaps; only their count is checked above.
        for (const auto& [chapter, stages] : chapters) {
            if (stages.size() < static_cast<std::size_t>(kMinStagesPerChapter)) {
                Add(table, "", "stage",
                    fmt::format("chapter {} has {} stages, at least {} needed", chapter, stages.size(),
                                kMinStagesPerChapter));
            }
            for (std::size_t i = 0; i < stages.size(); ++i) {
                // Written as i + 1 so that nothing is subtracted from an unsigned size.
                const bool last = i + 1 == stages.size();
                // Since the list is sorted, the position gives the expected number. A duplicate
                // shifts everything after it: with 1, 2, 2, 3 the third and the fourth stage are
                // reported, as they should be 3 and 4.
                if (stages[i]->Stage() != static_cast<int>(i) + 1) {
                    Add(table, Id(stages[i]->Id()), "stage",
                        fmt::format("chapter {} should number its stages 1, 2, ...", chapter));
                }
                // Together with the next test this fixes the type of every stage in a chapter: 1
                // for all but the last, 2 for the last. Balance() relies on the type to allow
                // bosses a larger step.
                if (last && stages[i]->Stagetype() != 2) {
                    Add(table, Id(stages[i]->Id()), "stagetype",
                        "the last stage of a chapter is a boss stage (2)");
                }
                if (!last && stages[i]->Stagetype() != 1) {
                    Add(table, Id(stages[i]->Id()), "stagetype",
                        "only the last stage of a chapter is a boss stage");
                }
            }
        }
        // Requires at least one wave in the whole table with fewer than five enemies, so that the
        // data makes use of empty slots.
        bool emptySlot = false;
        for (const auto& wave : t_.TbMonsterWave().DataList()) {
            const std::array<int, 5> ids = {wave.Monsterid1(), wave.Monsterid2(), wave.Monsterid3(),
                                            wave.Monsterid4(), wave.Monsterid5()};
            // Ids from 1000 up are fighters, the same border that BaseAttributes() uses for the
            // slots.
            const auto fighters = std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 1000; });
            emptySlot = emptySlot || fighters < 5;
            if (fighters == 0) {
                Add(wave.kAssetName, fmt::format("waveid {}", wave.Waveid()), "monsterid1",
                    "a wave without enemies");
            }
        }
        if (!emptySlot) {
            Add(monsterwave::MonsterWave::kAssetName, "", "monsterid1", "no wave has an empty slot");
        }
    }

    // ---- rewards ---------------------------------------------------------------------------

    void Rate(int rate, std::string_view table, const std::string& row, std::string field) {
        // Chances are in ten-thousandths, both ends included: 0 never pays, 2500 pays one time in
        // four and 10000 pays for certain.
        if (rate < 0 || rate > Consts::FloatToINT) {
            Add(table, row, std::move(field), fmt::format("chance {} is not 0 to 10000", rate));
        }
    }

    // An entry without a box (id 0: the reference rule passes it over) must not have a chance to pay.
    void BoxWithChance(int box, int rate, std::string_view table, const std::string& row, std::string field) {
        // A box id below 1 means that there is no box. With a rate of 0 that is an ordinary unused
        // entry; only the combination with a positive chance is reported.
        if (box < 1 && rate > 0) {
            Add(table, row, std::move(field), fmt::format("a chance of {} but no box to draw from", rate));
        }
    }

    // Checks the numbers that decide whether and how often a box pays. Whether the boxes exist is
    // the concern of the reference rule.
    void Rewards() {
        for (const auto& reward : t_.TbReward().DataList()) {
            // Pairs each number of draws with its chance. This array and boxes share the index, so
            // k = 0 stands for boxnum1, rate1 and itembox1.
            const std::array<std::pair<int, int>, 5> draws = {
                std::pair{reward.Boxnum1(), reward.Rate1()}, std::pair{reward.Boxnum2(), reward.Rate2()},
                std::pair{reward.Boxnum3(), reward.Rate3()}, std::pair{reward.Boxnum4(), reward.Rate4()},
                std::pair{reward.Boxnum5(), reward.Rate5()}};
            const std::array<int, 5> boxes = {reward.Itembox1(), reward.Itembox2(), reward.Itembox3(),
                                              reward.Itembox4(), reward.Itembox5()};
            for (std::size_t k = 0; k < draws.size(); ++k) {
                BoxWithChance(boxes[k], draws[k].second, reward.kAssetName, Id(reward.Id()),
                              fmt::format("itembox{}", k + 1));
                Rate(draws[k].second, reward.kAssetName, Id(reward.Id()), fmt::format("rate{}", k + 1));
                // The number of draws matters only if the box can pay at all, so an unused entry
                // may keep 0 in both fields.
                if (draws[k].second > 0 && draws[k].first < 1) {
                    Add(reward.kAssetName, Id(reward.Id()), fmt::format("boxnum{}", k + 1),
                        "a box that can pay needs at least one draw");
                }
            }
            if (reward.Exp() < 0) {
                Add(reward.kAssetName, Id(reward.Id()), "exp", "negative account experience");
            }
        }
        // An idle reward has three boxes and one direct item, each with its own chance. The boxes
        // go through the same two helpers as the rewards above.
        for (const auto& idle : t_.TbLayReward().DataList()) {
            Rate(idle.Rate1(), idle.kAssetName, Id(idle.Id()), "rate1");
            Rate(idle.Rate2(), idle.kAssetName, Id(idle.Id()), "rate2");
            Rate(idle.Rate3(), idle.kAssetName, Id(idle.Id()), "rate3");
            BoxWithChance(idle.Box1(), idle.Rate1(), idle.kAssetName, Id(idle.Id()), "box1");
            BoxWithChance(idle.Box2(), idle.Rate2(), idle.kAssetName, Id(idle.Id()), "box2");
            BoxWithChance(idle.Box3(), idle.Rate3(), idle.kAssetName, Id(idle.Id()), "box3");
            // The same rule as for a box, applied to the item: an id below 1 is accepted only when
            // nothing can be won with it.
            if (idle.Itemid() < 1 && idle.Rate() > 0) {
                Add(idle.kAssetName, Id(idle.Id()), "itemid",
                    fmt::format("a chance of {} but no item to give", idle.Rate()));
            }
            if (idle.Countexp() < 0 || idle.Exp() < 0 || idle.Gold() < 0) {
                Add(idle.kAssetName, Id(idle.Id()), "gold", "idle rates cannot be negative");
            }
        }
    }

    // ---- summons ---------------------------------------------------------------------------

    void Summons() {
        const std::string_view table = summon::Summon::kAssetName;
        for (int id : Consts::SUMMON_POOL_IDS) {
            const auto* row = t_.TbSummon().GetOrDefault(id);
            if (row == nullptr) {
                Add(table, Id(id), "", "summon page missing");
                continue;
            }
            const auto& one = row->Cost1();
            const auto& ten = row->Cost10();
            if ((one.size() != 1 && one.size() != 2) || one.size() != ten.size()) {
                Add(table, Id(id), "cost1",
                    "one-draw and ten-draw prices need one or two entries each, alike");
                continue;
            }
            for (const auto* list : {&one, &ten}) {
                for (const auto& cost : *list) {
                    if (cost.Num() <= 0) {
                        Add(table, Id(id), list == &one ? "cost1" : "cost10", "a price must be positive");
                    }
                }
            }
            if (one.size() == 2) {
                // A ticket (item type 2) is tried first; the fallback is a stock currency (type 1:
                // diamonds, likability points), which the price display shows as the second currency.
                for (const auto* list : {&one, &ten}) {
                    const auto* ticket = (*list)[1].Id_Ref();
                    if (ticket != nullptr && ticket->Type() != 2) {
                        Add(table, Id(id), list == &one ? "cost1[1].id" : "cost10[1].id",
                            "the first-tried price is a ticket (type 2)");
                    }
                    const auto* fallback = (*list)[0].Id_Ref();
                    if (fallback != nullptr && fallback->Type() != 1) {
                        Add(table, Id(id), list == &one ? "cost1[0].id" : "cost10[0].id",
                            "the fallback price is a stock currency (type 1)");
                    }
                }
            }
            const auto* pool = row->Poolid_Ref();
            if (pool == nullptr) {
                continue;
            }
            long long sum = 0;
            for (std::size_t i = 0; i < pool->Cardid().size(); ++i) {
                const int card = pool->Cardid()[i];
                if (card < kFirstHeroId || card >= kFirstHeroId + 20) {
                    Add(pool->kAssetName, Id(pool->Id()), fmt::format("cardid[{}]", i),
                        fmt::format("{} is not a hero", card));
                }
                if (i < pool->Weighted().size()) {
                    sum += pool->Weighted()[i];
                }
            }
            if (pool->Cardid().empty() || sum <= 0) {
                Add(pool->kAssetName, Id(pool->Id()), "Weighted",
                    "a pool needs heroes with a positive weight sum");
            }
        }
    }

    // ---- language and settings -------------------------------------------------------------

    void Language() {
        for (std::string_view key :
             {Consts::KTipCoin, Consts::KTipExp, Consts::KTipNotEnough, Consts::KTipDevelop,
              Consts::KTipUnableUse, Consts::KTipInsufficientMat}) {
            if (t_.TbLanguage().GetOrDefault(std::string(key)) == nullptr) {
                Add(langue::Language::kAssetName, fmt::format("key \"{}\"", key), "",
                    "a key the game looks up is missing");
            }
        }
        // The equipment popups' position and career names.
        for (int i = 1; i <= 5; ++i) {
            for (const std::string& key :
                 {Zarn::Data::NameKeys::Position(i), Zarn::Data::NameKeys::Career(i)}) {
                if (t_.TbLanguage().GetOrDefault(key) == nullptr) {
                    Add(langue::Language::kAssetName, fmt::format("key \"{}\"", key), "",
                        "a key the game looks up is missing");
                }
            }
        }
        // Every card, item, equipment, attribute and chapter row's display name (the rows' own names are
        // Chinese only).
        const auto nameKey = [this](std::string_view table, int id, const std::string& key) {
            if (t_.TbLanguage().GetOrDefault(key) == nullptr) {
                Add(table, Id(id), "name", fmt::format("no language key \"{}\" for its name", key));
            }
        };
        for (const auto& row : t_.TbCard().DataList()) {
            nameKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::Card(row.Id()));
        }
        for (const auto& row : t_.TbItem().DataList()) {
            nameKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::Item(row.Id()));
        }
        for (const auto& row : t_.TbEquip().DataList()) {
            nameKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::Equip(row.Id()));
        }
        for (const auto& row : t_.TbChapterInfo().DataList()) {
            nameKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::Chapter(row.Id()));
        }
        for (const auto& row : t_.TbAttribute().DataList()) {
            nameKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::Attribute(row.Id()));
        }
        // The descriptions the item and equipment popups show, likewise.
        const auto descKey = [this](std::string_view table, int id, const std::string& key) {
            if (t_.TbLanguage().GetOrDefault(key) == nullptr) {
                Add(table, Id(id), "desc", fmt::format("no language key \"{}\" for its description", key));
            }
        };
        for (const auto& row : t_.TbItem().DataList()) {
            descKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::ItemDesc(row.Id()));
        }
        for (const auto& row : t_.TbEquip().DataList()) {
            descKey(row.kAssetName, row.Id(), Zarn::Data::NameKeys::EquipDesc(row.Id()));
        }
        for (const auto& row : t_.TbLanguage().DataList()) {
            const std::string where = fmt::format("key \"{}\"", row.Key());
            if (row.Chinese().empty()) {
                Add(row.kAssetName, where, "chinese", "text is empty");
            }
            if (row.English().empty()) {
                Add(row.kAssetName, where, "english", "text is empty");
            }
            if (row.Thailand().empty()) {
                Add(row.kAssetName, where, "thailand", "text is empty");
            }
        }
    }

    // Settings are stored as text, so a row may exist and still hold something that is not a
    // number; both are checked.
    void Settings() {
        for (int id : {Consts::CFG_BLUE_ID, Consts::CFG_PURPLE_ID}) {
            const auto* row = t_.TbConfig().GetOrDefault(id);
            if (row == nullptr) {
                Add(config::CfgConfig::kAssetName, Id(id), "", "setting missing");
                continue;
            }
            int value = 0;
            const std::string& text = row->Config();
            // std::from_chars stops at the first character that does not fit and reports no error
            // for the rest, so the end position must be compared too: "50x" gives 50 but stops
            // before the x. Empty text, leading spaces and numbers beyond an int set an error
            // code; "0" and "-5" parse and are refused by the sign test.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value <= 0) {
                Add(row->kAssetName, Id(id), "config",
                    fmt::format("\"{}\" is not a positive whole number", text));
            }
        }
    }

    // ---- skills and chapters ---------------------------------------------------------------

    void SkillsAndChapters() {
        // A value of 0 means no skill. The reference rule may pass over such an id as an empty
        // slot, so the requirement that a card has a normal skill is stated here.
        for (const auto& card : t_.TbCard().DataList()) {
            if (card.Skill1() == 0) {
                Add(card.kAssetName, Id(card.Id()), "skill1", "every card needs a normal skill");
            }
        }
        // Goes through the stages in play order, so the chapter reported is the first one a player
        // would reach.
        for (const auto* stage : PlayOrder()) {
            if (t_.TbChapterInfo().GetOrDefault(stage->Chapter()) == nullptr) {
                Add(chapterInfo::ChapterInfo::kAssetName, Id(stage->Chapter()), "",
                    fmt::format("chapter {} of stage {} has no chapter info", stage->Chapter(), stage->Id()));
                // Stops at the first one found; otherwise the same chapter would be reported again
                // for each of its stages.
                break;
            }
        }
    }

    // ---- balance ---------------------------------------------------------------------------

    // The fighters of a wave as (attack, hit points); nullopt when a card or base row is missing.
    std::optional<std::vector<cfg::balance::Fighter>> WaveFighters(int waveId) const {
        const auto* wave = t_.TbMonsterWave().GetOrDefault(waveId);
        if (wave == nullptr) {
            return std::nullopt;
        }
        const std::array<std::array<int, 3>, 5> slots = {
            std::array{wave->Monsterid1(), wave->Monsterquality1(), wave->Monsterlevel1()},
            std::array{wave->Monsterid2(), wave->Monsterquality2(), wave->Monsterlevel2()},
            std::array{wave->Monsterid3(), wave->Monsterquality3(), wave->Monsterlevel3()},
            std::array{wave->Monsterid4(), wave->Monsterquality4(), wave->Monsterlevel4()},
            std::array{wave->Monsterid5(), wave->Monsterquality5(), wave->Monsterlevel5()}};
        std::vector<cfg::balance::Fighter> fighters;
        for (const auto& [id, quality, level] : slots) {
            if (id < 1000) {
                continue;
            }
            const auto* card = t_.TbCard().GetOrDefault(id);
            const auto* base = BaseRow(quality, level);
            if (card == nullptr || base == nullptr) {
                return std::nullopt;
            }
            fighters.push_back(FighterOf(*card, *base));
        }
        return fighters;
    }

    // A card's (attack, hit points) on a base row, as the game scales them.
    static cfg::balance::Fighter FighterOf(const card::Card& card, const cardBaseAttr::CardBaseAttr& base) {
        return {static_cast<int64_t>(std::nearbyint(static_cast<float>(base.Atk()) *
                                                    static_cast<float>(card.Atk()) * Consts::INTToFloat)),
                static_cast<int64_t>(std::nearbyint(static_cast<float>(base.Hp()) *
                                                    static_cast<float>(card.Hp()) * Consts::INTToFloat))};
    }

    // The power of the five strongest heroes the summon pools give, each at its level cap and fully
    // evolved, without equipment; nullopt when none can be measured (missing rows are reported by
    // the reference and base-attribute rules).
    std::optional<double> StrongestTeamAtCap() const {
        int evolutions = 0;
        for (const auto& row : t_.TbCardLevelUp().DataList()) {
            evolutions += row.Id() < Consts::CardMAXLv && row.Card2() > 0 ? 1 : 0;
        }
        std::set<int> heroes;
        for (const auto& pool : t_.TbSummonRate().DataList()) {
            heroes.insert(pool.Cardid().begin(), pool.Cardid().end());
        }
        std::vector<cfg::balance::Fighter> fighters;
        for (int id : heroes) {
            const auto* card = t_.TbCard().GetOrDefault(id);
            if (card == nullptr || card->Quality() < 1 || card->Quality() > 3) {
                continue; // reported by the reference and initial-quality rules
            }
            // Heroes of initial quality 1 neither evolve nor pass the lower cap.
            const bool green = card->Quality() == 1;
            const auto* base = BaseRow(green ? 1 : card->Quality() + evolutions,
                                       green ? Consts::GreenMAXLv : Consts::CardMAXLv);
            if (base != nullptr) {
                fighters.push_back(FighterOf(*card, *base));
            }
        }
        if (fighters.empty()) {
            return std::nullopt;
        }
        std::sort(fighters.begin(), fighters.end(),
                  [](const auto& a, const auto& b) { return a.atk * a.hp > b.atk * b.hp; });
        fighters.resize(std::min<size_t>(fighters.size(), kFormationSize));
        return cfg::balance::SidePower(fighters);
    }

    // Searches the table from the start, as quality and level are not its key; the first match
    // wins. It runs once for each occupied slot, so the cost grows with waves times rows.
    const cardBaseAttr::CardBaseAttr* BaseRow(int quality, int level) const {
        for (const auto& row : t_.TbCardBaseAttr().DataList()) {
            if (row.Quality() == quality && row.Level() == level) {
                return &row;
            }
        }
        return nullptr;
    }

    // A stage is measured over its three waves in order. If one cannot be measured there is no
    // result, since a strength from the remaining waves would look too low and make the next stage
    // seem a wall.
    std::optional<double> StagePower(const mainstage::MainStage& stage) const {
        std::vector<std::vector<cfg::balance::Fighter>> waves;
        for (int id : {stage.Wave1(), stage.Wave2(), stage.Wave3()}) {
            auto fighters = WaveFighters(id);
            if (!fighters) {
                return std::nullopt;
            }
            waves.push_back(std::move(*fighters));
        }
        return cfg::balance::StagePower(waves);
    }

    void Balance() {
        // Stages: each stronger than the one before, by no more than a step (a boss's larger).
        const std::string_view stages = mainstage::MainStage::kAssetName;
        double previous = 0.0; // 0: no stage before, or one that could not be measured
        const auto order = PlayOrder();
        for (size_t i = 0; i < order.size(); ++i) {
            const auto* stage = order[i];
            const auto power = StagePower(*stage);
            if (!power) {
                previous = 0.0; // reported by the reference and base-attribute rules
                continue;
            }
            if (previous > 0.0) {
                const double step = *power / previous;
                const double limit = stage->Stagetype() == 2 ? limits_.maxBossStep : limits_.maxStageStep;
                if (!(step > 1.0)) {
                    Add(stages, Id(stage->Id()), "wave1",
                        fmt::format("power {:.0f} is not above the stage before ({:.0f})", *power, previous));
                } else if (step > limit && i > limits_.beginnerStages) {
                    Add(stages, Id(stage->Id()), "wave1",
                        fmt::format("{:.3f} times the stage before: a wall (at most {:.2f})", step, limit));
                }
            }
            previous = *power;
        }
        // The campaign ends well short of the level cap: the last stage against the best team there.
        if (const auto atCap = StrongestTeamAtCap();
            atCap && previous > 0.0 && !order.empty() && *atCap < limits_.capHeadroom * previous) {
            Add(stages, Id(order.back()->Id()), "wave1",
                fmt::format(
                    "power {:.0f}: the strongest team at the level cap ({:.0f}) is less than {:.1f} times it",
                    previous, *atCap, limits_.capHeadroom));
        }
        // Summons: the best quality of each pool a few percent of draws.
        for (const auto& pool : t_.TbSummonRate().DataList()) {
            if (pool.Quality().size() != pool.Weighted().size() || pool.Quality().empty()) {
                continue; // reported by the parallel-list rule
            }
            const int best = *std::max_element(pool.Quality().begin(), pool.Quality().end());
            double total = 0.0;
            double top = 0.0;
            for (size_t i = 0; i < pool.Weighted().size(); ++i) {
                total += pool.Weighted()[i];
                top += pool.Quality()[i] == best ? pool.Weighted()[i] : 0;
            }
            const double share = total > 0.0 ? top / total : 0.0;
            if (share < limits_.bestQualityMin || share > limits_.bestQualityMax) {
                Add(pool.kAssetName, Id(pool.Id()), "Weighted",
                    fmt::format("quality {} in {:.1f}% of draws, outside {:.0f}-{:.0f}%", best, 100.0 * share,
                                100.0 * limits_.bestQualityMin, 100.0 * limits_.bestQualityMax));
            }
        }
        // Equipment: every piece adds what the battle weighs, and every quality drops somewhere.
        std::set<int> qualities;
        for (const auto& piece : t_.TbEquip().DataList()) {
            qualities.insert(piece.Quality());
            const std::array<std::pair<int, int>, 4> attrs = {
                std::pair{piece.Attr1(), piece.Attrnum1()}, std::pair{piece.Attr2(), piece.Attrnum2()},
                std::pair{piece.Attr3(), piece.Attrnum3()}, std::pair{piece.Attr4(), piece.Attrnum4()}};
            const bool counts = std::any_of(attrs.begin(), attrs.end(), [](const auto& a) {
                return a.second > 0 && (a.first == Consts::ATK_ID || a.first == Consts::HP_ID ||
                                        a.first == Consts::ATK_ADD_ID || a.first == Consts::HP_ADD_ID);
            });
            if (!counts) {
                Add(piece.kAssetName, Id(piece.Id()), "attr1",
                    "adds neither attack nor hit points: the battle does not feel it");
            }
        }
        for (const auto& box : t_.TbRewardBox().DataList()) {
            for (int id : box.Itemid()) {
                if (const auto* piece = t_.TbEquip().GetOrDefault(id)) {
                    qualities.erase(piece->Quality());
                }
            }
        }
        for (int q : qualities) {
            Add(equip::Equip::kAssetName, "", "quality",
                fmt::format("no reward box drops equipment of quality {}", q));
        }
    }

    // ---- the campaign's aims (the content generator holds more of them) ----------------------

    void CampaignAims() {
        AimEquipmentToTheEnd();
        AimDropsHaveUses();
        AimLevelPricesBelowAttributes();
    }

    // The best equipment quality a stage's clear and idle boxes drop, by chapter: never lower than
    // the chapter before, and the last chapter drops the best quality of the table.
    void AimEquipmentToTheEnd() {
        std::map<int, int> byChapter;
        const auto dropBox = [&](int chapter, int boxId) {
            const auto* box = t_.TbRewardBox().GetOrDefault(boxId);
            if (box == nullptr) {
                return;
            }
            for (int id : box->Itemid()) {
                if (const auto* piece = t_.TbEquip().GetOrDefault(id)) {
                    int& best = byChapter[chapter];
                    best = std::max(best, piece->Quality());
                }
            }
        };
        for (const auto& stage : t_.TbMainStage().DataList()) {
            if (const auto* reward = t_.TbReward().GetOrDefault(stage.Rewardid())) {
                for (int box : {reward->Itembox1(), reward->Itembox2(), reward->Itembox3(),
                                reward->Itembox4(), reward->Itembox5()}) {
                    dropBox(stage.Chapter(), box);
                }
            }
            if (const auto* idle = t_.TbLayReward().GetOrDefault(stage.Layreward())) {
                for (int box : {idle->Box1(), idle->Box2(), idle->Box3()}) {
                    dropBox(stage.Chapter(), box);
                }
            }
        }
        int bestOfTable = 0;
        for (const auto& piece : t_.TbEquip().DataList()) {
            bestOfTable = std::max(bestOfTable, piece.Quality());
        }
        const std::pair<const int, int>* previous = nullptr;
        for (const auto& entry : byChapter) {
            if (previous != nullptr && entry.second < previous->second) {
                Add(reward::RewardBox::kAssetName, fmt::format("chapter {}", entry.first), "itemid",
                    fmt::format("drops equipment of quality {} at best, below chapter {}'s {}", entry.second,
                                previous->first, previous->second));
            }
            previous = &entry;
        }
        if (previous != nullptr && previous->second < bestOfTable) {
            Add(reward::RewardBox::kAssetName, fmt::format("chapter {}", previous->first), "itemid",
                fmt::format("the last chapter drops equipment of quality {} at best, not the table's best {}",
                            previous->second, bestOfTable));
        }
    }

    // Every item a reward box, random bag or optional box gives is spent by a price or a level-up,
    // grows a hero, or opens (boxes, bags, debris).
    void AimDropsHaveUses() {
        std::set<int> spent = {Consts::ITEM_COIN_ID, Consts::ITEM_KJY_ID};
        // Only the pools the summon screen offers spend what their prices name.
        for (int id : Consts::SUMMON_POOL_IDS) {
            const auto* pool = t_.TbSummon().GetOrDefault(id);
            if (pool == nullptr) {
                continue; // reported by the summon rule
            }
            for (const auto* list : {&pool->Cost1(), &pool->Cost10()}) {
                for (const auto& cost : *list) {
                    spent.insert(cost.Id());
                }
            }
        }
        const auto check = [&](std::string_view table, const std::string& row, int id) {
            const auto* item = t_.TbItem().GetOrDefault(id);
            if (item == nullptr || spent.contains(id) ||
                (id >= Consts::MAT_BLUE_ID && id <= Consts::MAT_BLUE_ID + 7)) {
                return;
            }
            if (item->Type() >= 3 && item->Type() <= 6) {
                return;
            }
            Add(table, row, "itemid",
                fmt::format("gives item {}, which has no use (no price, growth or box takes it)", id));
        };
        for (const auto& box : t_.TbRewardBox().DataList()) {
            for (int id : box.Itemid()) {
                check(reward::RewardBox::kAssetName, Id(box.Id()), id);
            }
        }
        for (const auto& bag : t_.TbRewardRandBox().DataList()) {
            for (int id : bag.Itemid()) {
                check(reward::RewardRandBox::kAssetName, fmt::format("boxid {}", bag.Boxid()), id);
            }
        }
        for (const auto& option : t_.TbRewardOptional().DataList()) {
            for (int id : option.Itemid()) {
                check(reward::RewardOptional::kAssetName, Id(option.Id()), id);
            }
        }
    }

    // Past level 100 a level's price grows no faster than the attributes it buys (coins and card
    // experience over the attack of a hero of initial quality 2 there, ten levels apart): prices that
    // compound with the attributes run the income that follows them out of a count.
    void AimLevelPricesBelowAttributes() {
        std::map<std::pair<int, int>, int> atk;
        for (const auto& row : t_.TbCardBaseAttr().DataList()) {
            atk[{row.Quality(), row.Level()}] = row.Atk();
        }
        const auto& rows = t_.TbCardLevelUp().DataList();
        double lastGold = 0.0;
        double lastExp = 0.0;
        for (int level = 101; level + 1 < static_cast<int>(rows.size()); level += 10) {
            const auto& row = rows[static_cast<std::size_t>(level - 1)];
            const auto it = atk.find({2 + (level - 1) / 100, level});
            if (row.Gold() <= 0 || it == atk.end() || it->second <= 0) {
                continue;
            }
            const double gold = row.Gold() / static_cast<double>(it->second);
            const double exp = row.Exp() / static_cast<double>(it->second);
            if ((lastGold > 0.0 && gold > lastGold * 1.0001) || (lastExp > 0.0 && exp > lastExp * 1.0001)) {
                Add(cardLevelUp::CardLevelUp::kAssetName, fmt::format("level {} (id {})", level, row.Id()),
                    "gold", "the level's price grows faster than the attributes it buys");
            }
            lastGold = gold;
            lastExp = exp;
        }
    }

    // ---- skill events ----------------------------------------------------------------------

    void SkillEvents() {
        CheckSkillEvents(*events_, durations_, report_);
    }

    const Tables& t_;
    const SkillEventsRead* events_;
    // Null means that the caller has no animation lengths, which is allowed and is recorded in
    // durationsChecked.
    const AnimationDurations* durations_;
    // A copy, unlike the members above, so the limits passed in may be a temporary.
    BalanceLimits limits_;
    // Filled through Add() and Ref() while the rules run, and moved out at the end of Run().
    ValidationReport report_;
};

} // namespace

void CheckSkillEvents(const SkillEventsRead& events, const AnimationDurations* durations,
                      ValidationReport& report) {
    const auto Add = [&report](std::string_view table, std::string row, std::string field,
                               std::string message) {
        report.Add(std::string(table), std::move(row), std::move(field), std::move(message));
    };
    const std::string_view table = kSkillEventsAsset;
    if (!events.document) {
        // The game warns with the same text and plays without skill data.
        Add(table, "", "", events.error);
        return;
    }
    const Zarn::Data::SkillDataMap& document = *events.document;
    const auto& effects = Ovra::Data::effect_prefabPathArr::effect_prefabArr;
    for (std::string_view heroName : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        const std::string hero(heroName);
        const auto it = document.find(hero);
        if (it == document.end()) {
            Add(table, hero, "", "no skill events for this hero");
            continue;
        }
        const Zarn::Data::SkillData& data = it->second;
        if (data.charaNam != hero) {
            Add(table, hero, "charaNam", fmt::format("\"{}\" differs from its key", data.charaNam));
        }
        for (const char* needed : {"attack1", "skill1"}) {
            const auto list = data.AniEvtArr.find(needed);
            if (list == data.AniEvtArr.end() || list->second.empty()) {
                Add(table, hero, needed, "no effect event: the animation would hurt nobody");
            }
        }
        const std::map<std::string, double>* lengths = nullptr;
        if (durations != nullptr) {
            const auto found = durations->find(hero);
            if (found == durations->end()) {
                Add(table, hero, "", "the animation lengths do not list this hero");
            } else {
                lengths = &found->second;
            }
        }
        for (const auto& [animation, list] : data.AniEvtArr) {
            // In time-stamp units (0.1 ms), kept as a double: any length a reader accepts fits.
            std::optional<double> limit;
            if (lengths != nullptr) {
                const auto length = lengths->find(animation);
                if (length == lengths->end()) {
                    Add(table, hero, animation, "the hero has no such animation");
                    continue;
                }
                limit = std::trunc(length->second * Consts::FloatToINT);
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& event = list[i];
                const std::string field = fmt::format("{}[{}]", animation, i);
                if (std::find(effects.begin(), effects.end(), event.evtId) == effects.end()) {
                    Add(table, hero, field, fmt::format("\"{}\" is not an effect asset", event.evtId));
                }
                if (event.timeStamp < 0 || (limit && event.timeStamp >= *limit)) {
                    Add(table, hero, field,
                        fmt::format("time {} lies outside the animation (0 to {})", event.timeStamp,
                                    limit ? fmt::format("{:.0f}", *limit) : std::string("its end")));
                }
            }
        }
    }
}

// Joins the parts from the widest to the narrowest, for example "item_tbitem: id 4000003: overlay:
// a stack limit cannot be negative". An empty row or field is dropped with its separator, so a
// violation of a whole table reads "table: message".
std::string Violation::ToString() const {
    std::string text = table;
    if (!row.empty()) {
        text += ": " + row;
    }
    if (!field.empty()) {
        text += ": " + field;
    }
    return text + ": " + message;
}

// A rule has passed if it recorded no violation at all. The count is worked out anew on each call,
// so it stays right if the results change.
int ValidationReport::RulesPassed() const {
    return static_cast<int>(
        std::count_if(rules.begin(), rules.end(), [](const RuleResult& r) { return r.violations == 0; }));
}

// Takes its strings by value and moves them in, so callers that pass temporaries pay for no copy
// and the report owns its text.
void ValidationReport::Add(std::string table, std::string row, std::string field, std::string message) {
    violations.push_back({std::move(table), std::move(row), std::move(field), std::move(message)});
}

// Builds the failed state: an object is first made with an empty document, which is then reset so
// that document holds nothing. An empty map would not do, because SkillEvents() would take it for
// a document that was read but lists no hero.
SkillEventsRead SkillEventsRead::Failed(std::string error) {
    SkillEventsRead read{Zarn::Data::SkillDataMap{}};
    read.document.reset();
    read.error = std::move(error);
    return read;
}

// Turns a parse failure into a value, so that validation can go on and report it among the other
// violations. Only ConfigError is caught; any other exception reaches the caller.
SkillEventsRead ReadSkillEvents(std::string_view json) {
    try {
        return SkillEventsRead(ParseSkillEvents(json));
    } catch (const ConfigError& error) {
        return SkillEventsRead::Failed(error.what());
    }
}

ValidationReport Validate(const Tables& tables, const SkillEventsRead& skillEvents,
                          const AnimationDurations* durations, const BalanceLimits& limits) {
    return Checker(tables, &skillEvents, durations, limits).Run();
}

ValidationReport ValidateTables(const Tables& tables, const BalanceLimits& limits) {
    return Checker(tables, nullptr, nullptr, limits).Run();
}

// One entry for each table, in the order of ZARN_CFG_TABLES. The macro expands to the elements of
// the returned list, so a new table appears here by itself; the comma after the last element is
// allowed in such a list.
std::vector<std::pair<std::string, std::size_t>> RowCounts(const Tables& t) {
    return {
#define ZARN_CFG_ROW_COUNT(ns, Row, Tb) {std::string(ns::Row::kAssetName), t.Tb().DataList().size()},
        ZARN_CFG_TABLES(ZARN_CFG_ROW_COUNT)
#undef ZARN_CFG_ROW_COUNT
    };
}

} // namespace cfg
