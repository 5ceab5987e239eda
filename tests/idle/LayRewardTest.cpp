// Idle rewards on the injected wall clock, with the real models and systems on a real SQLite file:
// the roll count and time rewards, the clock and counter in the store, banking, claiming, a clock
// set back, long absences.
#include "../support/StateTestSupport.h"

#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/ILaySystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "api/LayReward.h"
#include "boot/GameRegistry.h"
#include "boot/GlobalCfg.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "idle/LaySystem.h"
#include "systems/AccountSystem.h"
#include "systems/DevelopSystem.h"
#include "systems/EquipmentSystem.h"
#include "systems/InventorySys.h"
#include "systems/RewardSystem.h"
#include "systems/StageSystem.h"

#include <cstdlib>
#include <ctime>

using namespace StateTest;
using namespace Zarn::Data;
using namespace Zarn::Manager;
using Engine::DateTime;
using Engine::TimeSpan;
using Zarn::ZarnBase;

namespace {

// The wall clock of a player's machine: time moves only when told; the local time follows the
// zone rules of TZ as they are at each reading (a zone switch is seen at once).
class ZonedWallClock final : public Engine::IWallClock {
public:
    explicit ZonedWallClock(DateTime utc) : utcMs_(static_cast<double>(utc.ms)) {}
    double UtcMilliseconds() override { return utcMs_; }
    int64_t LocalOffsetMs(double utcMs) override {
        tzset();
        const auto secs = static_cast<std::time_t>(utcMs / 1000.0);
        std::tm local{};
        localtime_r(&secs, &local);
        return static_cast<int64_t>(local.tm_gmtoff) * 1000;
    }
    void Advance(TimeSpan s) { utcMs_ += static_cast<double>(s.ms); }

private:
    double utcMs_;
};

// Sets TZ (POSIX rules, so no zone files are needed) for the test's life.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        Set(zone);
    }
    ~ScopedZone() {
        if (old_) {
            Set(old_->c_str());
        } else {
            unsetenv("TZ");
            tzset();
        }
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> old_;
};

constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Idle rewards come out of two calls: GatherLayReward banks the rolls that are due and previews
// the time rewards, while ReceiveLayReward banks what is still due, pays both kinds and restarts
// the clock, unless the time now lies before the last claim. The fixture holds the manual clock,
// the config tables and the profile directory as members, so Restart can build a new registry over
// the same file at the same moment. The rules test needs none of that and calls the pure
// LayRewardRules functions directly. Expected numbers follow from two formulas: one roll per full
// five minutes, at most 144, and seconds times rate / 300 for the time rewards.
constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int kTicket = 2020001;
constexpr int kSword = 101100;

TimeSpan Ms(int64_t ms) {
    return TimeSpan{ms};
}

// Config rows for one small game. Amounts in the tests derive from these numbers, so a changed row
// changes the expected values: one roll pays two tickets from box 201 and one sword from box 301.
// Stage 1002 exists without an idle reward row, which the last test relies on.
struct Tables {
    Rows<cfg::item::TbItem> items{{ItemRow(1000001, 1, 0), ItemRow(1000004, 1, 0), ItemRow(kTicket, 2, 99)}};
    Rows<cfg::card::TbCard> cards{{CardRow(1001, "ailier", 2)}};
    Rows<cfg::attribute::TbAttribute> attrs{{AttributeRow(101, 1)}};
    Rows<cfg::equip::TbEquip> equips{{EquipRow(kSword, {{101, 25}})}};
    Rows<cfg::accountlevelup::TbAccountLevelUp> levels{{LevelRow(1, 1000000000), LevelRow(2, 1000000000)}};
    Rows<cfg::reward::TbRewardBox> boxes{{BoxRow(201, {kTicket}, {2}, {1}), BoxRow(301, {kSword}, {1}, {1})}};
    // Stage 1001's idle reward: a ticket box and a sword box every roll; 60, 30 and 300 a minute.
    Rows<cfg::layreward::TbLayReward> lay{{LayRewardRow(11001, {{201, 10000}, {301, 10000}}, {60, 30, 300})}};
    // The idle reward row of a stage has the stage id plus 10000 as its id: 1001 finds row 11001,
    // and 1002 looks for 11002, which is absent from the table above.
    Rows<cfg::mainstage::TbMainStage> stages{{StageRow(1001, 1, 1), StageRow(1002, 1, 2)}};
};

class LayRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        // The manual clock must be in place before Start, because the first run on an empty
        // profile stores the current local time as the last claim.
        Engine::Clock::SetSource(&clock);
        Start();
    }
    void TearDown() override {
        // The registry goes first, while the manual clock is still the source. The source is then
        // reset because the clock is a member and dies with the fixture.
        DropRegistrations();
        Engine::Clock::SetSource(nullptr);
        Engine::Log::SetQuiet(false);
    }

    // A run of the game on the profile file: the registry, its tables, the idle system's OnInit.
    void Start() {
        // The same registrations serve the first run and each restart. They all point at one
        // profile path, so whatever a second run knows about earlier play was read from the file.
        UseRegistrations([this](ZarnBase& reg) {
            Zarn::RegisterPlayerModels(reg, Profile());
            reg.RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
            reg.RegisterSystem<IInventorySys>(std::make_unique<InventorySys>());
            reg.RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
            reg.RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
            reg.RegisterSystem<ILaySystem>(std::make_unique<LaySystem>());
            reg.RegisterSystem<IStageSystem>(std::make_unique<StageSystem>());
            auto reward = std::make_unique<RewardSystem>();
            // Every chance pays and every draw takes the first entry.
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
    }
    // Dropping the registrations before Start discards the state held in memory, so checks made
    // after a restart prove what was saved.
    void Restart() {
        DropRegistrations();
        Start();
    }

    fs::path Profile() const { return dir.path() / "profile.sqlite"; }
    ILaySystem& Lay() { return ZarnBase::Interface().GetSystem<ILaySystem>(); }
    IInventoryData& Inventory() { return ZarnBase::Interface().GetModel<IInventoryData>(); }
    IAccountData& Account() { return ZarnBase::Interface().GetModel<IAccountData>(); }
    // Units of the item in the package, all stacks.
    int Units(int id) {
        // Summing over stacks matters for tickets: they stack to 99, so 288 of them cannot sit in
        // a single entry.
        int units = 0;
        for (const auto& s : Inventory().ItemInPkg()) {
            units += s->ItemId == id ? s->Number : 0;
        }
        return units;
    }
    static int Units(const ItemList& list, int id) {
        int units = 0;
        for (const auto& s : list) {
            units += s->ItemId == id ? s->Number : 0;
        }
        return units;
    }
    // Counts pieces rather than entries, so the result is the same whether equal swords are merged
    // into one stack or listed separately.
    static int Pieces(const EquipList& list) {
        int pieces = 0;
        for (const auto& e : list) {
            pieces += e->Number;
        }
        return pieces;
    }
    // Reads the file directly, past the models, and gives the stored type name and text. Text of
    // type string keeps its quotes, so a saved date reads as "2026-03-01 08:00:00" with the quotes
    // included. An absent key gives an empty optional.
    std::optional<std::pair<std::string, std::string>> Stored(const std::string& key) {
        return RawDb(Profile(), true).Get(key);
    }

    // Declared first, so it is destroyed last, after the tables and the clock.
    TempDir dir;
    Tables t;
    // UTC midnight; the local time is eight hours ahead.
    Engine::ManualWallClock clock{DateTime::FromCivil(2026, 3, 1), 8 * kHour};
};

} // namespace

