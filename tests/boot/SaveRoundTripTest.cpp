// A whole profile saved by one process through the quit path and loaded by another compares
// equal field by field: cards in and out of the group, equipment worn (by a hero in the group and
// by one out of it) and in the package, item stacks at their limits, a stage mid-chapter.
#include "BootTestSupport.h"

#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IEquipmentSystem.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ItemData.h"

#include <climits>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zarn::Data;
using StateTest::ShippedTables;

namespace {

// attack is written as attribute 101 and its negative as 103, with 102 fixed at 0, so positive,
// zero and negative values go through the save.
struct CardSpec {
    int cardId, quality, level, star, attack;
};
struct EquipSpec {
    int equipId, level, exp, number, holder; // holder: a position in the package, -1 for none
};

// The profile, from the shipped tables.
struct Profile {
    // The three ticket stacks share an id, 99 + 99 + 52 = 250 in total, and must come back as
    // separate stacks in this order.
    std::vector<std::pair<int, int>> items{
        {1000001, INT_MAX},                                // unlimited coins at the int limit
        {2020001, 99},                                     // tickets, overlay 99: two full stacks and a rest
        {2020001, 99},      {2020001, 52}, {3000003, 999}, // debris at its overlay of 999
        {2000001, 1},
    };
    // Positions in this list are what group and holder refer to. Card 1001 stands at positions 0
    // and 4 with different levels, so a link restored by card id alone could hit the wrong one.
    std::vector<CardSpec> cards{{1001, 2, 37, 1, 5},
                                {1004, 3, 150, 2, 0},
                                {1002, 1, 1, 0, 0},
                                {1003, 3, 240, 4, 9},
                                {1001, 2, 12, 0, 1}};
    // The order is not ascending, so the group's places have to survive and not just its
    // membership.
    std::vector<int> group{3, 0, 4}; // cards 1 and 2 are out of the group
    std::vector<EquipSpec> equipment{
        {101100, 0, 0, 4, -1},
        {102100, 3, 70, 1, -1}, // in the package
        {101100, 2, 15, 1, 0},  // worn by a hero in the group
        {103100, 0, 0, 1, 1},   // worn by a hero out of it
    };
    int level = 7;
    int exp = 33;
    int stageId = 1015; // chapter 2, stage 5 of 10
};

// Used by both processes. Item and card rows are set before InitData, so they are at hand when it
// runs. Equipment rows follow after it, so the GetEquip() check in the test also covers this late
// arrival.
void HandRows(Zarn::ZarnBase& reg) {
    const cfg::Tables& t = ShippedTables();
    auto& inventory = reg.GetModel<IInventoryData>();
    inventory.SetItemCfg(t.TbItem().DataList());
    inventory.SetCardCfg(t.TbCard().DataList());
    inventory.SetCardBaseAttrCfg(t.TbCardBaseAttr().DataList());
    inventory.InitData();
    auto& stage = reg.GetModel<IStageData>();
    stage.SetStageCfg(t.TbMainStage().DataList());
    stage.SetMonsterWaveCfg(t.TbMonsterWave().DataList());
    stage.InitData();
    reg.GetSystem<Zarn::Manager::IEquipmentSystem>().SetEquipCfg(t.TbEquip().DataList());
}

// Needs HandRows first, because items, cards and equipment are looked up by id. The card and
// equipment results are dereferenced directly, so the profile's ids must exist in the shipped
// tables.
void Apply(const Profile& p, Zarn::ZarnBase& reg) {
    auto& inventory = reg.GetModel<IInventoryData>();
    ItemList items;
    for (const auto& [id, n] : p.items) {
        items.push_back(inventory.GetItemData(id, n));
    }
    inventory.SetItemInPkg(items);
    CardList cards;
    for (const auto& c : p.cards) {
        auto card = std::make_shared<CardData>(
            *inventory.GetCardById(c.cardId), std::map<int, int>{{101, c.attack}, {102, 0}, {103, -c.attack}},
            c.quality, c.level, c.star);
        cards.push_back(card);
    }
    CardList group;
    for (int i : p.group) {
        // The group shares its card objects with the package, and IsOn is set by hand to agree
        // with membership: for the group {3, 0, 4} cards 1 and 2 stay off.
        cards[static_cast<size_t>(i)]->IsOn = true;
        group.push_back(cards[static_cast<size_t>(i)]);
    }
    inventory.SetCardPackage(cards);
    inventory.SetCardGroup(group);
    const auto& equip = reg.GetSystem<Zarn::Manager::IEquipmentSystem>();
    EquipList inPkg;
    EquipList worn;
    for (const auto& e : p.equipment) {
        auto piece = std::make_shared<EquipData>(*equip.GetEquipById(e.equipId), e.level, e.exp, e.number);
        if (e.holder >= 0) {
            // The holder is the card object itself: index 0 becomes the first card of the package.
            // A piece goes into one of the two lists, worn or unworn, never both.
            piece->Holder = cards[static_cast<size_t>(e.holder)];
            worn.push_back(piece);
        } else {
            inPkg.push_back(piece);
        }
    }
    inventory.SetEquipInPkg(inPkg);
    inventory.SetEquipHasHolder(worn);
    auto& account = reg.GetModel<IAccountData>();
    account.SetAccountLevel(p.level);
    account.SetExp(p.exp);
    reg.GetModel<IStageData>().CurStageId().SetValue(p.stageId);
}

// The base fixture's set-up runs before the fork, so both processes inherit the same save
// location.
class SaveRoundTripTest : public BootTest::BootFixture {};

} // namespace

