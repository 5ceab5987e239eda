// Equipment merging and splitting, the card multipliers of the attribute formula, and the
// attribute bonuses of worn pieces.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/CharacterAttrExpand.h"
#include "api/EquipData.h"
#include "api/Rounding.h"
#include "engine/Log.h"

#include <cmath>

using namespace StateTest;
using Zarn::Data::CardData;
using Zarn::Data::EquipData;
using Zarn::Data::EquipDataExpand;
using Zarn::Data::EquipList;

namespace {

// Static, so the rows keep their addresses for the whole run; the split test compares a piece's
// row by address. The last row holds attribute 999, which the bonus test leaves out of its
// dictionary on purpose.
const Rows<cfg::equip::TbEquip>& Equips() {
    static const Rows<cfg::equip::TbEquip> equips({EquipRow(101100, {{101, 100}, {120, 1000}}),
                                                   EquipRow(101200, {{102, 40}}),
                                                   EquipRow(101300, {{999, 5}})});
    return equips;
}

} // namespace

TEST(EquipRecords, AddEquipDataMergesByRowLevelAndExperienceWhateverTheHolder) {
    const auto& sword = Equips()[0];
    auto holder = std::make_shared<CardData>();
    EquipList list{std::make_shared<EquipData>(sword, 0, 0, 2)};
    // Only the piece in the list has a holder, the incoming ones have none, so the merging case
    // also shows that the holder is not compared.
    list[0]->Holder = holder;

    const struct {
        const char* what;
        int level;
        int exp;
        bool merges;
    } cases[] = {
        {"same row, level and experience", 0, 0, true},
        {"another level", 1, 0, false},
        {"another experience", 0, 5, false},
    };
    for (const auto& c : cases) {
        // Copies the list but not the pieces: both lists point at the same EquipData. A merge into
        // l therefore shows up in list[0], as 2 + 3 = 5.
        EquipList l = list;
        auto incoming = std::make_shared<EquipData>(sword, c.level, c.exp, 3);
        EquipDataExpand::AddEquipData(l, incoming);
        if (c.merges) {
            EXPECT_EQ(l.size(), 1u) << c.what;
            EXPECT_EQ(list[0]->Number, 5) << c.what;
            // Puts back the count that the merge changed through the shared pointer; the last
            // block below counts on starting from 2.
            list[0]->Number = 2;
        } else {
            ASSERT_EQ(l.size(), 2u) << c.what;
            // Without a merge the incoming object itself becomes the new entry, not a copy of it.
            EXPECT_EQ(l[1], incoming) << c.what;
        }
    }
    // Another row never merges; the list form adds each in order.
    EquipList l = list;
    // The piece of the other row is appended first, then the sword finds its match at the front: 2
    // + 1 = 3, and the list ends with two entries.
    EquipDataExpand::AddEquipData(
        l, EquipList{std::make_shared<EquipData>(Equips()[1]), std::make_shared<EquipData>(sword, 0, 0, 1)});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->Number, 3);
    EXPECT_EQ(l[1]->EquipVal.EquipId, 101200);
}

TEST(EquipRecords, SplitDataTakesOnePieceOffAStackOfTwoOrMore) {
    EquipData single(Equips()[0], 2, 7, 1);
    // A single piece cannot be split: the result is null and the count stays 1, so callers must
    // check before using it.
    EXPECT_EQ(single.SplitData(), nullptr);
    EXPECT_EQ(single.Number, 1);

    EquipData stack(Equips()[0], 2, 7, 3);
    stack.Holder = std::make_shared<CardData>();
    auto piece = stack.SplitData();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(stack.Number, 2);
    EXPECT_EQ(piece->Number, 1);
    // ValEqual ignores the count, as the stack holds 2 here and the piece 1. The piece also starts
    // without the stack's holder.
    EXPECT_TRUE(piece->ValEqual(stack));
    EXPECT_FALSE(piece->HasHolder());
    EXPECT_EQ(piece->GetEquip(), &Equips()[0]);
    EXPECT_EQ(stack.GetEquipName(), "<color=#00AD43>equip101100</color>");
}