TEST(LayRewardRulesTest, RollsPerFullFiveMinutesUpTo144AndTimeRewardsOverTheWholeSpan) {
    // The cases sit on both sides of each boundary: one millisecond short of ten minutes is still
    // one roll, and twelve hours is 720 / 5 = 144, where the count stops growing. A negative span
    // gives 0.
    const struct {
        int64_t ms;
        int rolls;
    } rolls[] = {{-kMinute, 0},
                 {0, 0},
                 {4 * kMinute + 59000, 0},
                 {5 * kMinute, 1},
                 {10 * kMinute - 1, 1},
                 {10 * kMinute, 2},
                 {12 * kHour - 1, 143},
                 {12 * kHour, 144},
                 {24 * kHour, 144},
                 {int64_t{87600} * kHour, 144}};
    for (const auto& c : rolls) {
        EXPECT_EQ(LayRewardRules::GetRollCount(Ms(c.ms)), c.rolls) << c.ms << " ms";
    }

    // Single-precision factor, double product, truncation.
    const struct {
        int64_t ms;
        int rate;
        int64_t amount;
    } amounts[] = {
        {10 * kMinute, 60, 120},
        {10 * kMinute, 30, 60},
        {10 * kMinute, 300, 600},
        {24 * kHour, 60, 17280},
        {24 * kHour, 30, 8640},
        {24 * kHour, 300, 86400},
        {59999, 60, 11},
        {-kHour, 300, 0},
        {kHour, 0, 0},
        {kHour, -5, 0},
        {int64_t{87600} * kHour, 60, 63072000},
        // 0.1f is a little above 0.1: ten years of it gains half a unit, truncated away.
        {int64_t{87600} * kHour, 30, 31536000},
        // The largest rate over ten years still fits: the amount is not capped at twelve hours.
        {int64_t{87600} * kHour, 2147483647, int64_t{2257434865440000}},
    };
    // Worked through: 600 s at rate 60 is 600 * 0.2 = 120, and 59.999 s gives 11.9998, cut to 11.
    // For the largest rate, 2147483647 / 300 is rounded in single precision to 7158279, and times
    // 315360000 s that is 2257434865440000. A negative span, or a rate of zero or less, gives 0.
    for (const auto& c : amounts) {
        EXPECT_EQ(LayRewardRules::GetTimeRewardAmount(Ms(c.ms), c.rate), c.amount)
            << c.ms << " ms at " << c.rate;
    }

    // The text shows the gain per minute, which is a fifth of the rate: 60 reads 12, and 100000
    // becomes 20000, shortened to 20K.
    EXPECT_EQ(LayRewardRules::GetRateText(60), "12");
    EXPECT_EQ(LayRewardRules::GetRateText(30), "6");
    EXPECT_EQ(LayRewardRules::GetRateText(300), "60");
    EXPECT_EQ(LayRewardRules::GetRateText(100000), "20K");

    // Part seconds are dropped, so 3.5 s shows as 03. From twelve hours on the colour changes and
    // the shown time stops at 12:00:00, although time rewards go on growing past that point. A
    // negative span shows as zero.
    EXPECT_EQ(LayRewardRules::GetDurationText(Ms(kHour + 2 * kMinute + 3500)),
              "<color=#00AD43>01:02:03</color>/12:00:00");
    EXPECT_EQ(LayRewardRules::GetDurationText(Ms(12 * kHour - 1000)),
              "<color=#00AD43>11:59:59</color>/12:00:00");
    EXPECT_EQ(LayRewardRules::GetDurationText(Ms(12 * kHour)), "<color=#CE0000>12:00:00</color>/12:00:00");
    EXPECT_EQ(LayRewardRules::GetDurationText(Ms(24 * kHour)), "<color=#CE0000>12:00:00</color>/12:00:00");
    EXPECT_EQ(LayRewardRules::GetDurationText(Ms(-kHour)), "<color=#00AD43>00:00:00</color>/12:00:00");
}

