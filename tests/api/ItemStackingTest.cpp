// The item stacking rules every writer of an item list uses, as tables of cases.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "util/CommonUti.h"

#include <vector>

using namespace StateTest;
using Zarn::Data::ItemData;
using Zarn::Data::ItemList;
using Zarn::Uti::CommonUti;

namespace {

// Items 1 (no limit), 2 (limit 50), 3 (limit 99), 4 (limit 99, a second item).
const Rows<cfg::item::TbItem>& Items() {
    // Static, so references returned by Row stay valid for every stack built from them.
    static const Rows<cfg::item::TbItem> items(
        {ItemRow(1000001, 1, 0), ItemRow(2000050, 7, 50), ItemRow(2000099, 7, 99), ItemRow(2000098, 7, 99)});
    return items;
}

const cfg::item::Item& Row(int id) {
    for (const auto& row : Items().list()) {
        if (row.Id() == id) {
            return row;
        }
    }
    // An id missing from the table is a mistake in the test itself; throwing fails that test at
    // once, and there is no row a reference could name.
    throw std::runtime_error("no test row");
}

// Builds one stack per number exactly as given, without applying the limit, so a case can start
// from an over-full stack such as 120 of 99.
ItemList Stacks(int id, const std::vector<int>& numbers) {
    ItemList out;
    for (int n : numbers) {
        out.push_back(std::make_shared<ItemData>(Row(id), n));
    }
    return out;
}

// Returns the counts of one item in list order. Other items are skipped, so cases can compare
// stack positions as well as totals.
std::vector<int> Numbers(const ItemList& list, int id) {
    std::vector<int> out;
    for (const auto& stack : list) {
        if (stack->ItemId == id) {
            out.push_back(stack->Number);
        }
    }
    return out;
}

} // namespace

// Worked example for the over-full case: 120 is cut to 99 and frees 21, which joins the 5 being
// added; the resulting 26 goes onto the 10 and gives 36. With 99 and 50 plus 120, the second stack
// takes 49 and the other 71 are appended.
TEST(ItemStacking, AddItemDataFillsStacksUpToTheLimitThenAppends) {
    const struct {
        const char* what;
        int id;
        std::vector<int> before;
        int adding;
        std::vector<int> after;
    } cases[] = {
        {"no limit: the single stack grows", 1000001, {70}, 30, {100}},
        {"no limit, empty list", 1000001, {}, 30, {30}},
        {"limit 50: the full stack is passed, the next filled", 2000050, {50, 20}, 30, {50, 50}},
        {"limit 99 into an empty list: full stacks first, then the rest", 2000099, {}, 250, {99, 99, 52}},
        {"limit 99: fill the partial stack, append the rest", 2000099, {99, 50}, 120, {99, 99, 71}},
        {"limit 99: exactly fills the stack", 2000099, {90}, 9, {99}},
        {"limit 99: an over-full stack is cut to the limit and its excess moves on",
         2000099,
         {120, 10},
         5,
         {99, 36}},
        {"limit 99: exactly one full stack appended", 2000099, {99}, 99, {99, 99}},
    };
    for (const auto& c : cases) {
        ItemList list = Stacks(c.id, c.before);
        CommonUti::AddItemData(list, std::make_shared<ItemData>(Row(c.id), c.adding));
        EXPECT_EQ(Numbers(list, c.id), c.after) << c.what;
    }
}

TEST(ItemStacking, AddItemDataLeavesOtherItemsAloneAndMayAdoptTheIncomingStack) {
    ItemList list = Stacks(2000098, {10});
    auto incoming = std::make_shared<ItemData>(Row(2000099), 40);
    CommonUti::AddItemData(list, incoming);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Number, 10); // the other item is not touched
    // Compares pointers, not values. Since the list now shares this object, a later change through
    // incoming would change the list's entry as well.
    EXPECT_EQ(list[1], incoming);   // the incoming stack itself became the entry
}

TEST(ItemStacking, AddItemDataLstAddsACopyOfTheSequenceInOrder) {
    ItemList list = Stacks(2000099, {95});
    ItemList adding = Stacks(2000099, {10, 10});
    adding.push_back(std::make_shared<ItemData>(Row(1000001), 7));
    CommonUti::AddItemDataLst(list, adding);
    // The first 10 fills 95 up to 99 and leaves a stack of 6; the second 10 finds that stack and
    // makes it 16.
    EXPECT_EQ(Numbers(list, 2000099), (std::vector<int>{99, 16}));
    EXPECT_EQ(Numbers(list, 1000001), (std::vector<int>{7}));

    // A list added to itself ends; the copy is walked, not the growing list.
    ItemList self = Stacks(1000001, {5});
    CommonUti::AddItemDataLst(self, self);
    EXPECT_EQ(Numbers(self, 1000001), (std::vector<int>{10}));
}

