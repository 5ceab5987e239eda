// The account, inventory, stage and reward models on a real save file: what they load and save,
// and their lookups, as tables of cases.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "util/MyLog.h"

using namespace StateTest;
using namespace Zarn::Data;
using Zarn::ZarnBase;

namespace {

// Runs the models on a real SQLite file in a temporary folder. The registrations are kept as a
// function rather than as finished objects, so that a registry made after Restart gets new models
// and a new store over the same file.
class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        // The path is captured by value, so the function carries its own copy and can run again
        // for each new registry without asking the fixture.
        UseRegistrations([file = File()](ZarnBase& reg) {
            reg.RegisterModel<IAccountData>(std::make_unique<AccountData>());
            reg.RegisterModel<ICharacterData>(std::make_unique<CharacterData>());
            reg.RegisterModel<IInventoryData>(std::make_unique<InventoryData>());
            reg.RegisterModel<IStageData>(std::make_unique<StageData>());
            reg.RegisterModel<IRewardData>(std::make_unique<RewardData>());
            reg.RegisterUtility<DataStorage>(
                std::make_unique<DataStorage>(std::make_unique<SaveStore>(file)));
        });
    }
    void TearDown() override {
        // The registrations go here, while dir still exists: members of the fixture are destroyed
        // only after TearDown, so the store does not outlive the folder of its file.
        DropRegistrations();
        Zarn::Uti::MyLog::SetEnabled(false);
        Engine::Log::SetQuiet(false);
    }
    fs::path File() const { return dir.path() / "profile.sqlite"; }
    // A fresh registry on the same file: what a new run of the game loads.
    void Restart() { ZarnBase::ResetForTests(); }
    // The reference belongs to the current registry. After Restart it must be fetched again, as
    // the tests do with names such as loaded and reloaded.
    template <class I> I& Model() { return ZarnBase::Interface().GetModel<I>(); }
    DataStorage& Storage() { return ZarnBase::Interface().GetUtility<DataStorage>(); }

    // GoogleTest builds a new fixture for each test, so each test starts with its own folder and
    // without a save file.
    TempDir dir;
};

} // namespace

// ---- account ----

TEST_F(ModelsTest, AFirstRunWritesLevelOneAndNoExperience) {
    auto& account = Model<IAccountData>();
    EXPECT_EQ(account.AccountLevel(), 1);
    EXPECT_EQ(account.Exp(), 0);
    // RawDb reads the stored type and text directly, so these checks see the file and not the
    // model's memory. The rows are there without a call to SaveData: loading from an empty file
    // writes the defaults.
    RawDb raw(File(), true);
    EXPECT_EQ(raw.Get("Level"), (std::pair<std::string, std::string>{"int", "1"}));
    EXPECT_EQ(raw.Get("Exp"), (std::pair<std::string, std::string>{"int", "0"}));
}

TEST_F(ModelsTest, TheAccountLoadsWhatItSavedAndKeepsADamagedValueUntilItSaves) {
    auto& account = Model<IAccountData>();
    account.SetAccountLevel(12);
    account.SetExp(345);
    account.SaveData();
    Restart();
    EXPECT_EQ(Model<IAccountData>().AccountLevel(), 12);
    EXPECT_EQ(Model<IAccountData>().Exp(), 345);

    // The loaded model is dropped before the file is edited. Otherwise the next Model call would
    // give the old object with 12 still in memory, and the edit would go unseen.
    Restart();
    {
        RawDb raw(File());
        raw.Put("Level", "int", "12.5");
    }
    // The capture has to start before the Model call, because the account loads during that call
    // and complains about the value then.
    Engine::LogCapture log;
    auto& reloaded = Model<IAccountData>();
    EXPECT_EQ(reloaded.AccountLevel(), 1); // the default
    EXPECT_EQ(reloaded.Exp(), 345);
    EXPECT_TRUE(log.Contains("\"Level\" is not a int"));
    EXPECT_EQ(RawDb(File(), true).Get("Level")->second, "12.5"); // not written at load
    // Saving writes the default that stands in memory, so the damaged 12.5 is replaced by 1 only
    // at this point.
    reloaded.SaveData();
    EXPECT_EQ(RawDb(File(), true).Get("Level")->second, "1");
}