TEST_F(LayRewardTest, AFreshProfileStoresTheLocalTimeAndZeroAndEveryChangeIsSaved) {
    EXPECT_EQ(Stored("LastReceiveTime"),
              std::make_pair(std::string("string"), std::string("\"2026-03-01 08:00:00\"")));
    EXPECT_EQ(Stored("LayRewardNum"), std::make_pair(std::string("int"), std::string("0")));
    EXPECT_EQ(Lay().LastReceiveTime().Value(), DateTime::FromCivil(2026, 3, 1, 8));
    EXPECT_EQ(Lay().RewardNum().Value(), 0);

    // SetValue alone is enough to reach the file: the checks below read the store with no save
    // call or restart in between.
    Lay().RewardNum().SetValue(7);
    Lay().LastReceiveTime().SetValue(DateTime::FromCivil(2025, 12, 31, 23, 59, 58));
    EXPECT_EQ(Stored("LayRewardNum")->second, "7");
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2025-12-31 23:59:58\"");

    // The next run reads them back instead of taking the time again.
    clock.Advance(Ms(3 * kHour));
    // The clock now reads 11:00 local time, so a run that took the time afresh would be told apart
    // from one that read the stored date.
    Restart();
    EXPECT_EQ(Lay().LastReceiveTime().Value(), DateTime::FromCivil(2025, 12, 31, 23, 59, 58));
    EXPECT_EQ(Lay().RewardNum().Value(), 7);
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2025-12-31 23:59:58\"");
}

// The unreadable text is planted between two runs, and the clock is moved an hour so that the
// fallback, 09:00, differs from the 08:00 of the first run. The fallback lives in memory; the
// stored text is left as it was.
TEST_F(LayRewardTest, AStoredClockThatIsNotADateCountsFromNowAndStaysUntilTheNextClaim) {
    DropRegistrations();
    RawDb(Profile()).Put("LastReceiveTime", "string", "\"yesterday\"");
    clock.Advance(Ms(kHour));
    // The capture has to exist before Start, since the message is logged while the run starts.
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("saved \"LastReceiveTime\" is not a date and time (\"yesterday\")"));
    EXPECT_EQ(Lay().LastReceiveTime().Value(), DateTime::FromCivil(2026, 3, 1, 9));
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"yesterday\"");
}

TEST_F(LayRewardTest, ShowingBanksOneRollPerFullFiveMinutesOnceAndSavesTheBank) {
    const struct {
        int64_t at; // since the last claim
        int count;
        int newRolls;
    } steps[] = {{4 * kMinute + 59000, 0, 0}, {5 * kMinute, 1, 1},  {9 * kMinute, 1, 0},
                 {9 * kMinute + 59000, 1, 0}, {10 * kMinute, 2, 1}, {30 * kMinute, 6, 4}};
    const DateTime start = Lay().LastReceiveTime().Value();
    for (const auto& s : steps) {
        // The time is set from the fixture's starting midnight, not advanced from the previous
        // step, so each offset is the full span since the last claim.
        clock.SetUtc(DateTime::FromCivil(2026, 3, 1) + Ms(s.at));
        const LayRewardGather g = Lay().GatherLayReward();
        EXPECT_EQ(g.LastTime, start);
        EXPECT_EQ(g.Elapsed, Ms(s.at));
        EXPECT_EQ(g.Count, s.count) << s.at;
        // New rolls are the count less those already banked: at 30 minutes the count is 6 and 2
        // are banked, so 4 are added. Showing again at 9 minutes adds none.
        EXPECT_EQ(g.NewRolls, s.newRolls) << s.at;
        EXPECT_EQ(Lay().RewardNum().Value(), s.count);
        EXPECT_EQ(Stored("LayRewardNum")->second, std::to_string(s.count));
        // Two tickets and a sword per roll, banked and saved.
        EXPECT_EQ(Units(Lay().BankedRewards().RewardItemLst, kTicket), 2 * s.count);
        EXPECT_EQ(Pieces(Lay().BankedRewards().RewardEquipLst), s.count);
    }
    // Showing pays nothing and leaves the clock alone.
    EXPECT_EQ(Units(kTicket), 0);
    EXPECT_EQ(Lay().LastReceiveTime().Value(), start);

    // The bank outlives the run.
    Restart();
    EXPECT_EQ(Units(Lay().BankedRewards().RewardItemLst, kTicket), 12);
    EXPECT_EQ(Pieces(Lay().BankedRewards().RewardEquipLst), 6);
}