TEST(CardRecords, MultipliersRoundHalvesToEvenInSinglePrecision) {
    const struct {
        int base;
        int multiplier;
        int expected;
    } cases[] = {
        {123, 10000, 123}, // 10000 leaves the base as it is
        {5, 5000, 2},      // 2.5 -> 2
        {7, 5000, 4},      // 3.5 -> 4
        {3, 5000, 2},      // 1.5 -> 2
        {1, 15000, 2},     // 1.5 -> 2
        {40, 11000, 44},
        {0, 12345, 0},
        {333, 3333, 111}, // 110.9889 -> 111
        // 0.0001 is not exact in single precision: 2147483647 x 10000 x 0.0001f lands on a float
        // beyond the int range and saturates instead of overflowing.
        {2147483647, 10000, 2147483647},
    };
    for (const auto& c : cases) {
        // The same multiplier goes into all three columns, so one expected value serves attack,
        // defence and health. The row is declared before the card data that is built from it and
        // so outlives it.
        const Rows<cfg::card::TbCard> card(
            {CardRow(1001, "ailier", 2, c.multiplier, c.multiplier, c.multiplier)});
        const CardData data(card[0], {});
        EXPECT_EQ(data.GetAtk(c.base), c.expected) << c.base << " x " << c.multiplier;
        EXPECT_EQ(data.GetDef(c.base), c.expected) << c.base << " x " << c.multiplier;
        EXPECT_EQ(data.GetHp(c.base), c.expected) << c.base << " x " << c.multiplier;
    }
    // The helper on its own: -2.5 goes to the even -2, a value far above the int range stops at
    // the largest int, and NaN becomes 0 rather than an undefined conversion.
    EXPECT_EQ(Zarn::Data::RoundToEven(-2.5f), -2);
    EXPECT_EQ(Zarn::Data::RoundToEven(1e30f), 2147483647);
    EXPECT_EQ(Zarn::Data::RoundToEven(std::nanf("")), 0);
    EXPECT_EQ(CardData().GetAtk(100), 0); // no row, no multiplier
}

TEST(CardRecords, NamesAndTheShownLevel) {
    const Rows<cfg::card::TbCard> card({CardRow(1001, "ailier", 2)});
    // Quality 3, level 150, star 1 on a row whose own quality is 2. GetInitQuality keeps reporting
    // the row's 2 after the card has moved up.
    CardData data(card[0], {}, 3, 150, 1);
    EXPECT_EQ(data.GetCharName(), "Ailier");
    EXPECT_EQ(data.GetCharUiName(), "Ailier_DollUi");
    EXPECT_EQ(data.GetCharLiHuiName(), "Ailier_LiHui");
    EXPECT_EQ(data.GetLevel(), 50); // 150 - (3 - 2) x 100
    EXPECT_EQ(data.GetInitQuality(), 2);
    // Without explicit values the card takes its quality from the row and starts at level 1, star
    // 0, not worn.
    CardData fresh(card[0], {{101, 0}});
    EXPECT_EQ(fresh.Quality, 2);
    EXPECT_EQ(fresh.Level, 1);
    EXPECT_EQ(fresh.Star, 0);
    EXPECT_FALSE(fresh.IsOn);
}

TEST(CharacterAttrExpandTest, WornPiecesAddTheirSlotsOnceEachWhateverTheirCount) {
    std::map<int, int> attr{{101, 0}, {102, 0}, {120, 0}};
    EquipList worn{std::make_shared<EquipData>(Equips()[0], 0, 0, 4),
                   std::make_shared<EquipData>(Equips()[1])};
    // The first entry is a stack of 4 but adds 100 to attribute 101, not 400: the count plays no
    // part in the bonus.
    Zarn::Data::CharacterAttrExpand::AddAttrVal(attr, worn);
    EXPECT_EQ(attr, (std::map<int, int>{{101, 100}, {102, 40}, {120, 1000}}));

    // An attribute the dictionary lacks is skipped with a warning naming the piece.
    Engine::LogCapture log;
    Engine::Log::SetQuiet(true);
    Zarn::Data::CharacterAttrExpand::AddAttrVal(attr, EquipData(Equips()[2]));
    Engine::Log::SetQuiet(false);
    // Still three entries: the unknown attribute 999 was not inserted, as plain indexing into the
    // map would have done.
    EXPECT_EQ(attr.size(), 3u);
    EXPECT_TRUE(log.Contains("101300"));
}
