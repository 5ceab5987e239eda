// Summoning on the real models: the selected pool, paying with the ticket-or-diamond fallback, the
// price display, the single and ten draws with their exact ranges, best card last, and the
// frequencies of many seeded draws.
#include "GrowthTestSupport.h"

#include "engine/Random.h"
#include "util/CommonUti.h"
#include "util/UtiGeneral.h"

#include <cmath>
#include <map>

using namespace GrowthTest;

namespace {

// Each test starts with the same four pools and three rate rows and can swap in its own through
// UsePools. The fixture owns both row sets and the scripted random source; the source has no
// effect until a test hands it to the inventory system.
class SummonTest : public GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // Each row covers a different case: row 1 has a diamond and a ticket price, rows 2 and 3
        // have a single currency, and row 4 lists three currencies and must stay out of the pool
        // list. Rate row 2 opens with a weight of 0, and rate row 3 has nothing but a weight of 0.
        UsePools({SummonRow(1, {{kDiamond, 100}, {kTicket, 1}}, {{kDiamond, 900}, {kTicket, 10}}, 1),
                  SummonRow(2, {{kDiamond, 150}}, {{kDiamond, 1350}}, 2),
                  SummonRow(3, {{kLove, 200}}, {{kLove, 2000}}, 3),
                  SummonRow(4, {{kDiamond, 1}, {kTicket, 1}, {kLove, 1}}, {{kDiamond, 1}}, 1)},
                 {SummonRateRow(1, {1001, 1002, 1003}, {70, 25, 5}), SummonRateRow(2, {1001, 1005}, {0, 10}),
                  SummonRateRow(3, {1002}, {0})});
    }
    // Replaces both tables, also in the middle of a test. The assignments destroy the previous
    // Rows objects, so the new lists must reach the model before anything reads the pools again.
    void UsePools(std::vector<std::string> pools, std::vector<std::string> rates) {
        summons = std::make_unique<Rows<cfg::summon::TbSummon>>(pools);
        summonRates = std::make_unique<Rows<cfg::summonRate::TbSummonRate>>(rates);
        Summon().SetSummonCfg(summons->list());
        Summon().SetSummonRateCfg(summonRates->list());
        // The result is dropped; the call runs after both setters so that the model works from the
        // new tables.
        Summon().GetAvailableSummonLst();
    }
    // Selects the pool at that position of the pool list (rows 1, 2, 3).
    void SelectPool(int index) { Summon().PageIndex().SetValue(index); }

    std::unique_ptr<Rows<cfg::summon::TbSummon>> summons;
    std::unique_ptr<Rows<cfg::summonRate::TbSummonRate>> summonRates;
    ScriptedRandom random;
};

// Bound of a frequency check: this many standard deviations of a binomial count.
constexpr double kSigmas = 5.0;

// A binomial count has the deviation sqrt(n * p * (1 - p)). For 100000 draws at p = 0.05 the
// expected count is 5000 and sigma about 68.9, so counts from 4656 to 5344 pass.
void ExpectFrequency(int count, int draws, double p, const std::string& what) {
    const double expected = draws * p;
    const double sigma = std::sqrt(draws * p * (1.0 - p));
    EXPECT_LE(std::abs(count - expected), kSigmas * sigma)
        << what << ": " << count << " of " << draws << ", expected " << expected;
}

} // namespace

TEST_F(SummonTest, TheSecondPoolIsSelectedUntilAButtonIsTappedAndPositionsCountRound) {
    EXPECT_EQ(Summon().GetHeroPool().size(), 3u); // rows 1, 2 and 3; row 4 is never offered
    EXPECT_EQ(Summon().GetSelectedSummon()->Id(), 2);
    // Positions wrap at the pool count of 3: 3 goes back to the first pool, and 4 and 7 both land
    // on the second, as 7 = 2 * 3 + 1.
    const struct {
        int page;
        int id;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {7, 2}};
    for (const auto& c : cases) {
        SelectPool(c.page);
        EXPECT_EQ(Summon().GetSelectedSummon()->Id(), c.id) << c.page;
    }
    // Wrapping does not extend below zero: -1 selects nothing instead of the last pool.
    SelectPool(-1);
    EXPECT_EQ(Summon().GetSelectedSummon(), nullptr);

    // A table without row 3 offers two pools.
    UsePools({SummonRow(1, {{kDiamond, 1}}, {{kDiamond, 1}}, 1),
              SummonRow(2, {{kDiamond, 1}}, {{kDiamond, 1}}, 1)},
             {SummonRateRow(1, {1001}, {1})});
    EXPECT_EQ(Summon().GetHeroPool().size(), 2u);
}