TEST_F(ModelsTest, TheExperienceCostIsReadByPosition) {
    // The first numbers, 7, 3 and 9, are neither sorted nor equal to the levels asked for, so a
    // lookup by them would fail. Level 1 takes the first row and costs 100, level 3 takes the
    // third and costs 400. Levels 0 and 4 fall just outside the list and cost 0.
    const Rows<cfg::accountlevelup::TbAccountLevelUp> levels(
        {LevelRow(7, 100), LevelRow(3, 200), LevelRow(9, 400)});
    auto& account = Model<IAccountData>();
    account.SetLevelUpCfg(levels.list());
    const struct {
        int level;
        int cost;
    } cases[] = {{1, 100}, {2, 200}, {3, 400}, {0, 0}, {4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(account.GetExpRequiredForUpgrade(c.level), c.cost) << c.level;
    }
    // Without an argument the account's own level is used: level 2 takes the second row, 200.
    account.SetAccountLevel(2);
    EXPECT_EQ(account.GetExpRequiredForUpgrade(), 200);
}

// ---- inventory ----

namespace {

// Owns the rows that the cards, items and pieces of equipment of a test refer to. The tests
// compare row addresses such as &t.cards[0], so the models point into these tables, which must
// stay alive and in place while a model uses them.
struct InventoryTables {
    Rows<cfg::item::TbItem> items{
        {ItemRow(1000001, 1, 0), ItemRow(2020001, 2, 99), ItemRow(2000001, 3, 99, 2000001)}};
    Rows<cfg::card::TbCard> cards{
        {CardRow(1001, "ailier", 2), CardRow(1002, "gerda", 3), CardRow(1003, "kai", 1)}};
    Rows<cfg::cardBaseAttr::TbCardBaseAttr> base{
        {BaseAttrRow(1, 2, 1, 40, 20, 400), BaseAttrRow(2, 1, 1, 30, 10, 300)}};
    Rows<cfg::equip::TbEquip> equips{{EquipRow(101100, {{101, 25}}), EquipRow(101200, {{102, 10}})}};

    // Has to run before InitData, since loaded cards are bound to their rows there. The equipment
    // rows are not handed over; they serve the tests only for building pieces.
    void HandTo(IInventoryData& inventory) const {
        inventory.SetItemCfg(items.list());
        inventory.SetCardCfg(cards.list());
        inventory.SetCardBaseAttrCfg(base.list());
    }
    // The index is a position in cards, not a card id: Card(1) is gerda with id 1002 and quality
    // 3. Each call makes a new object, so two calls with the same index give two different cards
    // of the same kind.
    CardDataPtr Card(int index, int level = 1) const {
        return std::make_shared<CardData>(cards[static_cast<size_t>(index)], std::map<int, int>{{101, 0}},
                                          cards[static_cast<size_t>(index)].Quality(), level, 0);
    }
};

} // namespace

TEST_F(ModelsTest, AFirstRunWritesTheSixInventoryKeysWithEmptyLists) {
    InventoryTables t;
    auto& inventory = Model<IInventoryData>();
    t.HandTo(inventory);
    inventory.InitData();
    RawDb raw(File(), true);
    const struct {
        const char* key;
        const char* type;
    } keys[] = {
        {"Item", "list<ItemData>"},   {"CardPackage", "list<CardData>"},     {"CardGroup", "list<int>"},
        {"Equip", "list<EquipData>"}, {"EquipHasHolder", "list<EquipData>"}, {"EquipHolderLst", "list<int>"}};
    // The stored type name is checked along with the text, because an empty list reads "[]"
    // whatever its elements are.
    for (const auto& k : keys) {
        EXPECT_EQ(raw.Get(k.key), (std::pair<std::string, std::string>{k.type, "[]"})) << k.key;
    }
    // Without stacks the counters fall back to 0, while the lookup of a stack gives null, which
    // callers have to check for.
    EXPECT_EQ(inventory.GetCoinNum(), 0);
    EXPECT_EQ(inventory.GetTicketNor(), 0);
    EXPECT_EQ(inventory.GetItemDataInPkg(1000001), nullptr);
    EXPECT_EQ(inventory.GetPkgLimitStr(), "<color=#00AD43>0</color>/100");
}

TEST_F(ModelsTest, TheCardGroupAndTheHoldersSurviveSaveAndLoadByPosition) {
    InventoryTables t;
    auto& inventory = Model<IInventoryData>();
    t.HandTo(inventory);
    inventory.InitData();
    CardList package{t.Card(0), t.Card(1), t.Card(2)};
    inventory.SetCardPackage(package);
    // The group holds an empty place between two cards, and a card that left the package.
    auto gone = t.Card(2);
    inventory.SetCardGroup(CardList{package[2], nullptr, package[0], gone});
    // Worn: by card 1, by card 0, and by a card no longer in the package (its piece equals a
    // stack in the package).
    auto worn = [&](int equip, const CardDataPtr& holder) {
        auto piece = std::make_shared<EquipData>(t.equips[static_cast<size_t>(equip)]);
        piece->Holder = holder;
        return piece;
    };
    inventory.SetEquipHasHolder(EquipList{worn(0, package[1]), worn(1, package[0]), worn(0, gone)});
    inventory.SetEquipInPkg(EquipList{std::make_shared<EquipData>(t.equips[0], 0, 0, 2)});
    inventory.SaveData();
    // Cards are stored as positions in the package: package[2] gives 2, the empty place -1,
    // package[0] gives 0, and gone -1. The last one was built from the same row as package[2] and
    // still gets -1, so cards are not matched by their id.
    EXPECT_EQ(RawDb(File(), true).Get("CardGroup")->second, "[2,-1,0,-1]");
    // One entry for each worn piece, in the order of EquipHasHolder: the holders are package[1],
    // package[0] and the card that left, which gives 1, 0 and -1. Reordering one list without the
    // other would hand pieces to the wrong cards.
    EXPECT_EQ(RawDb(File(), true).Get("EquipHolderLst")->second, "[1,0,-1]");

    Restart();
    auto& loaded = Model<IInventoryData>();
    // The new model knows no tables yet, so they are handed over again before InitData needs them.
    t.HandTo(loaded);
    loaded.InitData();
    const CardList& cards = loaded.CardPackage();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->GetCard(), &t.cards[0]); // rows bound by the model that loads them
    ASSERT_EQ(loaded.CardGroup().size(), 2u);    // empty places closed up
    EXPECT_EQ(loaded.CardGroup()[0], cards[2]);  // the same objects as the package's
    EXPECT_EQ(loaded.CardGroup()[1], cards[0]);
    EXPECT_TRUE(cards[0]->IsOn);
    EXPECT_TRUE(cards[2]->IsOn);
    EXPECT_EQ(loaded.GetCardGroupCount(), 2);
    ASSERT_EQ(loaded.EquipHasHolder().size(), 2u);
    EXPECT_EQ(loaded.EquipHasHolder()[0]->Holder, cards[1]);
    EXPECT_EQ(loaded.EquipHasHolder()[1]->Holder, cards[0]);
    // The piece whose holder left went to the package and merged into the equal stack.
    ASSERT_EQ(loaded.EquipInPkg().size(), 1u);
    // The stored stack held 2 and the returned piece adds 1. Merging instead of appending is why
    // the package still has a single entry.
    EXPECT_EQ(loaded.EquipInPkg()[0]->Number, 3);
    EXPECT_FALSE(loaded.EquipInPkg()[0]->HasHolder());
}

