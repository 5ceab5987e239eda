// Hero development on the real models: plain level-ups and their shortfall texts, star-ups and
// evolutions through the growth popup's material rules.
#include "GrowthTestSupport.h"

using namespace GrowthTest;

namespace {

// Drives the three growth steps of a selected card and checks what they cost and change. A test
// sets the level-up rows, selects a card, puts items or cards in the package and presses
// OnClickUpgrade, whose result names the step that is due. A plain level-up is finished there; a
// star-up or evolution goes on by picking slots from GetGrowthMatLst, passing them to
// ChooseGrowthMat and ending with ConfirmGrowth. Slot lists are copies of one moment, so tests
// fetch a new one when marks or numbers matter. The chosen materials are held by Settings, and
// Select empties them.
class DevelopTest : public GrowthFixture {
protected:
    // Level-up rows by position: rows[i] is the step from stored level i + 1.
    void UseLevelUps(std::vector<std::string> rows) {
        // The assignment destroys the previous table and its rows, so the new list has to be
        // handed over right after it.
        levelUps = std::make_unique<Rows<cfg::cardLevelUp::TbCardLevelUp>>(rows);
        Develop().SetCardLevelUpCfg(levelUps->list());
    }
    void Select(const CardDataPtr& card, bool evolution = false) {
        Settings().SetSelectedCard(card);
        Settings().SetIsEvolution(evolution);
        // Materials chosen for an earlier card would otherwise count towards this one.
        Settings().SelectedMat()->ClearData();
    }
    // The first slot of the list showing that item (chosen or not) or that card.
    static GrowthMatSlot ItemSlot(const std::vector<GrowthMatSlot>& slots, int itemId, bool chosen) {
        // A partly chosen item has two slots with the same id, the chosen entry and the package
        // stack, so the flag is needed to tell them apart.
        for (const auto& s : slots) {
            if (s.kind == GrowthMatSlot::Kind::Item && s.item->ItemId == itemId && s.chosen == chosen) {
                return s;
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on with an empty slot; a fatal
        // ASSERT cannot be used in a function that returns a value.
        ADD_FAILURE() << "no slot of item " << itemId;
        return {};
    }
    static GrowthMatSlot CardSlot(const std::vector<GrowthMatSlot>& slots, const CardDataPtr& card) {
        for (const auto& s : slots) {
            // Matches the card object and not its hero id, since several copies of hero 1001 can
            // be in one list.
            if (s.kind == GrowthMatSlot::Kind::Card && s.card == card) {
                return s;
            }
        }
        ADD_FAILURE() << "no slot of that card";
        return {};
    }

    // Owns the rows behind the span given to Develop(). A local in UseLevelUps would be gone when
    // that function returns.
    std::unique_ptr<Rows<cfg::cardLevelUp::TbCardLevelUp>> levelUps;
};

} // namespace

TEST_F(DevelopTest, APlainLevelUpWithExactlyThePriceLeavesNothingAndTipsTheGain) {
    UseLevelUps({CardLevelUpRow(1, 0, 0, 30, 50), CardLevelUpRow(2, 0, 0, 30, 50)});
    const auto card = OwnCard(1001); // quality 2, level 1
    Select(card);
    Give(kCardExp, 30);
    Give(kCoin, 50);

    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::LevelUp);
    // Moving from level 1 to 2 takes atk from 5 to 7, def from 7 to 3 and hp from 400 to 401. The
    // tip below shows these as attr101+2, attr102-4 and attr103+1, with hp first and the loss in a
    // different colour.
    EXPECT_EQ(card->Level, 2);
    EXPECT_EQ(Inventory().GetCardExp(), 0);
    EXPECT_EQ(Inventory().GetCoinNum(), 0);
    // A stack that is used up leaves the package; no entry of 0 units remains.
    EXPECT_TRUE(Inventory().ItemInPkg().empty());
    // Base (atk, def, hp) of quality 2: level 1 (5, 7, 400), level 2 (7, 3, 401).
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(),
              "<color=#75EC5F>attr103+1</color>\n<color=#75EC5F>attr101+2</color>\n<color=#CE0000>attr102-4</"
              "color>");
    EXPECT_FALSE(Zarn::UI::PopupTip::TipHasBgQueue().back());

