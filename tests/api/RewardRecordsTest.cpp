// Box rates, weighted draws from a box and the banked idle rewards.
#include "../support/StateTestSupport.h"

#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"
#include "engine/Random.h"
#include "util/CommonUti.h"
#include "util/UtiGeneral.h"

#include <cmath>

using namespace StateTest;
using Zarn::Data::BoxRate;
using Zarn::Data::ItemVal;
using Zarn::Uti::CommonUti;

namespace {

// A source that answers the given numbers in turn and records the ranges asked for.
struct Script {
    std::vector<int> answers;
    std::vector<std::pair<int, int>> asked;
    CommonUti::RandomRange Source() {
        return [this](int lo, int hi) {
            asked.emplace_back(lo, hi);
            const int v = answers.at(asked.size() - 1);
            return v;
        };
    }
};

} // namespace

TEST(BoxRateTest, TheChanceIsRateAtLeastADrawFromZeroToTenThousand) {
    const struct {
        int rate;
        int draw;
        bool pays;
    } cases[] = {
        {10000, 10000, true}, {5000, 5000, true}, {5000, 5001, false},
        {1, 0, true},         {1, 2, false},      {-5, 0, false},
    };
    for (const auto& c : cases) {
        Script script{{c.draw}, {}};
        EXPECT_EQ(BoxRate(1, 1, c.rate).TryGet(script.Source()), c.pays) << c.rate << " vs " << c.draw;
        EXPECT_EQ(script.asked, (std::vector<std::pair<int, int>>{{0, 10000}}));
    }
    Script never{{}, {}};
    EXPECT_FALSE(BoxRate(1, 1, 0).TryGet(never.Source()));
    EXPECT_TRUE(never.asked.empty()); // rate 0 does not draw
    EXPECT_TRUE(BoxRate(1, 1, -3).DoGet());
    EXPECT_TRUE(BoxRate(1, 1, 1).DoGet());
    EXPECT_FALSE(BoxRate(1, 1, 0).DoGet());
    // Always and never with the engine's own range.
    Engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(BoxRate(1, 1, 10000).TryGet());
        EXPECT_FALSE(BoxRate(1, 1, 0).TryGet());
    }
}

TEST(WeightedDraw, TheDrawWalksTheWeightsInOrder) {
    const Rows<cfg::reward::TbRewardBox> boxes({BoxRow(1, {11, 22, 33}, {1, 2, 3}, {1, 3, 0}),
                                                BoxRow(2, {44, 55}, {4, 5}, {0, 0}),
                                                BoxRow(3, {66, 77}, {6, 7}, {30, 70})});
    const struct {
        int box;
        int r; // the draw from 1 to the sum
        ItemVal expected;
    } cases[] = {
        {0, 1, {11, 1}},  {0, 2, {22, 2}},  {0, 4, {22, 2}}, // weight 0 of the last entry is never reached
        {2, 30, {66, 6}}, {2, 31, {77, 7}}, {2, 100, {77, 7}},
    };
    for (const auto& c : cases) {
        Script script{{c.r}, {}};
        EXPECT_EQ(CommonUti::GetRandomItemIdByBox(boxes[static_cast<size_t>(c.box)], script.Source()),
                  c.expected)
            << "box " << c.box << " r " << c.r;
        ASSERT_EQ(script.asked.size(), 1u);
        EXPECT_EQ(script.asked[0].first, 1);
    }
    // All weights 0: r is 0 without a draw, and the first entry is taken.
    Script none{{}, {}};
    EXPECT_EQ(CommonUti::GetRandomItemIdByBox(boxes[1], none.Source()), ItemVal(44, 4));
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(CommonUti::GetAllItemIdByBox(boxes[0]), (std::vector<ItemVal>{{11, 1}, {22, 2}, {33, 3}}));
}

TEST(WeightedDraw, SeededDrawsFollowTheWeights) {
    const Rows<cfg::reward::TbRewardBox> boxes(
        {BoxRow(1, {1, 2}, {1, 1}, {1, 3}), BoxRow(2, {1, 2}, {1, 1}, {30, 70})});
    Engine::Random::InitState(20261224);
    const struct {
        size_t box;
        double first; // expected share of the first entry
    } cases[] = {{0, 0.25}, {1, 0.3}};
    for (const auto& c : cases) {
        constexpr int kDraws = 40000;
        int first = 0;
        for (int i = 0; i < kDraws; ++i) {
            first += CommonUti::GetRandomItemIdByBox(boxes[c.box]).ItemId == 1 ? 1 : 0;
        }
        // Within five standard deviations of the binomial share.
        const double sd = std::sqrt(c.first * (1 - c.first) / kDraws);
        EXPECT_NEAR(static_cast<double>(first) / kDraws, c.first, 5 * sd) << "box " << c.box;
    }
}

TEST(LayRewardDataTest, ItemsStackButEquipmentIsAppendedAsItIs) {
    const Rows<cfg::item::TbItem> items({ItemRow(1000001, 1, 0)});
    const Rows<cfg::equip::TbEquip> equips({EquipRow(101100)});
    using namespace Zarn::Data;
    LayRewardData banked;
    LayRewardData added(
        ItemList{std::make_shared<ItemData>(items[0], 100), std::make_shared<ItemData>(items[0], 50)},
        EquipList{std::make_shared<EquipData>(equips[0]), std::make_shared<EquipData>(equips[0])});
    LayRewardDataExpand::AddRewardData(banked, added);
    ASSERT_EQ(banked.RewardItemLst.size(), 1u);
    EXPECT_EQ(banked.RewardItemLst[0]->Number, 150);
    EXPECT_EQ(banked.RewardEquipLst.size(), 2u); // two equal pieces stay two entries
    banked.Clear();
    EXPECT_TRUE(banked.RewardItemLst.empty());
    EXPECT_TRUE(banked.RewardEquipLst.empty());
}