TEST_F(ModelsTest, AHolderListShorterThanTheWornPiecesSendsTheRestToThePackage) {
    InventoryTables t;
    {
        // The block keeps this reference from being used after Restart, when its model belongs to
        // a registry that is gone.
        auto& inventory = Model<IInventoryData>();
        t.HandTo(inventory);
        inventory.InitData();
        inventory.SetCardPackage(CardList{t.Card(0)});
        auto piece = std::make_shared<EquipData>(t.equips[1]);
        piece->Holder = inventory.CardPackage()[0];
        // The second piece is a copy of the first and has the same holder, the only card in the
        // package, so two worn pieces are saved.
        inventory.SetEquipHasHolder(EquipList{piece, std::make_shared<EquipData>(*piece)});
        inventory.SaveData();
    }
    // Leaves one holder entry for two worn pieces. The first piece takes position 0 and stays
    // worn; the second finds no entry, and instead of being lost or read past the end of the list
    // it goes to the package.
    RawDb(File()).Put("EquipHolderLst", "list<int>", "[0]");
    Restart();
    auto& loaded = Model<IInventoryData>();
    t.HandTo(loaded);
    loaded.InitData();
    EXPECT_EQ(loaded.EquipHasHolder().size(), 1u);
    ASSERT_EQ(loaded.EquipInPkg().size(), 1u);
    EXPECT_EQ(loaded.EquipInPkg()[0]->EquipVal.EquipId, 101200);
}