    // The next step is a coin short: nothing is paid and the missing-resources tip shows.
    Give(kCardExp, 30);
    // The second row applies now and asks for 30 and 50 again. Experience is sufficient, yet it
    // must stay at 30 because the price is paid as a whole or not at all.
    Give(kCoin, 49);
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::CannotAfford);
    EXPECT_EQ(card->Level, 2);
    EXPECT_EQ(Units(kCardExp), 30);
    EXPECT_EQ(Units(kCoin), 49);
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(), "Coins not enough!");
    EXPECT_TRUE(Zarn::UI::PopupTip::TipHasBgQueue().back());
}

TEST_F(DevelopTest, TheShortfallTextNamesCoinsThenExperience) {
    UseLevelUps({CardLevelUpRow(1, 0, 0, 30, 50)});
    const auto& row = Develop().CardLevelUpCfg()[0];
    const struct {
        int exp;
        int coins;
        const char* text;
    } cases[] = {{0, 0, "Coins、EXP not enough!"},
                 {30, 0, "Coins not enough!"},
                 {29, 50, "EXP not enough!"},
                 {30, 50, " not enough!"}};
    // The last case meets the price exactly and still gets the tail of the sentence with no name
    // before it. The function only names what is short; whether the step is affordable is decided
    // elsewhere.
    for (const auto& c : cases) {
        // Without this the amounts of one case would add to those of the next.
        Inventory().ItemInPkg().clear();
        Give(kCardExp, c.exp);
        Give(kCoin, c.coins);
        EXPECT_EQ(Develop().GetCannotAffordText(row), c.text) << c.exp << "/" << c.coins;
    }
}

TEST_F(DevelopTest, AStarUpOfThreeEntriesChoosesThreeRefusesAFourthAndDropsOne) {
    // The card below is at stored level 2, so the second row applies: card1 is 3, which makes it a
    // star-up of three entries.
    UseLevelUps({CardLevelUpRow(1, 0, 0), CardLevelUpRow(2, 3, 0)});
    const auto card = OwnCard(1001, 2, 2);
    const auto a = OwnCard(1005); // quality 2, another hero: offered
    const auto b = OwnCard(1001); // a copy: offered
    const auto c = OwnCard(1005);
    const auto high = OwnCard(1002); // quality 3: locked
    Give(2010001, 5);
    Select(card);
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::OpenStarUp);
    EXPECT_FALSE(Settings().IsEvolution());

    auto slots = Develop().GetGrowthMatLst();
    ASSERT_EQ(slots.size(), 5u); // the item stack, then the four other cards in package order
    EXPECT_EQ(slots[0].number, 5);
    EXPECT_FALSE(slots[0].locked);
    EXPECT_EQ(slots[1].card, a);
    EXPECT_TRUE(CardSlot(slots, high).locked);
    EXPECT_FALSE(CardSlot(slots, b).locked);
    EXPECT_EQ(Develop().GetSelectedCountText(0), "<color=#CE0000>0</color>/3");

    // The same growth item twice is one entry of two units.
    EXPECT_TRUE(Develop().ChooseGrowthMat(ItemSlot(slots, 2010001, false)));
    slots = Develop().GetGrowthMatLst();
    // The chosen entry is now a slot of its own at the front, followed by the package stack and
    // the four cards: 1 + 1 + 4. The 5 units are split 1 and 4.
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_TRUE(slots[0].chosen);
    EXPECT_EQ(slots[0].number, 1);
    EXPECT_EQ(slots[1].number, 4); // the package stack shows what is left to choose
    EXPECT_TRUE(Develop().ChooseGrowthMat(ItemSlot(slots, 2010001, false)));
    // Each of the two accepted choices has triggered one refresh of the growth popup.
    EXPECT_EQ(growthRefreshes, 2);
    slots = Develop().GetGrowthMatLst();
    EXPECT_EQ(ItemSlot(slots, 2010001, true).number, 2);
    EXPECT_FALSE(Develop().JudgeMatEnough());
    // Need is measured in entries, not units: two units of one item are still 1 of 3.
    EXPECT_EQ(Settings().SelectedMat()->SelectedCount.Value(), 1);

    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(slots, a)));
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(slots, b)));
    // The item entry and the cards a and b make three.
    EXPECT_TRUE(Develop().JudgeMatEnough());
    EXPECT_EQ(Develop().GetSelectedCountText(3), "<color=#00AD43>3</color>/3");
    EXPECT_FALSE(Develop().ChooseGrowthMat(CardSlot(slots, c))) << "a fourth entry is refused";
    // With the count full, even one more unit for the item already chosen is refused.
    EXPECT_FALSE(Develop().ChooseGrowthMat(ItemSlot(slots, 2010001, false)));
    EXPECT_FALSE(Develop().ChooseGrowthMat(CardSlot(slots, high))) << "locked";

    // A rebuilt list still marks the chosen cards; dropping one makes the count short again.
    slots = Develop().GetGrowthMatLst();
    EXPECT_TRUE(CardSlot(slots, b).chosen);
    // Passing a slot that is already chosen takes it back, which leaves the item entry and a.
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(slots, b)));
    EXPECT_FALSE(Develop().JudgeMatEnough());
    EXPECT_EQ(Develop().GetSelectedCountText(2), "<color=#CE0000>2</color>/3");
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), c)));

    const int refreshes = heroInfoRefreshes;
    EXPECT_TRUE(Develop().ConfirmGrowth());
    EXPECT_EQ(card->Star, 1);
    EXPECT_EQ(card->Level, 3);
    EXPECT_EQ(card->Quality, 2);
    // The entry held two units, so 5 - 2 = 3 remain. Cards a and c are consumed, while b, dropped
    // before confirming, stays in the package.
    EXPECT_EQ(Units(2010001), 3);
    EXPECT_FALSE(InPackage(a));
    EXPECT_FALSE(InPackage(c));
    EXPECT_TRUE(InPackage(b));
    EXPECT_TRUE(InPackage(high));
    EXPECT_EQ(heroInfoRefreshes, refreshes + 1);
}

