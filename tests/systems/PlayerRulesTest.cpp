// The account, inventory, reward and stage rules on the real models, as tables of cases.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountSystem.h"
#include "api/ILaySystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "boot/GameRegistry.h"
#include "boot/GlobalCfg.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "systems/AccountSystem.h"
#include "systems/DevelopSystem.h"
#include "systems/EquipmentSystem.h"
#include "systems/InventorySys.h"
#include "systems/RewardSystem.h"
#include "systems/StageSystem.h"
#include "util/MyLog.h"

#include <deque>

using namespace StateTest;
using namespace Zarn::Data;
using namespace Zarn::Manager;
using Zarn::ZarnBase;

namespace {

// The idle road's rebuild requests, counted.
class CountingLaySystem final : public ILaySystem {
public:
    // The count is the whole effect; the formation test reads it to tell a changed group that
    // rebuilds the road from one that does not.
    void RefreshBattleRoad() override { ++refreshes; }
    Zarn::Data::WaveState WaveState() const override { return Zarn::Data::WaveState::Ready; }
    void SetWaveState(Zarn::Data::WaveState) override {}
    // All four transform lists are this one empty vector. It is a member because the interface
    // returns references, which must outlive the call.
    std::vector<Engine::Transform*>& CompanionTrans() override { return none; }
    std::vector<Engine::Transform*>& EnemyTrans() override { return none; }
    const std::vector<Engine::Transform*>& CompanionPoints() const override { return none; }
    void SetCompanionPoints(std::vector<Engine::Transform*>) override {}
    const std::vector<Engine::Transform*>& EnemyPoints() const override { return none; }
    void SetEnemyPoints(std::vector<Engine::Transform*>) override {}
    void CreatBattleRoad(Engine::Transform*) override {}
    void QuitBattleRoad() override {}
    void StartBattleRoad(float) override {}
    void DelayRefreshBattleRoad(float) override {}
    int refreshes = 0;
    std::vector<Engine::Transform*> none;

    // Idle rewards take no part here.
    Framework::BindableProperty<Engine::DateTime>& LastReceiveTime() override { return lastReceiveTime; }
    Framework::BindableProperty<int>& RewardNum() override { return rewardNum; }
    const LayRewardData& BankedRewards() override { return banked; }
    void CheckLoadData() override {}
    void SaveLayRewardData() override {}
    // Both output arguments are set even though nothing is paid, so a caller that reuses its list
    // or flag does not read old values.
    int64_t CalculateExpAndGold(Engine::TimeSpan, ItemList& timeRewards, bool& hasReward) override {
        timeRewards.clear();
        hasReward = false;
        return 0;
    }
    LayRewardGather GatherLayReward() override { return {}; }
    LayRewardClaim ReceiveLayReward() override { return {}; }
    Framework::BindableProperty<Engine::DateTime> lastReceiveTime;
    Framework::BindableProperty<int> rewardNum{0};
    LayRewardData banked;
};

// A random source that answers from a list and fails the test when it runs dry.
struct ScriptedRandom {
    std::deque<int> answers;
    // Counts the draws asked for, including those the list could not answer. A test compares it
    // with the expected number, or with 0 to show that a rule settled its result without chance.
    int asked = 0;
    // The function points back at this object. The fixture hands it to two systems, so the object
    // has to outlive both, and both take their answers from the same queue in the order they draw.
    Zarn::Uti::CommonUti::RandomRange Source() {
        return [this](int lo, int hi) {
            ++asked;
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected draw from " << lo << " to " << hi;
                // ADD_FAILURE does not end the test, so a value inside the asked range is returned
                // to let the rule finish.
                return lo;
            }
            const int v = answers.front();
            answers.pop_front();
            EXPECT_TRUE(v >= lo && v <= hi) << v << " outside " << lo << ".." << hi;
            return v;
        };
    }
};