TEST_F(ModelsTest, CountersReadTheFirstStackOnly) {
    InventoryTables t;
    auto& inventory = Model<IInventoryData>();
    t.HandTo(inventory);
    // Two stacks share the id 2020001, the first with 99 and the second with 40. A counter that
    // added them up would give 139, and the checks below expect 99.
    inventory.SetItemInPkg(ItemList{std::make_shared<ItemData>(t.items[1], 99),
                                    std::make_shared<ItemData>(t.items[1], 40),
                                    std::make_shared<ItemData>(t.items[0], 1234)});
    EXPECT_EQ(inventory.GetItemCount(2020001), 99);
    EXPECT_EQ(inventory.GetTicketNor(), 99);
    EXPECT_EQ(inventory.GetCoinNum(), 1234);
    // No stack of this kind was put in the package, so the count is 0.
    EXPECT_EQ(inventory.GetDiamondNum(), 0);
    // The lookup gives the package's own object, so a change made through it changes the package.
    EXPECT_EQ(inventory.GetItemDataInPkg(2020001), inventory.ItemInPkg()[0]);
    // The number comes from the argument and not from the package, whose stacks of this id hold 99
    // and 40.
    EXPECT_EQ(inventory.GetItemData(2020001, 5)->Number, 5);
    EXPECT_EQ(inventory.GetItemData(2020001)->Item(), &t.items[1]);
    EXPECT_EQ(inventory.GetItemData(777)->Item(), nullptr); // an unknown id: a stack without a row
}