TEST_F(DevelopTest, EveryUnitOfAStackChosenLeavesNothingMoreToChoose) {
    UseLevelUps({CardLevelUpRow(1, 0, 0), CardLevelUpRow(2, 3, 0)});
    Select(OwnCard(1001, 2, 2));
    Give(2010001, 1);
    EXPECT_TRUE(Develop().ChooseGrowthMat(ItemSlot(Develop().GetGrowthMatLst(), 2010001, false)));
    const auto slots = Develop().GetGrowthMatLst();
    // The package stack keeps its slot at 0 when its only unit is chosen.
    EXPECT_EQ(ItemSlot(slots, 2010001, false).number, 0);
    // Only 1 of 3 entries is filled here, so the refusal comes from the empty stack and not from a
    // full count.
    EXPECT_FALSE(Develop().ChooseGrowthMat(ItemSlot(slots, 2010001, false)));
    EXPECT_EQ(Settings().SelectedMat()->GetContainItemNum(*Inventory().GetItemData(2010001)), 1);
    // Dropping the chosen unit gives it back to choose.
    EXPECT_TRUE(Develop().ChooseGrowthMat(ItemSlot(slots, 2010001, true)));
    // Dropping the last unit removes the whole entry.
    EXPECT_TRUE(Settings().SelectedMat()->ItemMatLst.empty());
}