TEST_F(LayRewardTest, TenMinutesAtRates60And30And300PayTheirAmountsAndTheBoxes) {
    clock.Advance(Ms(10 * kMinute));
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_EQ(g.Rates, (std::array<int, 3>{60, 30, 300}));
    EXPECT_EQ(g.AccountExp, 120);
    EXPECT_TRUE(g.HasReward);
    EXPECT_EQ(Units(g.TimeRewards, 1000004), 60);
    EXPECT_EQ(Units(g.TimeRewards, 1000001), 600);
    EXPECT_EQ(Account().Exp(), 0); // the show step pays nothing

    // The extra half minute separates the two kinds of reward: it adds to the time rewards but
    // completes no third roll.
    clock.Advance(Ms(30 * 1000));
    const LayRewardClaim claim = Lay().ReceiveLayReward();
    ASSERT_TRUE(claim.Claimed);
    EXPECT_EQ(claim.Rolls, 2);
    // 630 s at rate 60 is 630 * 0.2 = 126; the same span gives 63 at rate 30 and 630 at rate 300.
    EXPECT_EQ(claim.AccountExp, 126); // 10.5 minutes
    EXPECT_TRUE(claim.HasReward);
    EXPECT_EQ(Account().Exp(), 126);
    EXPECT_EQ(Units(1000004), 63);
    EXPECT_EQ(Units(1000001), 630);
    EXPECT_EQ(Units(kTicket), 4);
    // This stops the test when the package is not exactly one stack, so the index on the next line
    // is valid.
    ASSERT_EQ(Inventory().EquipInPkg().size(), 1u);
    EXPECT_EQ(Inventory().EquipInPkg()[0]->Number, 2); // merged into one stack in the package

    // The reward popup shows what was claimed: the time rewards inside the item stacks.
    const auto result = ZarnBase::Interface().GetModel<IGlobalCfg>().ItemUseRes();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Units(result->GetRewardItem(), 1000001), 630);
    EXPECT_EQ(Units(result->GetRewardItem(), kTicket), 4);
    EXPECT_EQ(Pieces(result->GetRewardEquip()), 2);
    EXPECT_TRUE(result->GetRewardCard().empty());

    // The clock restarts, the bank empties, and all of it is in the store.
    EXPECT_EQ(Lay().LastReceiveTime().Value(), DateTime::FromCivil(2026, 3, 1, 8, 10, 30));
    EXPECT_EQ(Lay().RewardNum().Value(), 0);
    EXPECT_TRUE(Lay().BankedRewards().RewardItemLst.empty());
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2026-03-01 08:10:30\"");
    EXPECT_EQ(Stored("LayRewardNum")->second, "0");
    EXPECT_EQ(Stored("Exp")->second, "126");
    Restart();
    EXPECT_EQ(Units(1000001), 630);
    EXPECT_EQ(Units(kTicket), 4);
    EXPECT_TRUE(Lay().BankedRewards().RewardItemLst.empty());

    // A claim right after the claim pays nothing from the boxes and shows no reward popup.
    const LayRewardClaim again = Lay().ReceiveLayReward();
    // Claimed says that the claim went through, even when no time has passed; HasReward says
    // whether there was something to pay.
    EXPECT_TRUE(again.Claimed);
    EXPECT_EQ(again.Rolls, 0);
    EXPECT_FALSE(again.HasReward);
    EXPECT_TRUE(again.Items.empty());
    EXPECT_TRUE(again.Equips.empty());
    EXPECT_EQ(Units(kTicket), 4);
}