// The tables refer to each other by id: a stage names its reward, a reward names boxes, boxes name
// items or equipment, and the usable items name a row of options or bags. Changing an id or a
// number here changes the sums expected in several tests.
struct Tables {
    // The third argument is the stack limit, with 0 for none: coins pile up in one stack, while
    // tickets start a new one after 99. The fourth links a usable item to its contents, as 2000001
    // to the option row of the same id.
    Rows<cfg::item::TbItem> items{{ItemRow(1000001, 1, 0), ItemRow(1000004, 1, 0), ItemRow(2020001, 2, 99),
                                   ItemRow(2000001, 3, 99, 2000001), ItemRow(3000003, 4, 999, 3000003),
                                   ItemRow(5000003, 6, 0, 5000003), ItemRow(2010001, 7, 999),
                                   ItemRow(3000005, 4, 999, 3000005), ItemRow(3000001, 4, 999, 3000001)}};
    // Multipliers count in ten-thousandths, so card 1001 has half the base attack, one and a half
    // times the defence and unchanged hp. The odd base values below then give halves, which
    // exercises the rounding.
    Rows<cfg::card::TbCard> cards{
        {CardRow(1001, "ailier", 2, 5000, 15000, 10000), CardRow(1002, "gerda", 3), CardRow(1003, "kai", 1)}};
    Rows<cfg::cardBaseAttr::TbCardBaseAttr> base{{BaseAttrRow(1, 2, 1, 5, 7, 400),
                                                  BaseAttrRow(2, 2, 2, 7, 3, 401),
                                                  BaseAttrRow(3, 3, 1, 50, 50, 500)}};
    Rows<cfg::attribute::TbAttribute> attrs{{AttributeRow(101, 1), AttributeRow(120, 2)}};
    Rows<cfg::equip::TbEquip> equips{{EquipRow(100001), EquipRow(1000000), EquipRow(101100, {{101, 25}})}};
    // (level, cost of the next one). Level 3 is the last row, so experience gained there piles up
    // without a level-up.
    Rows<cfg::accountlevelup::TbAccountLevelUp> levels{
        {LevelRow(1, 100), LevelRow(2, 200), LevelRow(3, 400)}};
    // The row is found by the card's present level. Its second column asks for a star-up and its
    // third for an evolution; level 1 has neither and is a plain level-up. Level 4 has no row,
    // which ends the growth.
    Rows<cfg::cardLevelUp::TbCardLevelUp> levelUps{
        {CardLevelUpRow(1, 0, 0), CardLevelUpRow(2, 3, 0), CardLevelUpRow(3, 0, 5)}};
    // The three lists run side by side: id, number and weight. A draw runs from 1 to the sum of
    // the weights and takes the entry whose share it falls in: in box 101, 1 to 60 gives 300 coins
    // and 61 to 100 gives 600.
    Rows<cfg::reward::TbRewardBox> boxes{{
        BoxRow(101, {1000001, 1000001}, {300, 600}, {60, 40}),                       // coins
        BoxRow(201, {2020001, 101100}, {2, 1}, {1, 1}),                              // a ticket or a sword
        BoxRow(301, {1000004}, {5}, {1}),                                            // card experience
        BoxRow(401, {100000, 100001, 1000000, 1000001}, {1, 1, 1, 7}, {1, 1, 1, 1}), // id bounds
        BoxRow(501, {2020001, 101100}, {3, 1}, {1, 1}),
    }};
    // Candidate 4242 has no card row, so debris 3000003 really offers two heroes. Debris 3000001
    // leads to a hero of quality 1, for which the settings below hold no cost.
    Rows<cfg::reward::TbRewardOptional> options{{OptionalRow(2000001, {1000001, 2020001}, {100, 2}),
                                                 OptionalRow(3000003, {1001, 1002, 4242}, {1, 1, 1}),
                                                 OptionalRow(3000005, {1002}, {1}),
                                                 OptionalRow(3000001, {1003}, {1})}};
    // Debris per exchange: 3 when the first candidate is of quality 2, 5 for quality 3.
    Rows<cfg::config::TbConfig> settings{
        {std::string(R"({"id":100007,"name":"blue debris","config":"3"})"),
         std::string(R"({"id":100008,"name":"purple debris","config":"5"})")}};
    Rows<cfg::reward::TbRewardRandBox> bags{
        {R"({"boxid":5000003,"typenum":[1,1],"itemid":[2010001,2010001],"itemnum":[3,1],"rate":[6000,4000]})"}};
    // (id, experience, boxes), each box as its id, number of draws and chance in ten-thousandths.
    // A box with chance 0 is passed over without asking for a random number, and so is the closing
    // row of zeros.
    Rows<cfg::reward::TbReward> rewards{{RewardRow(1001, 60, {{101, 1, 10000}, {201, 2, 5000}, {0, 0, 0}}),
                                         RewardRow(1002, 80, {{101, 1, 0}, {201, 1, 0}})}};
    // Here a box has just an id and a chance; box 101 with chance 0 must appear neither in the
    // preview nor in a roll.
    Rows<cfg::layreward::TbLayReward> lay{{LayRewardRow(11001, {{201, 8000}, {501, 100}, {101, 0}})}};
    Rows<cfg::mainstage::TbMainStage> stages{
        {StageRow(1001, 1, 1, 1, 0, 0, 0, 1001), StageRow(1002, 1, 2, 1, 0, 0, 0, 1002)}};
};