// For a limited item the amount must come out of one stack: 5 and 99 hold 104 together, yet
// removing 100 changes nothing. An unlimited item behaves differently, as asking for 8 of 5
// removes the stack.
TEST(ItemStacking, RemoveItemDataTakesFromTheFirstStackThatHoldsEnough) {
    const struct {
        const char* what;
        int id;
        std::vector<int> before;
        int removing;
        std::vector<int> after;
    } cases[] = {
        {"limit 99: the small stack is passed over", 2000099, {5, 99}, 10, {5, 89}},
        {"limit 99: more than any single stack removes nothing", 2000099, {5, 99}, 100, {5, 99}},
        {"limit 99: a stack holding exactly the amount goes", 2000099, {5, 10, 99}, 10, {5, 99}},
        {"limit 99: the first stack that holds more loses the amount", 2000099, {40, 99}, 10, {30, 99}},
        {"no limit: more than the stack removes the stack", 1000001, {5}, 8, {}},
        {"no limit: the stack loses the amount", 1000001, {500}, 8, {492}},
        {"no limit: exactly the stack removes it", 1000001, {8}, 8, {}},
        {"nothing of the item: nothing happens", 2000050, {}, 3, {}},
    };
    for (const auto& c : cases) {
        ItemList list = Stacks(c.id, c.before);
        list.push_back(std::make_shared<ItemData>(Row(2000098), 3)); // another item stays
        // The argument only describes what to take: its item id and its number. It need not be a
        // stack from the list.
        CommonUti::RemoveItemData(list, ItemData(Row(c.id), c.removing));
        EXPECT_EQ(Numbers(list, c.id), c.after) << c.what;
        EXPECT_EQ(Numbers(list, 2000098), (std::vector<int>{3})) << c.what;
    }
}

TEST(ItemStacking, CountsSaturateInsteadOfOverflowing) {
    ItemList list = Stacks(1000001, {2147483600});
    CommonUti::AddItemData(list, std::make_shared<ItemData>(Row(1000001), 100));
    // The true sum, 2147483700, is 53 above the largest int, so the count stops at 2147483647
    // instead of wrapping to a negative number.
    EXPECT_EQ(Numbers(list, 1000001), (std::vector<int>{2147483647}));
}

TEST(ItemStacking, AStackWithoutARowCountsAsUnlimited) {
    // Builds stacks from an id alone, with no table row behind them and so no limit to read. 500
    // and 700 must then merge into one stack of 1200.
    auto unknown = [](int n) {
        auto stack = std::make_shared<ItemData>();
        stack->ItemId = 42;
        stack->Number = n;
        return stack;
    };
    ItemList list{unknown(500)};
    CommonUti::AddItemData(list, unknown(700));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Number, 1200);
    EXPECT_EQ(list[0]->Item(), nullptr); // no registry: no row to find
}

TEST(GrowthMaterialTest, ChosenUnitsStackAndTheCountFollowsEveryChange) {
    Zarn::Data::GrowthMaterial mat;
    std::vector<int> seen;
    // Registering does not report the current value: the first number seen is the 1 from the first
    // add.
    auto handle = mat.SelectedCount.Register([&seen](const int& n) { seen.push_back(n); });
    mat.AddItemMat(std::make_shared<ItemData>(Row(2000099), 1));
    mat.AddItemMat(std::make_shared<ItemData>(Row(2000099), 1));
    EXPECT_EQ(mat.ItemMatLst.size(), 1u); // one stack of 2 units
    EXPECT_EQ(mat.GetContainItemNum(ItemData(Row(2000099), 1)), 2);
    EXPECT_EQ(mat.GetContainItemNum(ItemData(Row(2000098), 1)), 0);
    EXPECT_EQ(mat.GetSelectedCount(), 1); // stacks, not units: the count is recomputed
    auto card = std::make_shared<Zarn::Data::CardData>();
    mat.AddCardMat(card);
    mat.RemoveItemMat(ItemData(Row(2000099), 1));
    // Removing takes away one unit, not the whole stack: 2 become 1.
    EXPECT_EQ(mat.GetContainItemNum(ItemData(Row(2000099), 1)), 1);
    mat.RemoveCardMat(card);
    EXPECT_TRUE(mat.CardMatLst.empty());
    mat.ClearData();
    EXPECT_TRUE(mat.ItemMatLst.empty());
    EXPECT_FALSE(mat.Enough);
    // The step from 2 back to 1 is the recount in stacks, with nothing removed. The card then
    // makes it 2, removing an item unit 1, and removing the card 0. A write that leaves the value
    // at 0 does not notify.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2, 1, 0})); // ClearData at 0 tells nobody
}