TEST_F(LayRewardTest, TwentyFourHoursBank144RollsAndPayTimeRewardsForTheWholeDay) {
    clock.Advance(Ms(24 * kHour));
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_EQ(g.Count, 144);
    EXPECT_EQ(g.NewRolls, 144);
    EXPECT_EQ(g.AccountExp, 17280);
    EXPECT_EQ(Units(g.TimeRewards, 1000004), 8640);
    EXPECT_EQ(Units(g.TimeRewards, 1000001), 86400);
    EXPECT_EQ(LayRewardRules::GetDurationText(g.Elapsed), "<color=#CE0000>12:00:00</color>/12:00:00");

    // The show step above already banked all 144 rolls, so the claim pays those and adds none: 144
    // * 2 = 288 tickets, not twice that.
    const LayRewardClaim claim = Lay().ReceiveLayReward();
    EXPECT_EQ(claim.Rolls, 144);
    EXPECT_EQ(Account().Exp(), 17280);
    EXPECT_EQ(Units(1000001), 86400);
    EXPECT_EQ(Units(kTicket), 288); // in stacks of at most 99
    EXPECT_EQ(Inventory().EquipInPkg()[0]->Number, 144);
}

TEST_F(LayRewardTest, AClockSetBackADayBanksNothingAndTheClaimPaysTheBankAndRestartsTheClock) {
    clock.Advance(Ms(15 * kMinute));
    Lay().GatherLayReward(); // three rolls banked
    const DateTime last = Lay().LastReceiveTime().Value();
    clock.Advance(Ms(-24 * kHour));

    Engine::LogCapture log;
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_TRUE(g.ClockWentBack);
    EXPECT_EQ(g.Elapsed, Ms(0));
    EXPECT_EQ(g.NewRolls, 0);
    EXPECT_EQ(g.AccountExp, 0);
    EXPECT_FALSE(g.HasReward);
    EXPECT_EQ(Lay().RewardNum().Value(), 3);
    EXPECT_EQ(Lay().LastReceiveTime().Value(), last); // showing changes nothing

    // The claim pays the three rolls banked, nothing for the negative span, and the clock
    // counts from now: the player does not wait a day for the clock to catch up.
    const LayRewardClaim claim = Lay().ReceiveLayReward();
    EXPECT_TRUE(claim.Claimed);
    EXPECT_TRUE(claim.ClockWentBack);
    EXPECT_EQ(claim.Rolls, 3);
    EXPECT_EQ(claim.AccountExp, 0);
    EXPECT_FALSE(claim.HasReward);
    EXPECT_EQ(Account().Exp(), 0);
    EXPECT_EQ(Units(1000001), 0);
    EXPECT_EQ(Units(1000004), 0);
    EXPECT_EQ(Units(kTicket), 6);
    EXPECT_EQ(Pieces(Inventory().EquipInPkg()), 3);
    const DateTime now = DateTime::FromCivil(2026, 2, 28, 8, 15);
    EXPECT_EQ(Lay().LastReceiveTime().Value(), now);
    EXPECT_EQ(Lay().RewardNum().Value(), 0);
    EXPECT_TRUE(Lay().BankedRewards().RewardItemLst.empty());
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2026-02-28 08:15:00\"");
    EXPECT_EQ(Stored("LayRewardNum")->second, "0");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "before the last claim"), 2);

    // From the new start, five minutes bank one roll; nothing banked before is paid twice.
    clock.Advance(Ms(5 * kMinute));
    const LayRewardClaim later = Lay().ReceiveLayReward();
    EXPECT_FALSE(later.ClockWentBack);
    EXPECT_EQ(later.Rolls, 1);
    EXPECT_EQ(Units(kTicket), 8);
}