class PlayerRulesTest : public ::testing::Test {
protected:
    // Systems are registered first, then each model gets its tables. The inventory and stage
    // tables go in before the InitData of their model, and the random sources come last, once the
    // reward and inventory systems exist.
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        UseRegistrations([this](ZarnBase& reg) {
            Zarn::RegisterPlayerModels(reg, dir.path() / "profile.sqlite");
            reg.RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
            // Each of the three raw pointers taken in this block is read before the registry takes
            // ownership. They reach members that the interfaces used here do not offer, such as
            // the refresh count, and end with the registrations.
            auto inventory = std::make_unique<InventorySys>();
            inventorySys = inventory.get();
            reg.RegisterSystem<IInventorySys>(std::move(inventory));
            reg.RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
            reg.RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
            auto lay = std::make_unique<CountingLaySystem>();
            laySystem = lay.get();
            reg.RegisterSystem<ILaySystem>(std::move(lay));
            reg.RegisterSystem<IStageSystem>(std::make_unique<StageSystem>());
            auto reward = std::make_unique<RewardSystem>();
            rewardSystem = reward.get();
            reg.RegisterSystem<IRewardSystem>(std::move(reward));
        });
        auto& r = ZarnBase::Interface();
        auto& inventory = r.GetModel<IInventoryData>();
        inventory.SetItemCfg(t.items.list());
        inventory.SetCardCfg(t.cards.list());
        inventory.SetCardBaseAttrCfg(t.base.list());
        inventory.InitData();
        auto& stage = r.GetModel<IStageData>();
        stage.SetStageCfg(t.stages.list());
        stage.InitData();
        r.GetModel<ICharacterData>().SetAttributeCfg(t.attrs.list());
        r.GetModel<IAccountData>().SetLevelUpCfg(t.levels.list());
        auto& rewards = r.GetModel<IRewardData>();
        rewards.SetRewardCfg(t.rewards.list());
        rewards.SetRewardBoxCfg(t.boxes.list());
        rewards.SetRewardOptionalCfg(t.options.list());
        rewards.SetRewardRandBoxCfg(t.bags.list());
        rewards.SetLayRewardCfg(t.lay.list());
        r.GetSystem<IEquipmentSystem>().SetEquipCfg(t.equips.list());
        r.GetSystem<IDevelopSystem>().SetCardLevelUpCfg(t.levelUps.list());
        r.GetModel<IGlobalCfg>().SetTbCfg(t.settings.list());
        // Rewards and debris exchanges share one script, so a test lists its answers in the order
        // of all draws, whichever system makes them.
        rewardSystem->SetRandomSource(random.Source());
        inventorySys->SetRandomSource(random.Source());
    }
    // The registry goes while the profile directory, the tables and the random source still exist.
    // MyLog is switched off here because some tests turn it on and the setting would carry over to
    // the next test.
    void TearDown() override {
        DropRegistrations();
        Zarn::Uti::MyLog::SetEnabled(false);
        Engine::Log::SetQuiet(false);
    }

    IInventoryData& Inventory() { return ZarnBase::Interface().GetModel<IInventoryData>(); }
    IAccountData& Account() { return ZarnBase::Interface().GetModel<IAccountData>(); }
    IInventorySys& InventoryRules() { return ZarnBase::Interface().GetSystem<IInventorySys>(); }
    IAccountSystem& AccountRules() { return ZarnBase::Interface().GetSystem<IAccountSystem>(); }
    IStageSystem& StageRules() { return ZarnBase::Interface().GetSystem<IStageSystem>(); }
    // Makes a stack without putting it in the bag; a test places it with SetItemInPkg, or leaves
    // it out on purpose.
    ItemDataPtr Stack(int id, int number) { return Inventory().GetItemData(id, number); }
    // Gives the size of each stack in bag order rather than a total, so a test can see how units
    // were spread: {99, 5} is not the same as {104}.
    std::vector<int> Units(int id) {
        std::vector<int> out;
        for (const auto& s : Inventory().ItemInPkg()) {
            if (s->ItemId == id) {
                out.push_back(s->Number);
            }
        }
        return out;
    }
    // The card is in no list until the test puts it there. The id must have a card row, since the
    // result is used without a null check. The level is set as it is, even where no attribute row
    // exists for it.
    CardDataPtr NewCard(int id, int quality, int level) {
        auto card = InventoryRules().GetCardDataById(id);
        card->Quality = quality;
        card->Level = level;
        return card;
    }

    TempDir dir;
    Tables t;
    ScriptedRandom random;
    CountingLaySystem* laySystem = nullptr;
    RewardSystem* rewardSystem = nullptr;
    InventorySys* inventorySys = nullptr;
};

} // namespace

// ---- account ----

TEST_F(PlayerRulesTest, AddExpRaisesSeveralLevelsAndStopsAtTheLastRow) {
    // In the first case 30 + 300 = 330 pays 100 for level 1 and 200 for level 2, which leaves 30
    // at level 3. In the last, 5000 pays 200 once and the other 4800 stay, although they exceed
    // the 400 of level 3.
    const struct {
        const char* what;
        int level;
        int exp;
        int gain;
        LevelExp before;
        LevelExp after; // (levels gained, experience, cost at the new level)
        int newLevel;
    } cases[] = {
        {"two level-ups, the rest kept", 1, 30, 300, {1, 30, 100}, {2, 30, 400}, 3},
        {"exactly the cost", 1, 0, 100, {1, 0, 100}, {1, 0, 200}, 2},
        {"nothing gained", 2, 50, 0, {2, 50, 200}, {0, 50, 200}, 2},
        {"the last level keeps the surplus", 3, 10, 1000, {3, 10, 400}, {0, 1010, 400}, 3},
        {"up to the last level and beyond its cost", 2, 0, 5000, {2, 0, 200}, {1, 4800, 400}, 3},
    };
    for (const auto& c : cases) {
        // The account lives through the whole loop, so level and experience are set afresh for
        // each case; otherwise a case would start from the result of the one before.
        Account().SetAccountLevel(c.level);
        Account().SetExp(c.exp);
        AccountRules().AddExp(c.gain);
        EXPECT_EQ(Account().AccountLevel(), c.newLevel) << c.what;
        EXPECT_EQ(AccountRules().GetLevelDataBeforeUpdate(), c.before) << c.what;
        EXPECT_EQ(AccountRules().GetUpgradeResults(), c.after) << c.what;
    }
    // AddExp saves nothing by itself.
    EXPECT_EQ(RawDb(dir.path() / "profile.sqlite", true).Get("Level")->second, "1");
    // The share is experience over cost, 50 / 200. A default LevelExp has to give 0.
    EXPECT_FLOAT_EQ(LevelExp(1, 50, 200).GetExpPercent(), 0.25f);
    EXPECT_FLOAT_EQ(LevelExp().GetExpPercent(), 0.f);
}

// ---- cards ----