TEST_F(ModelsTest, CardLookupsByNameAndTheSortedPackage) {
    InventoryTables t;
    auto& inventory = Model<IInventoryData>();
    t.HandTo(inventory);
    // Card 1001 appears twice, with levels 50 and 7, and the list is out of order, so that the
    // sort has to decide between two cards of equal quality.
    inventory.SetCardPackage(CardList{t.Card(2, 5), t.Card(0, 50), t.Card(1, 5), t.Card(0, 7)});
    // The two lookups differ in how they treat letters: "ailier" and "AILIER" are found only by
    // GetCardDataByName, which ignores case, while GetPkgCardByCharName wants the exact spelling
    // "Ailier". An empty or unknown name finds nothing in both.
    const struct {
        const char* name;
        int byCharName; // card id found by GetPkgCardByCharName, 0 for none
        int byName;     // by GetCardDataByName
    } cases[] = {
        {"Ailier", 1001, 1001}, {"ailier", 0, 1001}, {"AILIER", 0, 1001},
        {"Gerda", 1002, 1002},  {"", 0, 0},          {"Nobody", 0, 0},
    };
    for (const auto& c : cases) {
        const auto byCharName = inventory.GetPkgCardByCharName(c.name);
        const auto byName = inventory.GetCardDataByName(c.name);
        EXPECT_EQ(byCharName ? byCharName->CardId : 0, c.byCharName) << c.name;
        EXPECT_EQ(byName ? byName->CardId : 0, c.byName) << c.name;
    }
    // The sort works in place and changes the order of the package, so positions taken from
    // CardPackage before this call no longer hold.
    CardList& sorted = inventory.GetSortedCardInPkg();
    EXPECT_EQ(&sorted, &inventory.CardPackage()); // the package itself
    std::vector<std::pair<int, int>> order;
    for (const auto& card : sorted) {
        order.emplace_back(card->Quality, card->Level);
    }
    // Higher quality comes first, and within the same quality the higher level: quality 2 gives
    // level 50 before level 7, although the card of quality 3 has only level 5.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 5}, {2, 50}, {2, 7}, {1, 5}}));
    // Both numbers have to match a row: (2, 1) is the first row, and (2, 2) matches none and gives
    // null.
    EXPECT_EQ(inventory.GetCardBaseAttr(2, 1), &t.base[0]);
    EXPECT_EQ(inventory.GetCardBaseAttr(2, 2), nullptr);
}