TEST_F(LayRewardTest, AClaimTimeStoredYearsAheadIsClaimableOnceTheClockIsPutRight) {
    // One start on a fresh profile with the clock ten years ahead stores that time.
    DropRegistrations();
    fs::remove(Profile());
    const DateTime right = DateTime::FromCivil(2026, 3, 1, 8);
    clock.Advance(Ms(int64_t{87600} * kHour));
    Start();
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2036-02-27 08:00:00\"");

    // The clock is put right; the next run pays nothing for the negative span and starts the
    // clock again from now.
    clock.SetUtc(DateTime::FromCivil(2026, 3, 1));
    Restart();
    EXPECT_EQ(Lay().GatherLayReward().Count, 0);
    const LayRewardClaim claim = Lay().ReceiveLayReward();
    EXPECT_TRUE(claim.Claimed);
    EXPECT_EQ(claim.Rolls, 0);
    EXPECT_EQ(claim.AccountExp, 0);
    EXPECT_EQ(Units(1000001), 0);
    EXPECT_EQ(Lay().LastReceiveTime().Value(), right);
    EXPECT_EQ(Stored("LastReceiveTime")->second, "\"2026-03-01 08:00:00\"");

    // Idle rewards count again at once, also after a restart.
    clock.Advance(Ms(10 * kMinute));
    Restart();
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_FALSE(g.ClockWentBack);
    EXPECT_EQ(g.Count, 2);
    EXPECT_EQ(g.AccountExp, 120);
    EXPECT_EQ(Units(g.TimeRewards, 1000001), 600);
}

TEST_F(LayRewardTest, AClockSetBackWithinTheSpanNeverBanksARollTwice) {
    clock.Advance(Ms(25 * kMinute));
    EXPECT_EQ(Lay().GatherLayReward().NewRolls, 5);
    clock.Advance(Ms(-13 * kMinute)); // 12 minutes after the claim: a count of 2
    // The clock is still after the last claim, so this is not the refused case. The count of 2
    // lies below the 5 banked, and the difference is held at 0 instead of going negative or
    // shrinking the bank.
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_EQ(g.Count, 2);
    EXPECT_EQ(g.NewRolls, 0);
    EXPECT_EQ(Lay().RewardNum().Value(), 5);
    clock.Advance(Ms(18 * kMinute)); // 30 minutes
    // At 30 minutes the count is 6 against 5 banked, so one roll is new and the bank holds 6 * 2 =
    // 12 tickets.
    EXPECT_EQ(Lay().GatherLayReward().NewRolls, 1);
    EXPECT_EQ(Units(Lay().BankedRewards().RewardItemLst, kTicket), 12);
}

TEST_F(LayRewardTest, TenYearsAwayComputeAtOnce) {
    clock.Advance(Ms(int64_t{87600} * kHour));
    // No show step comes first: the claim itself banks the rolls that are due before paying them.
    const LayRewardClaim claim = Lay().ReceiveLayReward();
    EXPECT_EQ(claim.Rolls, 144);
    EXPECT_EQ(claim.AccountExp, 63072000);
    EXPECT_EQ(Account().Exp(), 63072000);
    EXPECT_EQ(Units(1000004), 31536000);
    EXPECT_EQ(Units(1000001), 315360000);
    // 87600 hours are 3650 days. The leap days of 2028, 2032 and 2036 make the ten calendar years
    // 3653 days long, so the date falls three days short of 1 March.
    EXPECT_EQ(Lay().LastReceiveTime().Value(), DateTime::FromCivil(2036, 2, 27, 8));
}