TEST_F(SummonTest, TicketsFirstThenDiamondsAndTheirPrices) {
    SelectPool(0); // ticket 1 / diamonds 100; tickets 10 / diamonds 900
    // Five tickets cover one draw but not ten, and 899 diamonds are one short of the ten-draw
    // price, so the two buttons must show different currencies.
    Give(kTicket, 5);
    Give(kDiamond, 899);
    SummonPriceView view = Summon().GetPriceDisplay();
    ASSERT_TRUE(view.shown);
    EXPECT_EQ(view.ticketIcon, "icon_ticket");
    EXPECT_EQ(view.ticketCount, "5");
    EXPECT_FALSE(view.pointIcon);
    EXPECT_EQ(view.oneIcon, "icon_ticket");
    EXPECT_EQ(view.oneText, "<color=#FFFFFF>1</color>");
    // Too few tickets switch the display to diamonds even when those fall short too; the text
    // colour then marks the price as out of reach.
    EXPECT_EQ(view.tenIcon, "icon_diamond");
    EXPECT_EQ(view.tenText, "<color=#CE0000>900</color>");

    // Ten draws cost 900 diamonds: with 899 nothing happens.
    EXPECT_FALSE(Summon().JudgeAffordAndPayTen());
    EXPECT_EQ(Units(kDiamond), 899);
    EXPECT_EQ(Units(kTicket), 5);
    // An exact balance is enough: 900 diamonds turn the price white and are spent down to 0.
    Give(kDiamond, 1);
    EXPECT_EQ(Summon().GetPriceDisplay().tenText, "<color=#FFFFFF>900</color>");
    EXPECT_TRUE(Summon().JudgeAffordAndPayTen());
    EXPECT_EQ(Units(kDiamond), 0);
    // The currencies are never combined: the ten-draw was paid wholly in diamonds and left the
    // five tickets alone.
    EXPECT_EQ(Units(kTicket), 5);

    // One draw takes a ticket while there is one, then diamonds.
    EXPECT_TRUE(Summon().JudgeAffordAndPayOne());
    EXPECT_EQ(Units(kTicket), 4);
    // Emptying the package removes the remaining 4 tickets, which forces the single draw onto
    // diamonds: 150 pays for one at 100, and the 50 left are refused and kept.
    Inventory().ItemInPkg().clear();
    Give(kDiamond, 150);
    view = Summon().GetPriceDisplay();
    EXPECT_EQ(view.ticketCount, "0");
    EXPECT_EQ(view.oneIcon, "icon_diamond");
    EXPECT_EQ(view.oneText, "<color=#FFFFFF>100</color>");
    EXPECT_EQ(view.tenText, "<color=#CE0000>900</color>");
    EXPECT_TRUE(Summon().JudgeAffordAndPayOne());
    EXPECT_EQ(Units(kDiamond), 50);
    EXPECT_FALSE(Summon().JudgeAffordAndPayOne());
    EXPECT_EQ(Units(kDiamond), 50);

    // Ten tickets pay the ten-draw in tickets.
    Give(kTicket, 10);
    view = Summon().GetPriceDisplay();
    EXPECT_EQ(view.tenIcon, "icon_ticket");
    EXPECT_EQ(view.tenText, "<color=#FFFFFF>10</color>");
    EXPECT_TRUE(Summon().JudgeAffordAndPayTen());
    EXPECT_EQ(Units(kTicket), 0);
    EXPECT_EQ(Units(kDiamond), 50);
}

TEST_F(SummonTest, OneEntryPricesAndPricesThatCannotBePaid) {
    SelectPool(2); // pool 3: likability points, a point-type item
    // 250 points cover one draw at 200 but not ten at 2000, so one price is white and the other
    // red.
    Give(kLove, 250);
    const SummonPriceView view = Summon().GetPriceDisplay();
    EXPECT_EQ(view.pointIcon, "icon_love");
    EXPECT_EQ(view.pointCount, "250");
    EXPECT_FALSE(view.ticketIcon);
    EXPECT_EQ(view.oneText, "<color=#FFFFFF>200</color>");
    EXPECT_EQ(view.tenText, "<color=#CE0000>2000</color>");
    // Pool 3's weights sum to 0: it cannot be drawn from, so it takes nothing.
    Engine::LogCapture log;
    // The balance would cover the 200, so this refusal comes from the unusable weights and not
    // from a lack of points.
    EXPECT_FALSE(Summon().JudgeAffordAndPayOne());
    EXPECT_EQ(Units(kLove), 250);
    EXPECT_TRUE(log.Contains("summon rate row 3 cannot be drawn from (weights sum to 0"));
    EXPECT_EQ(InventoryRules().SummonHero(), nullptr);
    EXPECT_TRUE(InventoryRules().SummonTenHero().empty());

    // A price list of three entries is never paid.
    UsePools({SummonRow(1, {{kDiamond, 1}, {kTicket, 1}, {kLove, 1}}, {{kDiamond, 1}}, 1)},
             {SummonRateRow(1, {1001}, {1})});
    SelectPool(0);
    // Ten of each currency rule out a shortage as the reason for the refusal.
    Give(kDiamond, 10);
    Give(kTicket, 10);
    EXPECT_FALSE(Summon().JudgeAffordAndPayOne());
    EXPECT_FALSE(Summon().GetPriceDisplay().shown);
    EXPECT_EQ(Units(kTicket), 10);
}

