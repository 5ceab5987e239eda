// Values of a prepared profile that fit their type but not their range, one changed row of
// save_values at a time: the game uses what it uses for a missing or mistyped value (a clamped
// stage id, a list without the stacks that cannot be), says so, and keeps the stored value
// aside; everything else of the profile loads as it was saved.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IInventoryData.h"
#include "api/ILaySystem.h"
#include "api/IStageData.h"
#include "api/ItemData.h"
#include "api/LayReward.h"
#include "api/PlayerSave.h"
#include "api/RewardRecords.h"
#include "boot/GameRegistry.h"
#include "data/CharacterData.h"
#include "data/RewardData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "idle/LaySystem.h"
#include "systems/AccountSystem.h"
#include "systems/DevelopSystem.h"
#include "systems/EquipmentSystem.h"
#include "systems/InventorySys.h"
#include "systems/RewardSystem.h"
#include "systems/StageSystem.h"

#include <functional>
#include <limits>

using namespace StateTest;
using namespace Zarn::Data;
using namespace Zarn::Manager;
using Engine::DateTime;
using Engine::TimeSpan;
using Zarn::ZarnBase;

namespace {

constexpr int64_t kMinute = 60 * 1000;
constexpr int kCoin = 1000001;
constexpr int kTicket = 2020001; // stacks of 99
constexpr int kSword = 101100;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct Tables {
    Rows<cfg::item::TbItem> items{{ItemRow(kCoin, 1, 0), ItemRow(1000004, 1, 0), ItemRow(kTicket, 2, 99)}};
    Rows<cfg::card::TbCard> cards{{CardRow(1001, "ailier", 2)}};
    Rows<cfg::attribute::TbAttribute> attrs{{AttributeRow(101, 1)}};
    Rows<cfg::equip::TbEquip> equips{{EquipRow(kSword, {{101, 25}})}};
    Rows<cfg::accountlevelup::TbAccountLevelUp> levels{{LevelRow(1, 1000), LevelRow(2, 1000),
                                                        LevelRow(3, 1000), LevelRow(4, 1000),
                                                        LevelRow(5, 1000), LevelRow(6, 1000)}};
    Rows<cfg::reward::TbRewardBox> boxes{{BoxRow(201, {kTicket}, {2}, {1})}};
    Rows<cfg::layreward::TbLayReward> lay{{LayRewardRow(11002, {{201, 10000}}, {60, 30, 300})}};
    Rows<cfg::mainstage::TbMainStage> stages{{StageRow(1001, 1, 1), StageRow(1002, 1, 2)}};
};

template <class T> std::string Text(const T& value) {
    return SaveCodec<T>::Write(value);
}

ItemDataPtr Stack(int id, int number) {
    auto stack = std::make_shared<ItemData>();
    stack->ItemId = id;
    stack->Number = number;
    return stack;
}

class SaveRangeTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Engine::Clock::SetSource(&clock);
        Prepare();
    }
    void TearDown() override {
        DropRegistrations();
        Engine::Clock::SetSource(nullptr);
        Engine::Log::SetQuiet(false);
    }

    void Start() {
        UseRegistrations([this](ZarnBase& reg) {
            Zarn::RegisterPlayerModels(reg, Profile());
            reg.RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
            reg.RegisterSystem<IInventorySys>(std::make_unique<InventorySys>());
            reg.RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
            reg.RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
            reg.RegisterSystem<ILaySystem>(std::make_unique<LaySystem>());
            reg.RegisterSystem<IStageSystem>(std::make_unique<StageSystem>());
            auto reward = std::make_unique<RewardSystem>();
            reward->SetRandomSource([](int lo, int) { return lo; });
            reg.RegisterSystem<IRewardSystem>(std::move(reward));
        });
        auto& r = ZarnBase::Interface();
        auto& inventory = r.GetModel<IInventoryData>();
        inventory.SetItemCfg(t.items.list());
        inventory.SetCardCfg(t.cards.list());
        inventory.InitData();
        auto& stage = r.GetModel<IStageData>();
        stage.SetStageCfg(t.stages.list());
        stage.InitData();
        r.GetModel<ICharacterData>().SetAttributeCfg(t.attrs.list());
        r.GetModel<IAccountData>().SetLevelUpCfg(t.levels.list());
        auto& rewards = r.GetModel<IRewardData>();
        rewards.SetRewardBoxCfg(t.boxes.list());
        rewards.SetLayRewardCfg(t.lay.list());
        r.GetSystem<IEquipmentSystem>().SetEquipCfg(t.equips.list());
        Lay().BankedRewards(); // the bank loads as the popup's registration loads it
    }

    // The profile every case starts from: level 5 with 30 experience, 500 coins and 3 tickets, a
    // level-7 hero, two swords, stage 1002, two rolls banked (4 tickets).
    void Prepare() {
        Start();
        auto& inventory = Inventory();
        inventory.SetItemInPkg(
            ItemList{inventory.GetItemData(kCoin, 500), inventory.GetItemData(kTicket, 3)});
        inventory.SetCardPackage(CardList{std::make_shared<CardData>(
            *inventory.GetCardById(1001), std::map<int, int>{{101, 10}}, 2, 7, 1)});
        const auto* sword = ZarnBase::Interface().GetSystem<IEquipmentSystem>().GetEquipById(kSword);
        inventory.SetEquipInPkg(EquipList{std::make_shared<EquipData>(*sword, 3, 40, 2)});
        Account().SetAccountLevel(5);
        Account().SetExp(30);
        Stage().CurStageId().SetValue(1002);
        clock.Advance(TimeSpan{10 * kMinute});
        ASSERT_EQ(Lay().GatherLayReward().NewRolls, 2);
        ASSERT_TRUE(Zarn::SavePlayerState(ZarnBase::Interface()));
        DropRegistrations();
        prepared = ReadBytes(Profile());
        ASSERT_FALSE(fs::exists(Profile().string() + "-wal"));
    }

    fs::path Profile() const { return dir.path() / "profile.sqlite"; }
    ILaySystem& Lay() { return ZarnBase::Interface().GetSystem<ILaySystem>(); }
    IInventoryData& Inventory() { return ZarnBase::Interface().GetModel<IInventoryData>(); }
    IAccountData& Account() { return ZarnBase::Interface().GetModel<IAccountData>(); }
    IStageData& Stage() { return ZarnBase::Interface().GetModel<IStageData>(); }
    int Units(const ItemList& list, int id) {
        int units = 0;
        for (const auto& s : list) {
            units += s->ItemId == id ? s->Number : 0;
        }
        return units;
    }
    int Units(int id) { return Units(Inventory().ItemInPkg(), id); }

    TempDir dir;
    Tables t;
    Engine::ManualWallClock clock{DateTime::FromCivil(2026, 3, 1)};
    std::string prepared;
};

} // namespace

