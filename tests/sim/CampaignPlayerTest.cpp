// The campaign player's own steps on the started real package (a new profile, no first-run grant:
// each test holds only the cards and items it puts in): the formation it fields, what one growth
// step reports, and the spare it grows in place of a member blocked at an evolution.
#include "app/zarn-sim/CampaignPlayer.h"
#include "app/zarn-sim/SimSupport.h"

#include "api/CardData.h"
#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ItemData.h"
#include "api/ZarnBase.h"
#include "config/Balance.h"
#include "core/Consts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Zarn::Data::CardDataPtr;
using Zarn::Data::Consts;
using Growth = Sim::CampaignPlayer::Growth;

class CampaignPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Start().started);
        player_ = std::make_unique<Sim::CampaignPlayer>(game_.World(), profile_.clock(),
                                                        *Sim::FindPolicy("balanced"), 1);
    }

    Zarn::Data::IInventoryData& Inventory() {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    }
    Zarn::Manager::IInventorySys& Rules() {
        return Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IInventorySys>();
    }
    // A new card of the hero at a stored level, in the package.
    CardDataPtr Card(int id, int level) {
        CardDataPtr card = Rules().GetCardDataById(id);
        card->Level = level;
        Inventory().CardPackage().push_back(card);
        return card;
    }
    void Give(int item, int units) { Rules().AddItemToPkg(Inventory().GetItemData(item, units)); }
    void Empty() {
        Inventory().ItemInPkg().clear();
        Inventory().CardPackage().clear();
        Inventory().SetCardGroup({});
    }
    double Power(const CardDataPtr& card) {
        auto& game = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>();
        const cfg::balance::Fighter f{game.GetAtk(*card), game.GetHp(*card)};
        return cfg::balance::SidePower(std::span<const cfg::balance::Fighter>(&f, 1));
    }
    double SideWorth(const std::vector<CardDataPtr>& cards) {
        auto& game = Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>();
        std::vector<cfg::balance::Fighter> side;
        for (const auto& card : cards) {
            side.push_back({game.GetAtk(*card), game.GetHp(*card)});
        }
        return cfg::balance::SideWorth(side);
    }
    std::set<const Zarn::Data::CardData*> Group() {
        std::set<const Zarn::Data::CardData*> group;
        for (const auto& card : Inventory().CardGroup()) {
            group.insert(card.get());
        }
        return group;
    }

    Sim::ReportProfile profile_{""};
    Sim::HeadlessStart game_{profile_.path(), ZARN_ASSET_DIR, false};
    std::unique_ptr<Sim::CampaignPlayer> player_;
};

} // namespace

// Seven heroes, one of them twice: the five strongest are fielded, the better copy of the doubled
// hero and never both, and only the fielded cards are on.
TEST_F(CampaignPlayerTest, FieldsTheFiveStrongestHeroesOneCopyEach) {
    Empty();
    const CardDataPtr weakCopy = Card(1001, 2);
    const std::vector<CardDataPtr> strong = {Card(1003, 60), Card(1005, 70), Card(1007, 80), Card(1010, 90),
                                             Card(1001, 95)};
    const CardDataPtr weak1 = Card(1012, 1);
    const CardDataPtr weak2 = Card(1014, 3);
    player_->ChooseFormation();
    std::set<const Zarn::Data::CardData*> expected;
    for (const auto& card : strong) {
        expected.insert(card.get());
    }
    EXPECT_EQ(Group(), expected);
    for (const auto& card : Inventory().CardPackage()) {
        EXPECT_EQ(card->IsOn, expected.contains(card.get()))
            << card->GetCharName() << " level " << card->Level;
    }
    // Levels change who is strongest: the next choice follows them.
    weak1->Level = 99;
    player_->ChooseFormation();
    EXPECT_TRUE(Group().contains(weak1.get()));
    EXPECT_FALSE(Group().contains(strong[0].get())) << "the weakest of the five gives way";
    EXPECT_FALSE(Group().contains(weakCopy.get()));
}

