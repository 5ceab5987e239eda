// The JSON forms of the saved values: every field reads back as written, and a value that does
// not fit its type is refused with where and why.
#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Zarn::Data;

namespace {

// Writes the value and reads the text into a default-constructed T, so T needs a default
// constructor. The read is checked with EXPECT, which lets the helper go on: after a refusal the
// caller still gets out, and its own comparisons then fail as well.
template <class T> T RoundTrip(const T& value) {
    const std::string text = SaveCodec<T>::Write(value);
    T out{};
    std::string why;
    EXPECT_TRUE(SaveCodec<T>::Read(text, out, why)) << why << " in " << text;
    return out;
}

// Hands back the codec's reason so that callers can search it for a fragment. If the text is
// accepted after all, the failure is recorded here and the caller's search runs on whatever why
// holds.
template <class T> std::string Refusal(const std::string& text) {
    T out{};
    std::string why;
    EXPECT_FALSE(SaveCodec<T>::Read(text, out, why)) << text;
    return why;
}

} // namespace

TEST(SaveCodec, ScalarsAndIntListsReadBackExactly) {
    // INT_MAX and INT_MIN are the last values that fit; the refusal test below takes the numbers
    // one step beyond each.
    for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(RoundTrip(v), v);
    }
    EXPECT_TRUE(RoundTrip(true));
    EXPECT_FALSE(RoundTrip(false));
    // The length 10 is needed for the last string: 3 characters, the null and 6 more. Built from
    // the pointer alone it would end at the null and hold just "nul".
    for (const std::string& s : std::vector<std::string>{"", "2026-12-24 11:59:57", "引号\"和\\反斜杠",
                                                         std::string("nul\0inside", 10)}) {
        EXPECT_EQ(RoundTrip(s), s);
    }
    EXPECT_EQ(RoundTrip(std::vector<int>{3, -1, 0, INT_MAX}), (std::vector<int>{3, -1, 0, INT_MAX}));
    EXPECT_EQ(RoundTrip(std::vector<int>{}), std::vector<int>{});
}

TEST(SaveCodec, RecordsKeepTheirSavedFields) {
    auto card = std::make_shared<CardData>();
    card->CardId = 1001;
    // The ids are numbers here but object keys in the JSON, as in "101":1 further down, so this
    // trip also turns them into text and back. The zero entry would reveal a writer that drops
    // zeros.
    card->CharAttr = {{101, 5}, {102, -3}, {120, 0}};
    card->Quality = 3;
    card->Star = 2;
    card->Level = 150;
    card->IsOn = true;
    const CardList cards = RoundTrip(CardList{card});
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0]->SameSavedFields(*card));

    auto item = std::make_shared<ItemData>();
    item->ItemId = 2020001;
    item->Number = 99;
    // One object is listed twice on purpose: sharing is not part of the saved form, so each entry
    // is written out in full.
    const ItemList items = RoundTrip(ItemList{item, item});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->ItemId, 2020001);
    EXPECT_EQ(items[1]->Number, 99);
    EXPECT_NE(items[0], items[1]); // read back as two stacks of their own

    auto piece = std::make_shared<EquipData>();
    piece->EquipVal.EquipId = 101100;
    piece->EquipVal.Level = 4;
    piece->EquipVal.Exp = 17;
    piece->Number = 1;
    piece->Holder = card; // never saved: the holder is restored by position
    const EquipList pieces = RoundTrip(EquipList{piece});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(EquipValExpand::ValEqual(pieces[0]->EquipVal, piece->EquipVal));
    EXPECT_EQ(pieces[0]->Number, 1);
    EXPECT_FALSE(pieces[0]->HasHolder());

    const LayRewardData banked = RoundTrip(LayRewardData(ItemList{item}, EquipList{piece, piece}));
    EXPECT_EQ(banked.RewardItemLst.size(), 1u);
    EXPECT_EQ(banked.RewardEquipLst.size(), 2u);
}

TEST(SaveCodec, AValueThatDoesNotFitIsRefusedWithWhereAndWhy) {
    const struct {
        const char* text;
        const char* why;
    } ints[] = {
        {"1.5", "expected an integer, found a fraction"},
        {"\"3\"", "expected an integer, found a text"},
        {"2147483648", "does not fit an int"},
        {"-2147483649", "does not fit an int"},
        {"1e10", "expected an integer, found a fraction"},
        {"", "not readable JSON"},
        {"3 4", "not readable JSON"},
    };
    // 1e10 is a whole number, yet its exponent form gets the fraction message and not the range
    // message. In "3 4" the first value is readable, but text left over after it spoils the whole
    // document.
    for (const auto& c : ints) {
        EXPECT_NE(Refusal<int>(c.text).find(c.why), std::string::npos) << c.text;
    }
    EXPECT_NE(Refusal<bool>("1").find("expected a boolean"), std::string::npos);
    // Positions count from 0: entry 0 holds 1 and is accepted, so the reason names [1], the 2.5.
    EXPECT_NE(Refusal<std::vector<int>>("[1,2.5]").find("[1]: expected an integer"), std::string::npos);
    EXPECT_NE(
        Refusal<ItemList>(R"([{"ItemId":1,"Number":2},{"ItemId":1}])").find("[1]: \"Number\" is missing"),
        std::string::npos);
    EXPECT_NE(Refusal<ItemList>(R"([{"ItemId":1,"Number":2,"Number":3}])").find("\"Number\" is given twice"),
              std::string::npos);
    EXPECT_NE(
        Refusal<CardList>(R"([{"CardId":1,"CharAttr":{"x":1},"Quality":1,"Star":0,"Level":1,"IsOn":false}])")
            .find("\"x\" is not an attribute id"),
        std::string::npos);
    EXPECT_NE(
        Refusal<CardList>(R"([{"CardId":1,"CharAttr":{"101":1},"Quality":1,"Star":0,"Level":1,"IsOn":0}])")
            .find("[0].IsOn: expected a boolean"),
        std::string::npos);
    // The path ends at the object that lacks the field, and the field itself is named in the
    // message.
    EXPECT_NE(Refusal<EquipList>(R"([{"EquipVal":{"EquipId":1,"Level":0},"Number":1}])")
                  .find("[0].EquipVal: \"Exp\" is missing"),
              std::string::npos);
    EXPECT_NE(Refusal<LayRewardData>(R"({"RewardItemLst":[]})").find("\"RewardEquipLst\" is missing"),
              std::string::npos);
    // As JSON keys "7" and "007" differ, so comparing key texts would let both through. The repeat
    // shows only once both have been turned into the number 7.
    EXPECT_NE(Refusal<CardList>(
                  R"([{"CardId":1,"CharAttr":{"7":1,"007":2},"Quality":1,"Star":0,"Level":1,"IsOn":false}])")
                  .find("attribute 7 is given twice"),
              std::string::npos);
    // Extra fields, as a later version might write, are no reason to refuse.
    ItemList items;
    std::string why;
    EXPECT_TRUE(SaveCodec<ItemList>::Read(R"([{"ItemId":1,"Number":2,"Note":"x"}])", items, why)) << why;
}