TEST_F(SaveRangeTest, ValuesOutOfRangeAreKeptAsideAndTheGameUsesItsOwnWithANotice) {
    const LayRewardData bankOfMaxTickets(ItemList{Stack(kTicket, kIntMax)}, EquipList{});
    const LayRewardData bankOfNegativeCoins(ItemList{Stack(kCoin, -5), Stack(kTicket, 4)}, EquipList{});
    const struct {
        const char* name;
        const char* key;
        std::string type;
        std::string value;
        const char* why; // in the notice
        std::function<void(SaveRangeTest&)> check;
    } cases[] = {
        {"a negative roll count", "LayRewardNum", "int", "-1000000",
         "it is -1000000, outside 0 to 144; 0 is used",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Lay().RewardNum().Value(), 0); }},
        {"the least int as roll count", "LayRewardNum", "int", std::to_string(kIntMin), "outside 0 to 144",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Lay().RewardNum().Value(), 0); }},
        {"more rolls than twelve hours bank", "LayRewardNum", "int", "145", "it is 145, outside 0 to 144",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Lay().RewardNum().Value(), 0); }},
        {"a bank of the largest int of tickets", "LayRewardData", "LayRewardData", Text(bankOfMaxTickets),
         "a stack of item 2020001 holds 2147483647 units (1 to 99000 fit); those stacks are left out",
         [](SaveRangeTest& s) { EXPECT_TRUE(s.Lay().BankedRewards().RewardItemLst.empty()); }},
        {"a bank of negative coins", "LayRewardData", "LayRewardData", Text(bankOfNegativeCoins),
         "a stack of item 1000001 holds -5 units",
         [](SaveRangeTest& s) {
             EXPECT_EQ(s.Units(s.Lay().BankedRewards().RewardItemLst, kCoin), 0);
             EXPECT_EQ(s.Units(s.Lay().BankedRewards().RewardItemLst, kTicket), 4);
         }},
        {"a negative level", "Level", "int", "-3", "it is -3, below 1; 1 is used",
         [](SaveRangeTest& s) {
             EXPECT_EQ(s.Account().AccountLevel(), 1);
             EXPECT_EQ(s.Account().Exp(), 30);
         }},
        {"level 0", "Level", "int", "0", "it is 0, below 1; 1 is used",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Account().AccountLevel(), 1); }},
        {"negative experience", "Exp", "int", "-5", "it is -5, below 0; 0 is used",
         [](SaveRangeTest& s) {
             EXPECT_EQ(s.Account().Exp(), 0);
             EXPECT_EQ(s.Account().AccountLevel(), 5);
         }},
        {"negative coins", "Item", "list<ItemData>", Text(ItemList{Stack(kCoin, -100), Stack(kTicket, 3)}),
         "a stack of item 1000001 holds -100 units",
         [](SaveRangeTest& s) {
             EXPECT_EQ(s.Inventory().GetCoinNum(), 0);
             EXPECT_EQ(s.Units(kTicket), 3);
         }},
        {"the largest int of tickets in one stack", "Item", "list<ItemData>",
         Text(ItemList{Stack(kCoin, 500), Stack(kTicket, kIntMax)}),
         "holds 2147483647 units (1 to 99000 fit)",
         [](SaveRangeTest& s) {
             EXPECT_EQ(s.Inventory().GetCoinNum(), 500);
             EXPECT_EQ(s.Units(kTicket), 0);
         }},
        {"a hero of a negative level", "CardPackage", "list<CardData>",
         R"([{"CardId":1001,"CharAttr":{"101":10},"Quality":2,"Star":-1,"Level":-2,"IsOn":false}])",
         "hero 1001 has level -2 and -1 stars",
         [](SaveRangeTest& s) {
             ASSERT_EQ(s.Inventory().CardPackage().size(), 1u);
             EXPECT_EQ(s.Inventory().CardPackage()[0]->Level, 1);
             EXPECT_EQ(s.Inventory().CardPackage()[0]->Star, 0);
         }},
        {"equipment of a negative level", "Equip", "list<EquipData>",
         R"([{"EquipVal":{"EquipId":101100,"Level":-1,"Exp":-7},"Number":2},)"
         R"({"EquipVal":{"EquipId":101100,"Level":0,"Exp":0},"Number":-4}])",
         "a stack of equipment 101100 holds -4 pieces",
         [](SaveRangeTest& s) {
             ASSERT_EQ(s.Inventory().EquipInPkg().size(), 1u);
             EXPECT_EQ(s.Inventory().EquipInPkg()[0]->EquipVal.Level, 0);
             EXPECT_EQ(s.Inventory().EquipInPkg()[0]->EquipVal.Exp, 0);
             EXPECT_EQ(s.Inventory().EquipInPkg()[0]->Number, 2);
         }},
        {"a stage beyond the last", "StageId", "int", "5000", "stage 5000 is beyond the last stage 1002",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Stage().CurStageId().Value(), 1002); }},
        {"a stage before the first", "StageId", "int", "5", "stage 5 is before the first stage 1001",
         [](SaveRangeTest& s) { EXPECT_EQ(s.Stage().CurStageId().Value(), 1001); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.SetUtc(DateTime::FromCivil(2026, 3, 1) + TimeSpan{10 * kMinute});
        WriteBytes(Profile(), prepared);
        RawDb(Profile()).Put(c.key, c.type, c.value);
        Engine::LogCapture log;
        Start();
        c.check(*this);
        const std::string notice = std::string("The saved value of \"") + c.key + "\" is out of range (";
        EXPECT_TRUE(log.Contains(notice)) << c.key;
        EXPECT_TRUE(log.Contains(c.why)) << c.why;
        bool told = false;
        for (const auto& n : ZarnBase::Interface().GetUtility<DataStorage>().TakeNotices()) {
            told = told || (n.find(notice) != std::string::npos && n.find(c.why) != std::string::npos);
        }
        EXPECT_TRUE(told) << "the screens are told";
        // Everything else loads as it was saved.
        if (std::string_view(c.key) != "Level") {
            EXPECT_EQ(Account().AccountLevel(), 5);
        }
        if (std::string_view(c.key) != "Item") {
            EXPECT_EQ(Inventory().GetCoinNum(), 500);
        }
        if (std::string_view(c.key) != "CardPackage") {
            ASSERT_EQ(Inventory().CardPackage().size(), 1u);
            EXPECT_EQ(Inventory().CardPackage()[0]->Level, 7);
        }
        if (std::string_view(c.key) != "LayRewardData") {
            EXPECT_EQ(Units(Lay().BankedRewards().RewardItemLst, kTicket), 4);
        }
        // The stored value waits aside; saving again keeps that one copy.
        const std::string aside = "FROM kept_aside WHERE key = '" + std::string(c.key) + "'";
        EXPECT_EQ(RawDb(Profile(), true).Query("SELECT value " + aside), c.value);
        ASSERT_TRUE(Zarn::SavePlayerState(ZarnBase::Interface()));
        Lay().SaveLayRewardData();
        EXPECT_EQ(RawDb(Profile(), true).Query("SELECT count(*) " + aside), "1");

        // Ten minutes later (twenty after the last claim) a claim pays what a sound profile can:
        // at most four rolls banked and paid, two tickets a roll, on top of at most two rolls
        // banked before the counter was lost.
        clock.SetUtc(DateTime::FromCivil(2026, 3, 1) + TimeSpan{20 * kMinute});
        const int coins = Inventory().GetCoinNum();
        const LayRewardClaim claim = Lay().ReceiveLayReward();
        EXPECT_TRUE(claim.Claimed);
        EXPECT_LE(claim.Rolls, 4);
        EXPECT_LE(Units(kTicket), 3 + 2 * (4 + 2));
        EXPECT_GE(Inventory().GetCoinNum(), coins);
        for (const auto& stack : Inventory().ItemInPkg()) {
            EXPECT_GE(stack->Number, 1) << stack->ItemId;
        }
        DropRegistrations();
    }
}