TEST_F(DevelopTest, GrowthItemsUnlockByQualityAndFaction) {
    // The pattern of the table: quality 2 unlocks 2010001 whatever the faction, and the cases of
    // quality 3 and 5 unlock 2010002 plus, for factions 1 to 6, the item 2010002 + faction.
    // Faction 4 thus gets 2010006, while 0 and 9 match no faction item. Qualities 0 and 1 unlock
    // nothing.
    const struct {
        int quality;
        int faction;
        std::vector<int> unlocked; // of 2010001 .. 2010008
    } cases[] = {{1, 1, {}},
                 {0, 1, {}},
                 {2, 1, {2010001}},
                 {2, 5, {2010001}},
                 {3, 4, {2010002, 2010006}},
                 {3, 1, {2010002, 2010003}},
                 {3, 6, {2010002, 2010008}},
                 {5, 2, {2010002, 2010004}},
                 {3, 9, {2010002}},
                 {3, 0, {2010002}}};
    for (const auto& c : cases) {
        std::vector<int> unlocked;
        for (int id = 2010001; id <= 2010008; ++id) {
            if (Develop().IsGrowthItemUnlocked(c.quality, c.faction, id)) {
                unlocked.push_back(id);
            }
        }
        EXPECT_EQ(unlocked, c.unlocked) << "quality " << c.quality << " faction " << c.faction;
    }

    // On the popup: a quality-3 card of faction 4 offers 2010002 and 2010006 unlocked, the rest locked.
    UseLevelUps({CardLevelUpRow(1, 3, 0)});
    Select(OwnCard(1002)); // gerda: quality 3, faction 4
    for (int id = 2010001; id <= 2010008; ++id) {
        Give(id, 2);
    }
    std::vector<int> offered;
    for (const auto& slot : Develop().GetGrowthMatLst()) {
        if (slot.kind == GrowthMatSlot::Kind::Item && !slot.locked) {
            offered.push_back(slot.item->ItemId);
        }
    }
    EXPECT_EQ(offered, (std::vector<int>{2010002, 2010006}));
}

TEST_F(DevelopTest, AnEvolutionAtStoredLevel100OfAnInitialQuality2Card) {
    std::vector<std::string> rows;
    for (int level = 1; level <= 100; ++level) {
        // Only the row of stored level 100 asks for cards, two of them through card2; the rows
        // before it are there because a row is found by its position.
        rows.push_back(CardLevelUpRow(level, 0, level == 100 ? 2 : 0));
    }
    UseLevelUps(rows);
    const auto card = OwnCard(1001, 2, 100);
    const auto copy1 = OwnCard(1001);
    const auto other = OwnCard(1005); // quality 2, another hero: locked for an evolution
    const auto copy2 = OwnCard(1001);
    Select(card);
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::OpenEvolution);
    EXPECT_TRUE(Settings().IsEvolution());
    EXPECT_EQ(Develop().GetMatNeedCount(), 2);

    const auto slots = Develop().GetGrowthMatLst();
    ASSERT_EQ(slots.size(), 3u); // no item slots, the card itself left out
    EXPECT_FALSE(CardSlot(slots, copy1).locked);
    EXPECT_TRUE(CardSlot(slots, other).locked);

    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(slots, copy1)));
    // A refused confirmation uses up nothing and keeps the choice, so adding copy2 below is enough
    // to complete it.
    EXPECT_FALSE(Develop().ConfirmGrowth()) << "one copy of two";
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(), "Not enough materials");
    EXPECT_EQ(card->Level, 100);
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(slots, copy2)));
    EXPECT_TRUE(Develop().ConfirmGrowth());
    // The stored level goes on from 100 to 101, but GetLevel() gives 1 there: the shown level
    // starts again with the new quality, while the star count stays at 0.
    EXPECT_EQ(card->Level, 101);
    EXPECT_EQ(card->Quality, 3);
    EXPECT_EQ(card->Star, 0);
    EXPECT_EQ(card->GetLevel(), 1);
    EXPECT_FALSE(InPackage(copy1));
    EXPECT_FALSE(InPackage(copy2));
    EXPECT_TRUE(InPackage(other));
}