// A base-attribute row is found by quality and level, the first of equal ones in file order, and
// only among the rows last handed over.
TEST_F(ModelsTest, BaseAttributeRowsByQualityAndLevel) {
    auto& inventory = Model<IInventoryData>();
    const Rows<cfg::cardBaseAttr::TbCardBaseAttr> rows{
        {BaseAttrRow(1, 2, 1, 40, 20, 400), BaseAttrRow(2, 1, 2, 30, 10, 300),
         BaseAttrRow(3, 2, 1, 99, 99, 999), BaseAttrRow(4, -1, 500, 1, 1, 1),
         BaseAttrRow(5, 1, 2, 31, 11, 301)}};
    inventory.SetCardBaseAttrCfg(rows.list());
    const struct {
        int quality;
        int level;
        int id; // 0: none
    } cases[] = {{2, 1, 1}, {1, 2, 2}, {-1, 500, 4}, {1, 1, 0}, {2, 2, 0}, {500, -1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        const auto* row = inventory.GetCardBaseAttr(c.quality, c.level);
        EXPECT_EQ(row != nullptr ? row->Id() : 0, c.id) << c.quality << ", " << c.level;
    }
    const Rows<cfg::cardBaseAttr::TbCardBaseAttr> later{{BaseAttrRow(7, 1, 1, 5, 5, 50)}};
    inventory.SetCardBaseAttrCfg(later.list());
    EXPECT_EQ(inventory.GetCardBaseAttr(2, 1), nullptr);
    ASSERT_NE(inventory.GetCardBaseAttr(1, 1), nullptr);
    EXPECT_EQ(inventory.GetCardBaseAttr(1, 1)->Id(), 7);
}

// ---- stage ----

namespace {

// Ten stages 1001..1010 in two chapters, listed out of order; the last of each chapter is a boss.
Rows<cfg::mainstage::TbMainStage> TenStages() {
    std::vector<std::string> rows;
    for (int i = 10; i >= 1; --i) {
        const int chapter = i <= 5 ? 1 : 2;
        const int stage = i <= 5 ? i : i - 5;
        // The stage number starts again in the second chapter: i = 7 becomes stage 2 of chapter 2.
        // The three wave ids follow from i as well, so stage 1005 gets 10051, 10052 and 10053. The
        // idle road test counts on these numbers.
        rows.push_back(StageRow(1000 + i, chapter, stage, stage == 5 ? 2 : 1, 10000 + i * 10 + 1,
                                10000 + i * 10 + 2, 10000 + i * 10 + 3, 2000 + i));
    }
    return Rows<cfg::mainstage::TbMainStage>(rows);
}

} // namespace

TEST_F(ModelsTest, StagesAreOrderedByChapterThenStage) {
    const Rows<cfg::mainstage::TbMainStage> stages({StageRow(3, 2, 1), StageRow(2, 1, 2), StageRow(1, 1, 1)});
    auto& stage = Model<IStageData>();
    stage.SetStageCfg(stages.list());
    // Needs the stage table first: on an empty file it takes the first stage in sorted order as
    // the current one and stores it.
    stage.InitData();
    std::vector<int> ids;
    for (const auto& row : stage.StageCfg()) {
        ids.push_back(row.Id());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stage.CurStageId().Value(), 1); // the first stage, written on the first run
    EXPECT_EQ(RawDb(File(), true).Get("StageId")->second, "1");
    EXPECT_EQ(stage.GetStageLst(1).size(), 2u);
    EXPECT_EQ(stage.GetStageLst(2).size(), 1u);
    // An unknown chapter gives an empty list, not an error.
    EXPECT_TRUE(stage.GetStageLst(3).empty());
}

TEST_F(ModelsTest, TheStoredStageIsClampedToTheFirstAndLastStage) {
    const auto stages = TenStages();
    Storage().Save("StageId", 0); // the file exists
    // 2000 lies above the last id and becomes 1010, stage 5 of chapter 2. 5 lies below the first
    // id and becomes 1001. Ids within the range stay as they are.
    const struct {
        int stored;
        int id;
        int chapter;
        int stageNum;
        int maxNum;
    } cases[] = {
        {1007, 1007, 2, 2, 5},
        {2000, 1010, 2, 5, 5},
        {5, 1001, 1, 1, 5},
        {1001, 1001, 1, 1, 5},
    };
    for (const auto& c : cases) {
        {
            Restart();
            RawDb raw(File());
            raw.Put("StageId", "int", std::to_string(c.stored));
        }
        auto& stage = Model<IStageData>();
        stage.SetStageCfg(stages.list());
        stage.InitData();
        EXPECT_EQ(stage.CurStageId().Value(), c.id) << c.stored;
        EXPECT_EQ(stage.CurChapter(), c.chapter) << c.stored;
        EXPECT_EQ(stage.CurStageNum(), c.stageNum) << c.stored;
        EXPECT_EQ(stage.CurMaxStageNUm(), c.maxNum) << c.stored;
        // Drops the model of this case, so the part after the loop also starts with a newly loaded
        // one.
        Restart();
    }
    // Leaving the win screen of the last stage asks for the id after it: clamped back.
    auto& stage = Model<IStageData>();
    stage.SetStageCfg(stages.list());
    stage.InitData();
    stage.CurStageId().SetValue(1010);
    stage.CurStageId().SetValue(stage.CurStageId().Value() + 1);
    EXPECT_EQ(stage.CurStageId().Value(), 1010);
    stage.SaveData();
    EXPECT_EQ(RawDb(File(), true).Get("StageId")->second, "1010");
}

TEST_F(ModelsTest, AStageIdInAGapFallsBackToTheFirstStage) {
    // 1003 lies between the first id 1001 and the last id 1005, so clamping to the ends lets it
    // through although no row has it.
    const Rows<cfg::mainstage::TbMainStage> stages(
        {StageRow(1001, 1, 1), StageRow(1002, 1, 2), StageRow(1005, 2, 1)});
    auto& stage = Model<IStageData>();
    stage.SetStageCfg(stages.list());
    stage.InitData();
    // Turned on for the messages checked below. TearDown turns it off again, so the setting does
    // not carry over into the next test.
    Zarn::Uti::MyLog::SetEnabled(true);
    Engine::LogCapture log;
    stage.CurStageId().SetValue(1003);
    // The id itself keeps the value 1003. Only what is looked up from it, the chapter, the stage
    // number and the row, comes from the first stage.
    EXPECT_EQ(stage.CurStageId().Value(), 1003);
    EXPECT_EQ(stage.CurChapter(), 1);
    EXPECT_EQ(stage.CurStageNum(), 1);
    EXPECT_TRUE(log.Contains("Abnormal StageId:1003"));
    EXPECT_EQ(stage.GetCurStageInfo()->Id(), 1001);
    EXPECT_TRUE(log.Contains("Abnormal CurStageId:1003"));
}

TEST_F(ModelsTest, CatchNumReportsEachGrowthOnce) {
    auto& stage = Model<IStageData>();
    std::vector<int> events;
    auto handle = ZarnBase::Interface().RegisterEvent<Zarn::Event::CatchEnergyAniEvt>(
        [&events](const Zarn::Event::CatchEnergyAniEvt& e) { events.push_back(e.EnergyNum); });
    // Each full 100 of energy counts as one and the rest is cut off: 250 gives 2, and 99.9 gives
    // 0.
    const struct {
        float energy;
        int count;
    } steps[] = {{250.f, 2}, {300.f, 3}, {300.f, 3}, {199.f, 1}, {200.f, 2}, {99.9f, 0}};
    for (const auto& s : steps) {
        stage.SetCatchEnergy(s.energy);
        EXPECT_EQ(stage.CatchNum(), s.count) << s.energy;
    }
    // An event is sent only when the count rises. 250 and 300 send 2 and 3, the repeated 300 sends
    // nothing, and the drop to 1 is silent. The rise from 1 to 2 sends 2 again, and the final drop
    // to 0 is silent too.
    EXPECT_EQ(events, (std::vector<int>{2, 3, 2}));
    // The way back from count to energy: 4 times 100 gives 400.
    stage.SetCatchNum(4);
    EXPECT_EQ(stage.CatchEnergy(), 400.f);
}

TEST_F(ModelsTest, TheIdleRoadStageAndTheWaves) {
    const auto stages = TenStages();
    // The ids match the waves that TenStages gives its stages: 10051 to 10053 belong to stage
    // 1005, 10031 and 10032 to 1003, and 10082 to 1008. The second number is a monster id that
    // tells the rows apart.
    const Rows<cfg::monsterwave::TbMonsterWave> waves({WaveRow(10051, 1), WaveRow(10052, 2),
                                                       WaveRow(10053, 3), WaveRow(10031, 4),
                                                       WaveRow(10032, 5), WaveRow(10082)});
    const Rows<cfg::mainstage::TbMainStage> one({StageRow(1, 1, 1)});
    auto& stage = Model<IStageData>();
    // GetLayId and GetMonsterWave are called on the implementing class. The cast to a reference
    // throws std::bad_cast if the registered model is of another type.
    auto& impl = dynamic_cast<StageData&>(stage);
    stage.SetMonsterWaveCfg(waves.list());
    stage.SetStageCfg(stages.list());
    stage.InitData();
    // The boss stages 1005 and 1010 step back two ids, the other stages one. 1001 gives 1000, an
    // id without a row, so the result is not checked against the table.
    const struct {
        int current;
        int layId;
    } cases[] = {{1005, 1003}, {1010, 1008}, {1004, 1003}, {1001, 1000}};
    for (const auto& c : cases) {
        stage.CurStageId().SetValue(c.current);
        EXPECT_EQ(impl.GetLayId(), c.layId) << c.current;
    }
    stage.CurStageId().SetValue(1005);
    ASSERT_NE(stage.GetCurMonsterWave2(), nullptr);
    // The second wave of stage 1005 is 10052, whose monster is 2.
    EXPECT_EQ(stage.GetCurMonsterWave2()->Monsterid1(), 2);
    ASSERT_NE(stage.GetLayMonsterWave1(), nullptr); // the waves of stage 1003
    EXPECT_EQ(stage.GetLayMonsterWave1()->Monsterid1(), 4);
    Engine::LogCapture log;
    EXPECT_EQ(impl.GetMonsterWave(424242), nullptr);
    EXPECT_TRUE(log.Contains("异常： waveid:424242"));

    Restart();
    auto& single = Model<IStageData>();
    single.SetStageCfg(one.list());
    single.InitData();
    // One step back from 1 would give 0, so the id stays 1.
    EXPECT_EQ(dynamic_cast<StageData&>(single).GetLayId(), 1); // stage id below 2
}

// ---- rewards and hero attributes ----

TEST_F(ModelsTest, RewardLookupsFindTheirRowAndRandomBagsByBoxid) {
    // Box 8 is listed before box 7, and their items differ, so item 1 shows that the row was found
    // by its id and not by its place.
    const Rows<cfg::reward::TbRewardBox> boxes({BoxRow(8, {2}, {2}, {2}), BoxRow(7, {1}, {1}, {1})});
    const Rows<cfg::reward::TbRewardRandBox> bags(
        {R"({"boxid":5000003,"typenum":[1],"itemid":[2010001],"itemnum":[3],"rate":[10000]})"});
    auto& rewards = Model<IRewardData>();
    rewards.SetRewardBoxCfg(boxes.list());
    rewards.SetRewardRandBoxCfg(bags.list());
    ASSERT_NE(rewards.GetRewardBoxById(7), nullptr);
    EXPECT_EQ(rewards.GetRewardBoxById(7)->Itemid()[0], 1);
    EXPECT_NE(rewards.GetRewardRandBox(5000003), nullptr);
    Zarn::Uti::MyLog::SetEnabled(true);
    Engine::LogCapture log;
    // Three lookups that find nothing: the bag table has no id 1, and no tables were set for the
    // other two. Each gives null and logs its own message.
    EXPECT_EQ(rewards.GetRewardRandBox(1), nullptr);
    EXPECT_EQ(rewards.GetRewardById(1001), nullptr);
    EXPECT_EQ(rewards.GetLayReward(11001), nullptr);
    EXPECT_TRUE(log.Contains("Not exist RewardRandBox id: 1"));
    EXPECT_TRUE(log.Contains("Not exist reward id: 1001"));
    EXPECT_TRUE(log.Contains("Not exist LayReward id: 11001"));
}

TEST_F(ModelsTest, AttributeValuesAndTheSampleDictionary) {
    // The second number tells how a value is read: rows with 1 give the number as it is, while row
    // 120 with 2 divides it by 10000, so 1000 becomes 0.1. The ids are out of order, and the
    // dictionary made from them has a zero for each.
    const Rows<cfg::attribute::TbAttribute> attrs(
        {AttributeRow(101, 1), AttributeRow(120, 2), AttributeRow(102, 1)});
    auto& character = Model<ICharacterData>();
    character.SetAttributeCfg(attrs.list());
    // Setting the table alone does not fill the sample.
    EXPECT_FALSE(character.CharAttrSampleDict().has_value());
    std::map<int, int> dict = character.GetAttrDict();
    EXPECT_EQ(dict, (std::map<int, int>{{101, 0}, {102, 0}, {120, 0}}));
    dict[101] = 100;
    EXPECT_EQ(character.GetAttrDict().at(101), 0); // every call gives a new copy
    dict[120] = 1000;
    EXPECT_FLOAT_EQ(character.GetAttrVal(dict, 101), 100.f);
    EXPECT_FLOAT_EQ(character.GetAttrVal(dict, 120), 0.1f); // ten-thousandths
    EXPECT_EQ(character.GetCharAttrName(120), "attr120");
    EXPECT_EQ(character.GetCharAttrName(7), "");
    EXPECT_EQ(character.GetAttrVal(dict, 7), 0.f); // no such attribute: a warning, 0
    Zarn::Uti::MyLog::SetEnabled(true);
    Engine::LogCapture log;
    EXPECT_EQ(character.GetCharBaseAttr(9, 9), nullptr);
    EXPECT_TRUE(log.Contains("Error quality:9, level:9"));
}