TEST_F(PlayerRulesTest, TheTierCapRoundsTheShownLevelUpToTen) {
    // At the row's own quality the stored level counts in full, so 100 stays in the tier up to
    // 100. Above that quality the hundreds are left out: 201 counts as 1 and gives 10, 140 counts
    // as 40 and gives 40.
    const struct {
        int quality; // the row's quality is 2
        int level;
        int cap;
    } cases[] = {{2, 1, 10},   {2, 10, 10},   {2, 11, 20},  {2, 40, 40},
                 {2, 95, 100}, {2, 100, 100}, {3, 201, 10}, {3, 140, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(InventoryRules().GetMaxLevel(*NewCard(1001, c.quality, c.level)), c.cap)
            << "quality " << c.quality << " level " << c.level;
    }
}

// Halves go to the even neighbour: attack 5 x 0.5 = 2.5 gives 2, but 7 x 0.5 = 3.5 gives 4;
// defence 7 x 1.5 = 10.5 gives 10 and 3 x 1.5 = 4.5 gives 4. Plain truncation or rounding up would
// each fail one of these.
TEST_F(PlayerRulesTest, BaseAttributesComeFromTheQualityAndStoredLevelThroughTheMultipliers) {
    // ailier: atk x 0.5, def x 1.5, hp x 1.0
    const struct {
        int quality;
        int level;
        int atk;
        int def;
        int hp;
    } cases[] = {{2, 1, 2, 10, 400}, {2, 2, 4, 4, 401}, {3, 1, 25, 75, 500}};
    for (const auto& c : cases) {
        const auto card = NewCard(1001, c.quality, c.level);
        EXPECT_EQ(InventoryRules().GetAtk(*card), c.atk) << c.quality << "/" << c.level;
        EXPECT_EQ(InventoryRules().GetDef(*card), c.def) << c.quality << "/" << c.level;
        EXPECT_EQ(InventoryRules().GetHp(*card), c.hp) << c.quality << "/" << c.level;
    }
    // The capture starts just before the failing lookup. A card without an attribute row yields 0
    // and a log line that names the card, its quality and its level, instead of stopping.
    Engine::LogCapture log;
    EXPECT_EQ(InventoryRules().GetAtk(*NewCard(1001, 2, 77)), 0);
    EXPECT_TRUE(log.Contains("card 1001 (Ailier) of quality 2, level 77 has no base-attribute row"));
}

TEST_F(PlayerRulesTest, NewCardsAndGrowthPreviews) {
    const auto fresh = InventoryRules().GetCardDataById(1002);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Quality, 3);
    EXPECT_EQ(fresh->Level, 1);
    EXPECT_EQ(fresh->Star, 0);
    EXPECT_FALSE(fresh->IsOn);
    // A new card gets an entry of 0 for each attribute row, here 101 and 120, so later code can
    // add to an attribute that is already present.
    EXPECT_EQ(fresh->CharAttr, (std::map<int, int>{{101, 0}, {120, 0}}));
    EXPECT_TRUE(Inventory().CardPackage().empty()); // in no list
    EXPECT_EQ(InventoryRules().GetCardDataById(4242), nullptr);

    // (present level, expected quality, expected stars) for a card that starts at quality 2
    // without stars. The level rises by one in all three cases; the evolution raises the quality
    // as well and leaves the stars at 0.
    const struct {
        int level;
        int quality;
        int star;
    } cases[] = {{1, 2, 0}, {2, 2, 1}, {3, 3, 0}}; // plain level-up, star-up (card1), evolution (card2)
    for (const auto& c : cases) {
        auto card = NewCard(1001, 2, c.level);
        // A marker value: the preview must carry over attributes the card has already gained, not
        // start again from zeros.
        card->CharAttr[101] = 7;
        const auto next = InventoryRules().GetUpgradedCard(*card);
        ASSERT_NE(next, nullptr) << c.level;
        EXPECT_EQ(next->Level, c.level + 1);
        EXPECT_EQ(next->Quality, c.quality) << c.level;
        EXPECT_EQ(next->Star, c.star) << c.level;
        EXPECT_EQ(next->CharAttr.at(101), 7);
        // The preview is a card of its own, so showing the next level does not alter the one the
        // player owns.
        EXPECT_NE(next, card);
    }
    EXPECT_EQ(InventoryRules().GetUpgradedCard(*NewCard(1001, 2, 4)), nullptr); // no level-up row
}

TEST_F(PlayerRulesTest, OneCardPerHeroKeepsTheBestCopy) {
    // Quality weighs more than level: this copy at quality 3, level 5 beats the one at quality 2,
    // level 50. It also comes before card 1002, which has the same quality but level 1.
    auto strong = NewCard(1001, 3, 5);
    Inventory().SetCardPackage(
        CardList{NewCard(1001, 2, 50), NewCard(1003, 1, 1), strong, NewCard(1002, 3, 1)});
    const CardList best = InventoryRules().GetNoRepeatCardLst();
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0], strong);
    EXPECT_EQ(Inventory().CardPackage()[0], strong); // the package stays sorted
}