// One growth step of a quality-2 hero (1001), by the row of its level: a plain level-up is paid or
// not, a star-up takes a blue stone when one is held, an evolution needs a copy of the hero.
TEST_F(CampaignPlayerTest, AGrowthStepSaysGrownCannotPayOrBlocked) {
    const struct {
        const char* what;
        int level;
        bool coinsAndExp;
        bool blueStone;
        bool copy;
        Growth growth;
        int levelAfter;
    } cases[] = {
        {"a level-up paid", 5, true, false, false, Growth::Grown, 6},
        {"a level-up without coins or experience", 5, false, false, false, Growth::CannotPay, 5},
        {"a star-up with a blue stone", 10, false, true, false, Growth::Grown, 11},
        {"a star-up without materials", 10, true, false, false, Growth::Blocked, 10},
        {"an evolution with a copy", 100, false, false, true, Growth::Grown, 101},
        {"an evolution without a copy", 100, true, true, false, Growth::Blocked, 100},
        {"at the cap", Consts::CardMAXLv, true, true, true, Growth::Blocked, Consts::CardMAXLv},
    };
    for (const auto& c : cases) {
        Empty();
        const CardDataPtr card = Card(1001, c.level);
        const int star = card->Star;
        const int quality = card->Quality;
        if (c.coinsAndExp) {
            Give(Consts::ITEM_COIN_ID, 10000000);
            Give(Consts::ITEM_KJY_ID, 100000000);
        }
        if (c.blueStone) {
            Give(Consts::MAT_BLUE_ID, 1);
        }
        if (c.copy) {
            Card(1001, 1);
        }
        Inventory().SetCardGroup({card});
        card->IsOn = true;
        EXPECT_EQ(player_->GrowOnce(card), c.growth) << c.what;
        EXPECT_EQ(card->Level, c.levelAfter) << c.what;
        if (c.growth == Growth::Grown && c.level == 10) {
            EXPECT_EQ(card->Star, star + 1) << c.what;
            EXPECT_EQ(Inventory().GetItemCount(Consts::MAT_BLUE_ID), 0) << c.what << ": the stone is spent";
        }
        if (c.growth == Growth::Grown && c.level == 100) {
            EXPECT_EQ(card->Quality, quality + 1) << c.what;
            EXPECT_EQ(Inventory().CardPackage().size(), 1u) << c.what << ": the copy is spent";
        }
    }
}

// A member blocked at its evolution (no copy held) is replaced by a spare that can pass that level
// with what is held and is at least as strong there; spares that cannot pass it, or that would be
// weaker at it, are not taken.
TEST_F(CampaignPlayerTest, ABlockedMemberGetsASpareThatCanPassItsLevel) {
    Empty();
    // The blocked member: hero 1007 (attack 11800, hit points 9200) at its evolution, level 100.
    const CardDataPtr blocked = Card(1007, 100);
    Inventory().SetCardGroup({blocked});
    blocked->IsOn = true;
    Give(Consts::ITEM_COIN_ID, 100000000);
    Give(Consts::ITEM_KJY_ID, 1000000000);
    // 1003 (11500 / 9000) is weaker than 1007 at any equal level; 1010 (12800 / 8800) is not, but
    // holds no copy for its own evolution at 100; 1019 (11800 / 10800) is stronger and holds one.
    const CardDataPtr weaker = Card(1003, 99);
    Card(1003, 1);
    const CardDataPtr noCopy = Card(1010, 99);
    const CardDataPtr spare = Card(1019, 90);
    Card(1019, 1);
    ASSERT_EQ(player_->GrowOnce(blocked), Growth::Blocked);

    EXPECT_EQ(player_->SpareFor(blocked, {}), spare);
    // Tried already: 1003 could pass but is weaker there, 1010 cannot pass without a copy.
    EXPECT_EQ(player_->SpareFor(blocked, {spare.get()}), nullptr);
    // Without the coins of the level-ups on the way it cannot pass either.
    Inventory().ItemInPkg().clear();
    EXPECT_EQ(player_->SpareFor(blocked, {}), nullptr);
    (void)weaker;
    (void)noCopy;
}

// The whole growth round: five members blocked at their evolution (no copies), a spare of a stronger
// hero at level 50 with a copy, and the coins, card experience and blue stones to grow it. The spare
// grows and is fielded in place of one member, the one whose place makes the side strongest; the
// others stay, blocked.
TEST_F(CampaignPlayerTest, GrowingFieldsTheSpareInPlaceOfABlockedMember) {
    Empty();
    std::vector<CardDataPtr> members;
    for (int id : {1001, 1003, 1005, 1007, 1010}) {
        members.push_back(Card(id, 100));
        members.back()->IsOn = true;
    }
    Inventory().SetCardGroup(members);
    const CardDataPtr spare = Card(1019, 50);
    Card(1019, 1);
    for (const auto& m : members) {
        ASSERT_LT(Power(spare), Power(m)) << "the spare starts weaker than every member";
    }
    const double before = SideWorth(members);
    Give(Consts::ITEM_COIN_ID, 100000000);
    Give(Consts::ITEM_KJY_ID, 1000000000);
    Give(Consts::MAT_BLUE_ID, 20);
    player_->Grow();
    EXPECT_GT(spare->Level, 50);
    ASSERT_TRUE(Group().contains(spare.get()));
    EXPECT_EQ(Group().size(), 5u);
    // The member that gave way: of the five sides with the spare, the strongest leaves it out.
    const CardDataPtr* left = nullptr;
    double best = 0.0;
    for (const auto& m : members) {
        std::vector<CardDataPtr> side = {spare};
        std::copy_if(members.begin(), members.end(), std::back_inserter(side),
                     [&](const CardDataPtr& o) { return o != m; });
        if (const double w = SideWorth(side); w > best) {
            best = w;
            left = &m;
        }
    }
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(Group().contains(left->get()));
    EXPECT_GT(best, before) << "the side is stronger with the spare";
    for (const auto& m : members) {
        EXPECT_EQ(m->Level, 100) << m->GetCharName() << " stays blocked at its evolution";
    }
}