TEST_F(SummonTest, TheSingleDrawWalksTheWeightsFrom1ToTheirSum) {
    SelectPool(0); // weights 70, 25, 5 for cards 1001, 1002, 1003
    inventorySys->SetRandomSource(random.Source());
    // The cases sit on both edges of each card's share: 1 to 70 gives 1001, 71 to 95 gives 1002
    // (70 + 25), and 96 to 100 gives 1003.
    const struct {
        int r;
        int cardId;
    } cases[] = {{1, 1001}, {70, 1001}, {71, 1002}, {95, 1002}, {96, 1003}, {100, 1003}};
    for (const auto& c : cases) {
        random.answers.push_back(c.r);
        const auto card = InventoryRules().SummonHero();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->CardId, c.cardId) << "r = " << c.r;
        EXPECT_EQ(card->Level, 1);
        EXPECT_EQ(card->Star, 0);
        EXPECT_EQ(card->Quality, card->GetInitQuality());
        EXPECT_FALSE(card->IsOn);
    }
    for (const auto& range : random.ranges) {
        EXPECT_EQ(range, (std::pair<int, int>{1, 100}));
    }
    EXPECT_TRUE(Inventory().CardPackage().empty()); // the caller adds the card
}

TEST_F(SummonTest, TheTenDrawDrawsFrom0AndAZeroTakesTheFirstEntryEvenAtWeight0) {
    SelectPool(1); // pool 2: weights 0, 10 for cards 1001, 1005
    inventorySys->SetRandomSource(random.Source());
    // The four zeros, at indexes 0, 3, 5 and 8, yield 1001 despite its weight of 0; any value from
    // 1 to 10 passes that entry and yields 1005.
    random.answers = {0, 1, 10, 0, 5, 0, 3, 9, 0, 10};
    const CardList cards = InventoryRules().SummonTenHero();
    ASSERT_EQ(cards.size(), 10u);
    std::vector<int> ids;
    for (const auto& card : cards) {
        ids.push_back(card->CardId);
    }
    EXPECT_EQ(ids, (std::vector<int>{1001, 1005, 1005, 1001, 1005, 1001, 1005, 1005, 1001, 1005}));
    ASSERT_EQ(random.ranges.size(), 10u);
    for (const auto& range : random.ranges) {
        EXPECT_EQ(range, (std::pair<int, int>{0, 10}));
    }
    // Every card is its own object, the same hero twice included.
    EXPECT_NE(cards[1], cards[2]);
}

TEST_F(SummonTest, TheBestCardIsRevealedLastTheFirstOfItsQualityWinning) {
    const std::vector<int> qualities{2, 3, 1, 3, 2, 1, 2, 1, 1, 1};
    CardList cards;
    for (int q : qualities) {
        auto card = std::make_shared<CardData>();
        card->Quality = q;
        cards.push_back(card);
    }
    // Two cards share the top quality of 3, so pointers are kept to tell which of them was moved.
    const CardDataPtr firstThree = cards[1];
    const CardDataPtr secondThree = cards[3];
    Zarn::Uti::CommonUti::MaxEleToLast(cards);
    std::vector<int> after;
    for (const auto& card : cards) {
        after.push_back(card->Quality);
    }
    // The other cards do not keep their order. The result matches a search that holds the best
    // card at the front: the 3 at index 1 trades places with the leading 2, the equal 3 at index 3
    // does not displace it, and the front finally trades with the last card, bringing a 1 to the
    // front.
    EXPECT_EQ(after, (std::vector<int>{1, 2, 1, 3, 2, 1, 2, 1, 1, 3}));
    EXPECT_EQ(cards.back(), firstThree);
    EXPECT_EQ(cards[3], secondThree);

    CardList none;
    EXPECT_TRUE(Zarn::Uti::CommonUti::MaxEleToLast(none).empty());
}