TEST_F(PlayerRulesTest, TheCardGroupFromTheFormationScreen) {
    // The change line goes through MyLog, so it has to be enabled for the count to move.
    Zarn::Uti::MyLog::SetEnabled(true);
    Engine::LogCapture log;
    auto ailier = NewCard(1001, 2, 1);
    auto gerda = NewCard(1002, 3, 1);
    Inventory().SetCardPackage(CardList{ailier, gerda});
    using Names = std::vector<std::string>;
    // The steps build on each other and both counts run on from step to step. The third passes
    // false: the change is logged and remembered but the road is left alone. Because it was
    // remembered, going back to the first names is a change again.
    const struct {
        const char* what;
        Names names;
        bool checkChange;
        int refreshes; // of the idle road, so far
        int changeLines;
    } steps[] = {
        {"the first call is a change", {"Ailier", "", "Nobody", "Gerda"}, true, 1, 1},
        {"the same names again", {"Ailier", "", "Nobody", "Gerda"}, true, 1, 1},
        {"changed, without a road refresh", {"Ailier", "Ailier", "Nobody", "Gerda"}, false, 1, 2},
        {"changed back, with a refresh", {"Ailier", "", "Nobody", "Gerda"}, true, 2, 3},
    };
    for (const auto& s : steps) {
        InventoryRules().SetCardGroup(s.names, s.checkChange);
        EXPECT_EQ(laySystem->refreshes, s.refreshes) << s.what;
        EXPECT_EQ(log.Count(">>卡组改变..."), s.changeLines) << s.what;
    }
    const CardList& group = Inventory().CardGroup();
    ASSERT_EQ(group.size(), 4u);
    EXPECT_EQ(group[0], ailier);
    EXPECT_EQ(group[1], nullptr); // an empty place
    EXPECT_EQ(group[2], nullptr); // a name no card has
    EXPECT_EQ(group[3], gerda);
    // Counts the filled places, not the size of the list: two of the four are null.
    EXPECT_EQ(Inventory().GetCardGroupCount(), 2);
    EXPECT_TRUE(ailier->IsOn);
    EXPECT_TRUE(gerda->IsOn);
    // The names are kept as a copy: a caller's list changed in place is a change next time.
    Names reused{"Gerda"};
    // This call brings the refreshes to 3. If the rule kept a reference to the caller's list, the
    // edit below would change both sides of the comparison, the next call would look unchanged and
    // the count would stay at 3.
    InventoryRules().SetCardGroup(reused, true);
    reused[0] = "Ailier";
    InventoryRules().SetCardGroup(reused, true);
    EXPECT_EQ(laySystem->refreshes, 4);
    InventoryRules().AddCardToFormation(gerda);
    EXPECT_EQ(Inventory().CardGroup().back(), gerda);
}

TEST_F(PlayerRulesTest, AUsedCardLeavesThePackageItsPlaceAndItsPiecesAtOnceAndAfterALoad) {
    auto ailier = NewCard(1001, 2, 1);
    auto gerda = NewCard(1002, 3, 1);
    Inventory().SetCardPackage(CardList{ailier, gerda});
    Inventory().SetCardGroup(CardList{gerda, ailier});
    auto sword = std::make_shared<EquipData>(t.equips[2]);
    sword->Holder = gerda;
    Inventory().SetEquipHasHolder(EquipList{sword});
    EXPECT_EQ(InventoryRules().GetAllEquipment(*gerda), EquipList{sword});
    EXPECT_TRUE(InventoryRules().GetAllEquipment(*ailier).empty());

    EXPECT_TRUE(InventoryRules().UseCard(CardList{gerda}));
    EXPECT_EQ(Inventory().CardPackage(), CardList{ailier});
    EXPECT_EQ(Inventory().CardGroup(), (CardList{nullptr, ailier})); // the place is empty at once
    EXPECT_EQ(sword->Holder, nullptr);                               // and the piece is back
    EXPECT_EQ(Inventory().EquipInPkg(), EquipList{sword});
    Inventory().SaveData();
    ZarnBase::ResetForTests();
    auto& loaded = Inventory();
    loaded.SetItemCfg(t.items.list());
    loaded.SetCardCfg(t.cards.list());
    loaded.InitData();
    ASSERT_EQ(loaded.CardGroup().size(), 1u);
    EXPECT_EQ(loaded.CardGroup()[0]->CardId, 1001);
    EXPECT_TRUE(loaded.EquipHasHolder().empty());
    ASSERT_EQ(loaded.EquipInPkg().size(), 1u);
    EXPECT_EQ(loaded.EquipInPkg()[0]->EquipVal.EquipId, 101100);
}

// ---- equipment between the package and the heroes ----

TEST_F(PlayerRulesTest, TakingOffAWornPieceMergesItIntoAnEqualStack) {
    auto hero = NewCard(1001, 2, 1);
    Inventory().SetCardPackage(CardList{hero});
    auto worn = std::make_shared<EquipData>(t.equips[2]);
    worn->Holder = hero;
    // In this four-argument form the last value is the number of pieces; the equal stack added
    // below therefore starts with 2.
    auto other = std::make_shared<EquipData>(t.equips[2], 1, 0, 1); // another level: no merge
    Inventory().SetEquipHasHolder(EquipList{worn});
    Inventory().SetEquipInPkg(EquipList{other, std::make_shared<EquipData>(t.equips[2], 0, 0, 2)});

    // This piece equals the worn one in every value but is another object. Removal goes by the
    // object itself, so the worn list stays as it is.
    InventoryRules().RemoveEquipHolder(std::make_shared<EquipData>(t.equips[2])); // not worn: nothing
    EXPECT_EQ(Inventory().EquipHasHolder().size(), 1u);
    InventoryRules().RemoveEquipHolder(EquipList{worn});
    EXPECT_TRUE(Inventory().EquipHasHolder().empty());
    EXPECT_FALSE(worn->HasHolder());
    ASSERT_EQ(Inventory().EquipInPkg().size(), 2u);
    // 2 + 1: the piece joined the second stack and passed over the first, whose level differs.
    EXPECT_EQ(Inventory().EquipInPkg()[1]->Number, 3);
    // No stack in the package equals this row, so it becomes a third one.
    InventoryRules().AddEquipToPkg(std::make_shared<EquipData>(t.equips[1]));
    EXPECT_EQ(Inventory().EquipInPkg().size(), 3u);
}