TEST_F(DevelopTest, TheUpgradeButtonDoesNothingWhereNoStepIsDue) {
    UseLevelUps({CardLevelUpRow(1, 0, 2)});
    // A quality-1 card on an evolution row.
    Select(OwnCard(1003));
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::Nothing);
    // A card at its cap: 100 for an initial quality of 1, 500 otherwise.
    const auto green = OwnCard(1003, 1, 100);
    EXPECT_EQ(Develop().GetStoredLevelCap(*green), 100);
    Select(green);
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::Nothing);
    EXPECT_EQ(Develop().GetStoredLevelCap(*OwnCard(1001)), 500);
    // A stored level beyond the table.
    Engine::LogCapture log;
    // Level 7 is below this card's cap of 500, but the table has a single row, so it is the row
    // lookup that fails. The capture above has to exist before the press to receive the message.
    Select(OwnCard(1001, 2, 7));
    EXPECT_EQ(Develop().OnClickUpgrade(), UpgradeStep::Nothing);
    EXPECT_TRUE(log.Contains("card 1001 at stored level 7 has no level-up row (1 rows)"));
    EXPECT_EQ(Zarn::UI::PopupTip::Task(), 0);
}

TEST_F(DevelopTest, ACardChosenTwiceCountsOnceAndATwoCardStarUpTakesTwoCards) {
    UseLevelUps({CardLevelUpRow(1, 2, 0)});
    const auto card = OwnCard(1001);
    const auto a = OwnCard(1005);
    const auto b = OwnCard(1001);
    Select(card);
    const auto stale = CardSlot(Develop().GetGrowthMatLst(), a); // says "not chosen" from now on
    EXPECT_TRUE(Develop().ChooseGrowthMat(stale));
    EXPECT_TRUE(Develop().ChooseGrowthMat(stale)) << "a second tap drops the card, whatever the copy says";
    EXPECT_TRUE(Settings().SelectedMat()->CardMatLst.empty());
    EXPECT_EQ(Settings().SelectedMat()->SelectedCount.Value(), 0);

    // The choice itself refuses a card it holds already.
    auto& mat = *Settings().SelectedMat();
    EXPECT_TRUE(mat.AddCardMat(a));
    EXPECT_FALSE(mat.AddCardMat(a));
    EXPECT_FALSE(mat.AddCardMat(nullptr));
    EXPECT_EQ(mat.SelectedCount.Value(), 1);
    EXPECT_FALSE(Develop().JudgeMatEnough());
    EXPECT_FALSE(Develop().ConfirmGrowth()) << "one card of two";
    EXPECT_TRUE(InPackage(a));

    // Neither the card being grown nor a card outside the package can be chosen.
    EXPECT_FALSE(Develop().ChooseGrowthMat({GrowthMatSlot::Kind::Card, nullptr, 0, card, false, false}));
    const auto stranger = InventoryRules().GetCardDataById(1005);
    EXPECT_FALSE(Develop().ChooseGrowthMat({GrowthMatSlot::Kind::Card, nullptr, 0, stranger, false, false}));
    // A slot that claims to be unlocked is still locked by its quality.
    const auto high = OwnCard(1002);
    EXPECT_FALSE(Develop().ChooseGrowthMat({GrowthMatSlot::Kind::Card, nullptr, 0, high, false, false}));
    // Dropping a card that was never chosen changes no count.
    EXPECT_FALSE(mat.RemoveCardMat(b));
    EXPECT_EQ(mat.SelectedCount.Value(), 1);

    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), b)));
    EXPECT_TRUE(Develop().ConfirmGrowth());
    EXPECT_FALSE(InPackage(a));
    EXPECT_FALSE(InPackage(b));
    EXPECT_EQ(card->Star, 1);
}