TEST_F(LayRewardTest, AStageWithoutAnIdleRewardRowEarnsNothingThere) {
    ZarnBase::Interface().GetModel<IStageData>().CurStageId().SetValue(1002);
    clock.Advance(Ms(kHour));
    Engine::LogCapture log;
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_TRUE(log.Contains("stage 1002 has no idle reward row (id 11002)"));
    EXPECT_EQ(g.Rates, (std::array<int, 3>{0, 0, 0}));
    // The count depends on time alone, 60 / 5 = 12, so it is reported even though the stage has no
    // boxes to roll and the bank stays empty.
    EXPECT_EQ(g.Count, 12);
    EXPECT_FALSE(g.HasReward);
    EXPECT_TRUE(Lay().BankedRewards().RewardItemLst.empty());
    EXPECT_TRUE(ZarnBase::Interface().GetSystem<IStageSystem>().GetAllPossibleReward().RewardItemLst.empty());
}

TEST_F(LayRewardTest, SpansAcrossADaylightSavingChangeOrAZoneSwitchAreTheTimeThatPassed) {
    const struct {
        const char* name;
        const char* zoneAtClaim;
        DateTime claimUtc;
        const char* zoneLater; // the machine's zone an hour later
    } cases[] = {
        // Clocks go forward at 01:00 UTC: 01:30 local to 03:30 local is one hour.
        {"spring forward", kBerlin, DateTime::FromCivil(2026, 3, 29, 0, 30), kBerlin},
        // Clocks go back at 01:00 UTC: 02:30 local to 02:30 local is one hour too.
        {"fall back", kBerlin, DateTime::FromCivil(2026, 10, 25, 0, 30), kBerlin},
        // From fourteen hours ahead of UTC to twelve behind: the local clock falls 25 hours.
        {"a zone switch westwards", "<+14>-14", DateTime::FromCivil(2026, 6, 1, 12), "<-12>+12"},
        // And 27 hours forward the other way.
        {"a zone switch eastwards", "<-12>+12", DateTime::FromCivil(2026, 6, 1, 12), "<+14>-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedZone zone(c.zoneAtClaim);
        ZonedWallClock wall(c.claimUtc);
        Engine::Clock::SetSource(&wall);
        DropRegistrations();
        fs::remove(Profile());
        Start(); // a fresh profile: the clock starts at the claim time
        wall.Advance(Ms(kHour));
        ScopedZone::Set(c.zoneLater);
        Restart(); // read back from the save, as after the player's trip
        const LayRewardGather g = Lay().GatherLayReward();
        EXPECT_FALSE(g.ClockWentBack);
        EXPECT_EQ(g.Elapsed, Ms(kHour));
        EXPECT_EQ(g.Count, 12);
        EXPECT_EQ(g.AccountExp, 720);
        const LayRewardClaim claim = Lay().ReceiveLayReward();
        EXPECT_EQ(claim.Rolls, 12);
        EXPECT_EQ(Units(1000001), 3600);
        // The stored claim time stays the local time of the machine, as the player reads it.
        const DateTime local{c.claimUtc.ms + kHour +
                             wall.LocalOffsetMs(static_cast<double>(c.claimUtc.ms + kHour))};
        EXPECT_EQ(Stored("LastReceiveTime")->second, "\"" + local.ToString() + "\"");
        EXPECT_EQ(Lay().LastReceiveTime().Value(), local);
        DropRegistrations();
        Engine::Clock::SetSource(&clock);
    }
}

TEST_F(LayRewardTest, AProfileWithoutTheUtcInstantReadsItsLocalTimeInTodaysZoneOnce) {
    DropRegistrations();
    {
        RawDb raw(Profile());
        raw.Exec("DELETE FROM save_values WHERE key = 'LastReceiveUtc'");
        raw.Put("LastReceiveTime", "string", "\"2026-03-01 07:00:00\""); // an hour before now, locally
    }
    Start();
    EXPECT_EQ(Stored("LastReceiveUtc")->second, "\"2026-02-28 23:00:00\"");
    const LayRewardGather g = Lay().GatherLayReward();
    EXPECT_EQ(g.Elapsed, Ms(kHour));
    EXPECT_EQ(g.LastTime, DateTime::FromCivil(2026, 3, 1, 7));
    EXPECT_EQ(g.Count, 12);
}