// ---- using an item from the bag ----

TEST_F(PlayerRulesTest, UsingThreeFixedBoxesGivesThreeTimesTheirContents) {
    // Three boxes give 3 x 100 coins and 3 x 2 tickets. Coins have no limit, so 50 + 300 makes one
    // stack of 350. Of the six tickets one fills the stack of 98 up to 99, and the other five open
    // a new stack.
    Inventory().SetItemInPkg(ItemList{Stack(2000001, 5), Stack(1000001, 50), Stack(2020001, 98)});
    SelectedItem selected(nullptr, Inventory().ItemInPkg()[0]);
    EXPECT_EQ(selected.GetInfoType(), InfoType::SetNum);
    selected.AmountUsed = 3;
    const auto result = InventoryRules().UseSelectedItem(selected);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Units(2000001), (std::vector<int>{2}));
    EXPECT_EQ(Units(1000001), (std::vector<int>{350}));
    EXPECT_EQ(Units(2020001), (std::vector<int>{99, 5}));
    // The reward popup shows what the boxes gave, whatever the stacking did in the bag.
    ASSERT_EQ(result->GetRewardItem().size(), 2u);
    EXPECT_EQ(result->GetRewardItem()[0]->Number, 300);
    EXPECT_EQ(result->GetRewardItem()[1]->Number, 6);
    EXPECT_TRUE(result->GetRewardCard().empty());
    // The result is also left in the global settings model as the same object, where code without
    // the return value can pick it up.
    EXPECT_EQ(ZarnBase::Interface().GetModel<IGlobalCfg>().ItemUseRes(), result);
}

TEST_F(PlayerRulesTest, RandomBagsAndPartialDebrisUsesChangeNothing) {
    // The order matters: the cases below pick their stack by its place in this list.
    Inventory().SetItemInPkg(ItemList{Stack(3000003, 10), Stack(5000003, 2), Stack(3000001, 40)});
    // Debris amounts that are not whole exchanges (3 a use here), debris of a quality without a
    // cost setting, and a random bag.
    const struct {
        // Place in the bag and amount to use. For stack 0, amounts 1 and 4 are no multiple of 3, 0
        // and -3 are multiples but not positive, and 12 is four exchanges but more than the 10
        // held. Stack 2 has enough units but no cost, and stack 1 is the random bag.
        size_t stack;
        int amount;
    } cases[] = {{0, 1}, {0, 4}, {0, 0}, {0, -3}, {0, 12}, {2, 30}, {1, 1}};
    for (const auto& c : cases) {
        SelectedItem selected(nullptr, Inventory().ItemInPkg()[c.stack]);
        selected.AmountUsed = c.amount;
        EXPECT_EQ(selected.GetInfoType(), InfoType::SetNum);
        EXPECT_EQ(InventoryRules().UseSelectedItem(selected), nullptr) << c.stack << " x" << c.amount;
    }
    EXPECT_EQ(Units(3000003), (std::vector<int>{10}));
    EXPECT_EQ(Units(5000003), (std::vector<int>{2}));
    EXPECT_EQ(Units(3000001), (std::vector<int>{40}));
    EXPECT_TRUE(Inventory().CardPackage().empty());
    // Each refusal comes before any draw, so a rejected use does not take an answer that a later
    // draw would need.
    EXPECT_EQ(random.asked, 0);
    EXPECT_EQ(ZarnBase::Interface().GetModel<IGlobalCfg>().ItemUseRes(), nullptr);
    // A cost of 0 is how a missing setting shows, and UseSelectedItem must treat it as "no
    // exchange possible" rather than divide by it.
    EXPECT_EQ(InventoryRules().GetDebrisCost(*Inventory().ItemInPkg()[2]), 0);
    // What the item popup lists for them.
    const auto heroes = rewardSystem->GetDebrisItem(*Inventory().ItemInPkg()[0]);
    ASSERT_TRUE(heroes.has_value());
    ASSERT_EQ(heroes->size(), 2u); // 4242 names no card
    EXPECT_EQ((*heroes)[1]->CardId, 1002);
    const auto bag = rewardSystem->GetRandomBagItem(*Inventory().ItemInPkg()[1]);
    ASSERT_TRUE(bag.has_value());
    EXPECT_EQ(bag->size(), 2u); // as listed, not merged
    EXPECT_FALSE(rewardSystem->GetRandomBagReward(*Inventory().ItemInPkg()[1]).has_value());
    // Turned on this late because just the next call is checked for its message: a debris stack is
    // passed where a fixed box belongs, so the answer is empty and the type is reported.
    Zarn::Uti::MyLog::SetEnabled(true);
    Engine::LogCapture log;
    EXPECT_FALSE(rewardSystem->GetBagItem(*Inventory().ItemInPkg()[0]).has_value());
    EXPECT_TRUE(log.Contains("item type 异常"));
}