TEST_F(DevelopTest, AStarUpTakesItsUnitsAcrossStacksOrTakesNothing) {
    UseLevelUps({CardLevelUpRow(1, 3, 0)});
    const auto card = OwnCard(1001);
    const auto a = OwnCard(1005);
    const auto b = OwnCard(1001);
    // Two stacks of one stone, as an older save may hold them.
    Inventory().ItemInPkg().push_back(Inventory().GetItemData(2010001, 3));
    Inventory().ItemInPkg().push_back(Inventory().GetItemData(2010001, 6));
    Select(card);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(Develop().ChooseGrowthMat(ItemSlot(Develop().GetGrowthMatLst(), 2010001, false))) << i;
    }
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), a)));
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), b)));
    ASSERT_TRUE(Develop().JudgeMatEnough());

    // The bag loses two stones behind the popup's back: 7 chosen, 7 held... then 6.
    ASSERT_EQ(Units(2010001), 9);
    Inventory().ItemInPkg().back()->Number = 3;
    EXPECT_FALSE(Develop().ConfirmGrowth()) << "6 stones cannot pay 7";
    EXPECT_EQ(Units(2010001), 6);
    EXPECT_TRUE(InPackage(a));
    EXPECT_TRUE(InPackage(b));
    EXPECT_EQ(card->Star, 0);
    EXPECT_EQ(card->Level, 1);
    EXPECT_EQ(Zarn::UI::PopupTip::TipStrQueue().back(), "Not enough materials");

    Inventory().ItemInPkg().back()->Number = 6;
    EXPECT_TRUE(Develop().ConfirmGrowth());
    EXPECT_EQ(Units(2010001), 2);
    ASSERT_EQ(Inventory().ItemInPkg().size(), 1u) << "the emptied stack goes";
    EXPECT_FALSE(InPackage(a));
    EXPECT_FALSE(InPackage(b));
    EXPECT_EQ(card->Star, 1);
    EXPECT_EQ(card->Level, 2);
}

TEST_F(DevelopTest, ThePaymentOfMaterialsIsAllOrNothing) {
    Give(2010002, 4);
    Give(kCoin, 10);
    const struct {
        std::vector<std::pair<int, int>> asked;
        bool paid;
        int stonesLeft, coinsLeft;
    } cases[] = {{{{2010002, 4}, {kCoin, 10}}, true, 0, 0},
                 {{{2010002, 2}, {2010002, 2}}, true, 0, 10},
                 {{{2010002, 3}, {2010002, 2}}, false, 4, 10}, // 5 of one item over two stacks
                 {{{2010002, 1}, {kCoin, 11}}, false, 4, 10},
                 {{{2010002, -1}}, false, 4, 10},
                 {{{2010003, 1}}, false, 4, 10}};
    for (const auto& c : cases) {
        Inventory().ItemInPkg().clear();
        Give(2010002, 4);
        Give(kCoin, 10);
        ItemList asked;
        for (const auto& [id, n] : c.asked) {
            asked.push_back(Inventory().GetItemData(id, 1));
            asked.back()->Number = n;
        }
        EXPECT_EQ(InventoryRules().CanUseItem(asked), c.paid);
        EXPECT_EQ(InventoryRules().UseItem(asked), c.paid);
        EXPECT_EQ(Units(2010002), c.stonesLeft);
        EXPECT_EQ(Units(kCoin), c.coinsLeft);
    }
}

TEST_F(DevelopTest, AConsumedCardLeavesItsPlaceInTheGroupEmptyAndTakesOffItsPieces) {
    UseLevelUps({CardLevelUpRow(1, 0, 2)});
    const auto card = OwnCard(1001, 2, 1);
    const auto copy1 = OwnCard(1001);
    const auto copy2 = OwnCard(1001);
    Inventory().SetCardGroup(CardList{copy1, card, nullptr});
    copy1->IsOn = true;
    auto sword = std::make_shared<EquipData>();
    sword->Holder = copy1;
    Inventory().SetEquipHasHolder(EquipList{sword});

    Select(card, true);
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), copy1)));
    EXPECT_TRUE(Develop().ChooseGrowthMat(CardSlot(Develop().GetGrowthMatLst(), copy2)));
    EXPECT_TRUE(Develop().ConfirmGrowth());
    EXPECT_EQ(Inventory().CardGroup(), (CardList{nullptr, card, nullptr}));
    EXPECT_FALSE(copy1->IsOn);
    EXPECT_TRUE(Inventory().EquipHasHolder().empty());
    EXPECT_EQ(sword->Holder, nullptr);
    ASSERT_EQ(Inventory().EquipInPkg().size(), 1u);
    EXPECT_EQ(Inventory().EquipInPkg()[0], sword);

    // A list naming a card twice, or a card outside the package, consumes nothing.
    EXPECT_FALSE(InventoryRules().UseCard(CardList{card, card}));
    EXPECT_FALSE(InventoryRules().UseCard(CardList{card, copy1}));
    EXPECT_TRUE(InPackage(card));
}