TEST_F(SaveRoundTripTest, AProfileSavedByOneProcessLoadsEqualInAnother) {
    const Profile p;
    // Forking before a registry exists gives the two processes separate ones, so what the parent
    // finds later cannot come from the child's memory.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The saving run: the scene root builds the registry; quitting saves.
        Engine::World world(std::make_unique<Engine::FixedStepClock>(0.016f));
        world.CreateObject("GameRoot")->AddComponent<Zarn::Game::GameRoot>();
        auto& reg = Zarn::ZarnBase::Interface();
        HandRows(reg);
        Apply(p, reg);
        world.SendApplicationQuit();
        // _exit ends the child here, without the rest of the test or the fixture's teardown. A
        // failed check in the child stays in its own memory, so the exit code has to carry it to
        // the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // Waiting also makes sure that the save is finished before this process opens it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving process failed: " << status;

    // This process never built a registry: everything below comes from the file.
    ASSERT_FALSE(Zarn::ZarnBase::IsCreated());
    auto& reg = Zarn::ZarnBase::Interface();
    HandRows(reg);
    auto& inventory = reg.GetModel<IInventoryData>();

    const ItemList& items = inventory.ItemInPkg();
    ASSERT_EQ(items.size(), p.items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->ItemId, p.items[i].first) << "stack " << i;
        EXPECT_EQ(items[i]->Number, p.items[i].second) << "stack " << i;
        ASSERT_NE(items[i]->Item(), nullptr) << "stack " << i;
        EXPECT_EQ(items[i]->Item()->Id(), p.items[i].first);
    }

    const CardList& cards = inventory.CardPackage();
    ASSERT_EQ(cards.size(), p.cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        const CardSpec& c = p.cards[i];
        const bool inGroup = std::find(p.group.begin(), p.group.end(), static_cast<int>(i)) != p.group.end();
        EXPECT_EQ(cards[i]->CardId, c.cardId) << "card " << i;
        EXPECT_EQ(cards[i]->Quality, c.quality) << "card " << i;
        EXPECT_EQ(cards[i]->Level, c.level) << "card " << i;
        EXPECT_EQ(cards[i]->Star, c.star) << "card " << i;
        EXPECT_EQ(cards[i]->IsOn, inGroup) << "card " << i;
        EXPECT_EQ(cards[i]->CharAttr, (std::map<int, int>{{101, c.attack}, {102, 0}, {103, -c.attack}}));
        ASSERT_NE(cards[i]->GetCard(), nullptr);
        EXPECT_EQ(cards[i]->GetCard()->Id(), c.cardId);
    }
    const CardList& group = inventory.CardGroup();
    ASSERT_EQ(group.size(), p.group.size());
    for (size_t i = 0; i < group.size(); ++i) {
        // Pointers are compared: a group place must be the package's own card, not an equal copy,
        // or a change to one would miss the other.
        EXPECT_EQ(group[i], cards[static_cast<size_t>(p.group[i])]) << "group place " << i;
    }

    const EquipList& inPkg = inventory.EquipInPkg();
    const EquipList& worn = inventory.EquipHasHolder();
    // Two cursors walk the loaded lists while the profile is read once: entries 0 and 1 take
    // places 0 and 1 of inPkg, entries 2 and 3 take places 0 and 1 of worn.
    size_t pkgAt = 0;
    size_t wornAt = 0;
    for (const EquipSpec& e : p.equipment) {
        const EquipList& list = e.holder >= 0 ? worn : inPkg;
        size_t& at = e.holder >= 0 ? wornAt : pkgAt;
        ASSERT_LT(at, list.size());
        const EquipData& piece = *list[at++];
        EXPECT_EQ(piece.EquipVal.EquipId, e.equipId);
        EXPECT_EQ(piece.EquipVal.Level, e.level);
        EXPECT_EQ(piece.EquipVal.Exp, e.exp);
        EXPECT_EQ(piece.Number, e.number);
        ASSERT_NE(piece.GetEquip(), nullptr);
        EXPECT_EQ(piece.GetEquip()->Id(), e.equipId);
        if (e.holder >= 0) {
            EXPECT_EQ(piece.Holder, cards[static_cast<size_t>(e.holder)]);
        } else {
            EXPECT_FALSE(piece.HasHolder());
        }
    }
    // A cursor short of the end would mean loaded pieces the profile never had.
    EXPECT_EQ(pkgAt, inPkg.size());
    EXPECT_EQ(wornAt, worn.size());

    auto& account = reg.GetModel<IAccountData>();
    EXPECT_EQ(account.AccountLevel(), p.level);
    EXPECT_EQ(account.Exp(), p.exp);
    auto& stage = reg.GetModel<IStageData>();
    EXPECT_EQ(stage.CurStageId().Value(), p.stageId);
    // Apply sets nothing but the stage id, so chapter, stage number and chapter length have to be
    // worked out from it and the stage rows.
    EXPECT_EQ(stage.CurChapter(), 2);
    EXPECT_EQ(stage.CurStageNum(), 5);
    EXPECT_EQ(stage.CurMaxStageNUm(), 10);
}