TEST_F(PlayerRulesTest, DebrisExchangesGiveOneCandidateHeroEach) {
    Inventory().SetItemInPkg(ItemList{Stack(3000003, 10), Stack(3000005, 11)});
    // The first candidate decides the cost: card 1001 has quality 2 and so costs 3, card 1002 has
    // quality 3 and costs 5.
    EXPECT_EQ(InventoryRules().GetDebrisCost(*Inventory().ItemInPkg()[0]), 3);
    EXPECT_EQ(InventoryRules().GetDebrisCost(*Inventory().ItemInPkg()[1]), 5);
    // Three exchanges of blue debris: three even draws over its two candidates.
    random.answers = {1, 0, 1};
    SelectedItem blue(nullptr, Inventory().ItemInPkg()[0]);
    // 9 / 3 = 3 exchanges, each with its own draw. Draws count candidates from 0, so the answers
    // 1, 0, 1 give 1002, 1001, 1002.
    blue.AmountUsed = 9;
    const auto result = InventoryRules().UseSelectedItem(blue);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(random.asked, 3);
    std::vector<int> ids;
    for (const auto& card : result->GetRewardCard()) {
        ids.push_back(card->CardId);
    }
    EXPECT_EQ(ids, (std::vector<int>{1002, 1001, 1002}));
    EXPECT_TRUE(result->GetRewardItem().empty());
    // One unit is left, so the stack keeps its place and the other debris is still at index 1
    // further down.
    EXPECT_EQ(Units(3000003), (std::vector<int>{1}));
    EXPECT_EQ(ZarnBase::Interface().GetModel<IGlobalCfg>().ItemUseRes(), result);
    // The package holds the given cards themselves, each a card of its own, at level 1.
    const auto& package = Inventory().CardPackage();
    ASSERT_EQ(package.size(), 3u);
    EXPECT_EQ(package[0], result->GetRewardCard()[0]);
    // The first and third cards are the same hero, yet two objects; a shared one would level up
    // twice at once.
    EXPECT_NE(package[0], package[2]);
    EXPECT_EQ(package[1]->Level, 1);
    EXPECT_EQ(package[1]->Quality, 2);
    // A single candidate needs no draw; the last unit of the stack stays.
    SelectedItem purple(nullptr, Inventory().ItemInPkg()[1]);
    // 10 / 5 = 2 exchanges. The answer list is empty by now, so a draw for the single candidate
    // would fail the test.
    purple.AmountUsed = 10;
    const auto gerda = InventoryRules().UseSelectedItem(purple);
    ASSERT_NE(gerda, nullptr);
    ASSERT_EQ(gerda->GetRewardCard().size(), 2u);
    EXPECT_EQ(gerda->GetRewardCard()[1]->CardId, 1002);
    EXPECT_EQ(random.asked, 3);
    EXPECT_EQ(Units(3000005), (std::vector<int>{1}));
    EXPECT_EQ(package.size(), 5u);
}

TEST_F(PlayerRulesTest, ABoxUseThatTakesNoBoxesGivesNothing) {
    // The contents are paid only for boxes actually taken from the bag. This stack has enough
    // units but is not in it, so nothing is removed and no coins appear.
    auto box = Stack(2000001, 5);
    SelectedItem selected(nullptr, box); // a stack that is not in the bag
    selected.AmountUsed = 3;
    EXPECT_EQ(InventoryRules().UseSelectedItem(selected), nullptr);
    EXPECT_TRUE(Units(1000001).empty());
}

// ---- rewards ----

TEST_F(PlayerRulesTest, AStageRewardRollsEachBoxItsNumberOfTimes) {
    // Box 101 always pays once: r = 61 takes its second entry (600 coins). Box 201 (rate 5000)
    // pays when the roll is at most 5000: twice, a ticket (r = 1) and the sword (r = 2).
    random.answers = {10000, 61, 5000, 1, 2};
    // The five draws are: chance and pick for box 101, then chance, pick and pick for box 201. The
    // chance is rolled once per box and covers all its draws; a roll equal to the rate still pays.
    const StageReward reward = rewardSystem->GetStageReward(t.rewards[0]);
    EXPECT_EQ(random.asked, 5);
    // The row holds 60, but this call fills in just the items and equipment; GetTrophy reports the
    // experience.
    EXPECT_EQ(reward.Exp, 0);
    ASSERT_EQ(reward.RewardItemLst.size(), 2u);
    EXPECT_EQ(reward.RewardItemLst[0]->ItemId, 1000001);
    EXPECT_EQ(reward.RewardItemLst[0]->Number, 600);
    EXPECT_EQ(reward.RewardItemLst[1]->ItemId, 2020001);
    ASSERT_EQ(reward.RewardEquipLst.size(), 1u);
    EXPECT_EQ(reward.RewardEquipLst[0]->EquipVal.EquipId, 101100);

    // 10000 and 1 give 300 coins from box 101. 5001 is one above the rate of box 201, so its two
    // picks must not be asked for and the list ends up empty.
    random.answers = {10000, 1, 5001}; // box 201's chance fails: no draws from it
    EXPECT_EQ(rewardSystem->GetStageReward(t.rewards[0]).RewardItemLst.size(), 1u);
    EXPECT_TRUE(random.answers.empty());
    EXPECT_TRUE(rewardSystem->GetStageReward(t.rewards[1]).RewardItemLst.empty()); // rates 0: no draw
}