TEST_F(SummonTest, ASeededHundredThousandDrawsFollowTheWeights) {
    SelectPool(0); // 70, 25, 5
    constexpr int kDraws = 100000;
    // The single draws are seeded here and the ten-draws through UtiGeneral below; fixed seeds
    // make the counts repeatable, so a passing check does not fail by chance on a later run.
    Engine::Random::InitState(20260301);
    std::map<int, int> single;
    for (int i = 0; i < kDraws; ++i) {
        ++single[InventoryRules().SummonHero()->CardId];
    }
    ExpectFrequency(single[1001], kDraws, 0.70, "single 1001");
    ExpectFrequency(single[1002], kDraws, 0.25, "single 1002");
    ExpectFrequency(single[1003], kDraws, 0.05, "single 1003");

    // The ten-draw gives entry 0 one value more: (70 + 1) / 101, 25 / 101, 5 / 101.
    Zarn::Uti::UtiGeneral::SeedRandom(20260301);
    std::map<int, int> ten;
    for (int i = 0; i < kDraws / 10; ++i) {
        for (const auto& card : InventoryRules().SummonTenHero()) {
            ++ten[card->CardId];
        }
    }
    // 10000 rounds of ten cards must add up to kDraws, which shows that no round came back short
    // and no other card turned up.
    EXPECT_EQ(ten[1001] + ten[1002] + ten[1003], kDraws);
    // Drawing from 0 to 100 gives 101 values, of which 0 to 70 belong to 1001, 71 to 95 to 1002
    // and 96 to 100 to 1003.
    ExpectFrequency(ten[1001], kDraws, 71.0 / 101, "ten 1001");
    ExpectFrequency(ten[1002], kDraws, 25.0 / 101, "ten 1002");
    ExpectFrequency(ten[1003], kDraws, 5.0 / 101, "ten 1003");

    // The same seed draws the same cards.
    Engine::Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(InventoryRules().SummonHero()->CardId);
    }
    // Seeding again restarts the sequence, so the replay must make the same calls in the same
    // order as the first 50 draws.
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(InventoryRules().SummonHero()->CardId, first[static_cast<size_t>(i)]);
    }
}

TEST_F(SummonTest, ATenDrawTakesAWeight0FirstEntryOnceInSumPlusOneDraws) {
    // Weights 0, 10: the ten-draw's values 0..10 give entry 0 one chance in 11, the single
    // draw's 1..10 never.
    SelectPool(1);
    constexpr int kDraws = 110000;
    Zarn::Uti::UtiGeneral::SeedRandom(424242);
    std::map<int, int> ten;
    for (int i = 0; i < kDraws / 10; ++i) {
        for (const auto& card : InventoryRules().SummonTenHero()) {
            ++ten[card->CardId];
        }
    }
    EXPECT_EQ(ten[1001] + ten[1005], kDraws);
    ExpectFrequency(ten[1001], kDraws, 1.0 / 11, "ten 1001");
    Engine::Random::InitState(424242);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(InventoryRules().SummonHero()->CardId, 1005);
    }
}

TEST_F(SummonTest, PayAndDrawPaysDrawsPutsTheBestLastAndAddsTheCardsOrDoesNothing) {
    SelectPool(0); // tickets 1 / 10, else diamonds 100 / 900; weights 70, 25, 5
    Give(kTicket, 5);
    Give(kDiamond, 899);
    EXPECT_TRUE(Summon().PayAndDraw(SummonDraw::Ten).empty());
    EXPECT_EQ(Units(kTicket), 5);
    EXPECT_EQ(Units(kDiamond), 899);
    EXPECT_TRUE(Inventory().CardPackage().empty());

    Give(kDiamond, 1);
    Zarn::Uti::UtiGeneral::SeedRandom(99);
    const CardList ten = Summon().PayAndDraw(SummonDraw::Ten);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(Units(kDiamond), 0);
    EXPECT_EQ(Units(kTicket), 5);
    EXPECT_EQ(Inventory().CardPackage(), ten) << "added at once, in the order revealed";
    for (const auto& card : ten) {
        EXPECT_LE(card->Quality, ten.back()->Quality);
    }

    const CardList one = Summon().PayAndDraw(SummonDraw::One);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Units(kTicket), 4);
    EXPECT_EQ(Inventory().CardPackage().size(), 11u);
    EXPECT_EQ(Inventory().CardPackage().back(), one[0]);
}

TEST_F(SummonTest, APoolNamingAMissingCardTakesNoPayment) {
    UsePools({SummonRow(1, {{kDiamond, 10}}, {{kDiamond, 100}}, 1),
              SummonRow(2, {{kDiamond, 10}}, {{kDiamond, 100}}, 2)},
             {SummonRateRow(1, {1001}, {1}), SummonRateRow(2, {1001, 9999}, {1, 1000})});
    SelectPool(1);
    Give(kDiamond, 1000);
    EXPECT_TRUE(Summon().PayAndDraw(SummonDraw::Ten).empty());
    EXPECT_EQ(Units(kDiamond), 1000);
    EXPECT_TRUE(Inventory().CardPackage().empty());
    SelectPool(0);
    EXPECT_EQ(Summon().PayAndDraw(SummonDraw::One).size(), 1u);
    EXPECT_EQ(Units(kDiamond), 990);
}
