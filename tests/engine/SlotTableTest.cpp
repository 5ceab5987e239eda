/*
 * Checks a table that stores values in reusable slots and hands out keys made of an index and a
 * generation. Releasing a slot destroys its value and makes its key useless, even when the next
 * value takes the same index, because the generation then differs.
 */
#include "engine/SlotTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Engine::SlotKey;
using Engine::SlotTable;

TEST(SlotTable, KeysOfReleasedSlotsFindNothingEvenAfterReuse) {
    SlotTable<std::string> table;
    const SlotKey a = table.Add("a");
    const SlotKey b = table.Add("b");
    EXPECT_TRUE(a);
    EXPECT_NE(a, b);
    ASSERT_NE(table.Get(a), nullptr);
    EXPECT_EQ(*table.Get(a), "a");
    EXPECT_EQ(table.Size(), 2u);

    EXPECT_TRUE(table.Release(a));
    EXPECT_FALSE(table.Release(a)) << "a second release finds nothing";
    EXPECT_EQ(table.Get(a), nullptr);
    const SlotKey c = table.Add("c");
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(table.Get(a), nullptr) << "an old key never reaches the new value";
    EXPECT_EQ(*table.Get(c), "c");
    EXPECT_EQ(*table.Get(b), "b");
    EXPECT_EQ(table.Size(), 2u);
}

TEST(SlotTable, ZeroAndForeignKeysFindNothing) {
    SlotTable<int> table;
    EXPECT_FALSE(SlotKey{});
    EXPECT_EQ(table.Get(SlotKey{}), nullptr);
    const SlotKey k = table.Add(7);
    // The table has one slot, so this index lies outside it; the next check uses a valid index
    // with a generation not yet handed out. Both must give null.
    EXPECT_EQ(table.Get(SlotKey{k.index + 5, k.generation}), nullptr);
    EXPECT_EQ(table.Get(SlotKey{k.index, k.generation + 1}), nullptr);
    EXPECT_FALSE(table.Release(SlotKey{}));
    EXPECT_EQ(table.Size(), 1u);
}

TEST(SlotTable, ReleaseDestroysTheValue) {
    SlotTable<std::shared_ptr<int>> table;
    auto value = std::make_shared<int>(3);
    const SlotKey k = table.Add(value);
    // The local pointer and the table's copy make two owners. The count drops on release itself,
    // not when the slot is next reused.
    EXPECT_EQ(value.use_count(), 2);
    table.Release(k);
    EXPECT_EQ(value.use_count(), 1);
}