TEST_F(PlayerRulesTest, EntryIdsDecideBetweenItemsAndEquipment) {
    ItemList items;
    EquipList equips;
    // Ids above 100000 up to and including 1000000 are equipment, and ids above that are items.
    // The four entries of the box sit on both sides of these two bounds.
    rewardSystem->AddAllItemByBoxRate(BoxRate(401, 9, 1), items, equips); // the count is ignored here
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->ItemId, 1000001);
    EXPECT_EQ(items[0]->Number, 7);
    ASSERT_EQ(equips.size(), 2u); // 100000 gives nothing
    EXPECT_EQ(equips[0]->EquipVal.EquipId, 100001);
    EXPECT_EQ(equips[1]->EquipVal.EquipId, 1000000);

    // Three draws of a one-entry box of 5 unlimited units: one stack of 15.
    random.answers = {1, 1, 1};
    ItemList drawn;
    rewardSystem->AddItemDataByBoxRate(BoxRate(301, 3, 10000), drawn, equips);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->Number, 15);
    // With no answers left, a single draw here would be reported as unexpected; the stack staying
    // at 15 shows that nothing was added either.
    rewardSystem->AddItemDataByBoxRate(BoxRate(301, 0, 10000), drawn, equips); // no draws below 1
    EXPECT_EQ(drawn[0]->Number, 15);
}

TEST_F(PlayerRulesTest, TheIdleRewardPreviewListsEveryPayingBoxOnceAndMerges) {
    // Boxes 201 and 501 both hold the ticket and the sword; box 101 has rate 0.
    const LayRewardData all = rewardSystem->GetAllPossibleLayReward(t.lay[0]);
    // The preview lists what could drop, so it must not depend on chance or use up an answer.
    EXPECT_EQ(random.asked, 0);
    ASSERT_EQ(all.RewardItemLst.size(), 1u);
    EXPECT_EQ(all.RewardItemLst[0]->Number, 5); // 2 + 3 tickets
    ASSERT_EQ(all.RewardEquipLst.size(), 1u);
    // One sword from each of the two boxes, merged into one piece with a count of 2.
    EXPECT_EQ(all.RewardEquipLst[0]->Number, 2);

    // 8000 equals the rate of box 201 and pays; the 2 picks its second entry, the sword. 101 is
    // just above the rate of 100 for box 501, and box 101 with rate 0 asks for nothing, so three
    // answers are enough.
    random.answers = {8000, 2, 101}; // box 201 pays the sword; box 501 fails its chance
    const LayRewardData rolled = rewardSystem->GetLayRewardData(t.lay[0]);
    EXPECT_TRUE(rolled.RewardItemLst.empty());
    EXPECT_EQ(rolled.RewardEquipLst.size(), 1u);
}

TEST_F(PlayerRulesTest, ABagListsItsEntriesAsTheyAre) {
    const auto contents = rewardSystem->GetBagItem(*Stack(2000001, 1));
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->size(), 2u);
    EXPECT_EQ((*contents)[0]->Number, 100);
    EXPECT_EQ((*contents)[1]->Number, 2);
}

// ---- a won stage ----

TEST_F(PlayerRulesTest, TheTrophyPaysExperienceItemsAndEquipmentAndKeepsItsOwnCopies) {
    // The starting state puts each payment at an edge: 50 experience is within reach of a
    // level-up, 98 tickets have room for one more, and an equal sword is already in the package.
    Account().SetAccountLevel(1);
    Account().SetExp(50);
    Inventory().SetItemInPkg(ItemList{Stack(2020001, 98)});
    Inventory().SetEquipInPkg(EquipList{std::make_shared<EquipData>(t.equips[2])});
    EXPECT_FALSE(StageRules().GetStageReward().has_value());

    // The same five draws as a plain stage reward, with 1 instead of 61 so that box 101 pays its
    // first entry.
    random.answers = {10000, 1, 5000, 1, 2}; // 300 coins, then two tickets and a sword
    StageRules().GetTrophy();
    EXPECT_EQ(Account().AccountLevel(), 2); // 50 + 60 covers the 100 of level 1
    EXPECT_EQ(Account().Exp(), 10);
    EXPECT_EQ(Units(1000001), (std::vector<int>{300}));
    EXPECT_EQ(Units(2020001), (std::vector<int>{99, 1})); // the two tickets filled the last room
    ASSERT_EQ(Inventory().EquipInPkg().size(), 1u);
    EXPECT_EQ(Inventory().EquipInPkg()[0]->Number, 2); // merged into the equal piece
    const auto& won = StageRules().GetStageReward();
    ASSERT_TRUE(won.has_value());
    EXPECT_EQ(won->Exp, 60);
    ASSERT_EQ(won->RewardItemLst.size(), 2u);
    // Still 2, although the bag split these tickets between two stacks: the reward keeps the roll,
    // not the stacking.
    EXPECT_EQ(won->RewardItemLst[1]->Number, 2); // shown as rolled
    ASSERT_EQ(won->RewardEquipLst.size(), 1u);
    EXPECT_EQ(won->RewardEquipLst[0]->Number, 1);
    // Checks by pointer that no stack is shared. A shared one would let later stacking or spending
    // in the bag change the numbers of the reward shown to the player.
    for (const auto& stack : won->RewardItemLst) {
        for (const auto& own : Inventory().ItemInPkg()) {
            EXPECT_NE(stack, own); // the inventory has copies
        }
    }

    // A reward whose chances are all 0 still pays its experience.
    ZarnBase::Interface().GetModel<IStageData>().CurStageId().SetValue(1002);
    // Stage 1002 leads to the reward whose chances are 0. The answers are used up, so this also
    // shows that no draw is made. The experience goes from 10 to 90, below the 200 that level 2
    // costs.
    StageRules().GetTrophy();
    EXPECT_EQ(Account().Exp(), 90);
    EXPECT_TRUE(StageRules().GetStageReward()->RewardItemLst.empty());
    // The stored reward now belongs to this win; the items of the first one are gone from it.
    EXPECT_EQ(StageRules().GetStageReward()->Exp, 80);
}
