// Saving and loading a large profile (100 cards, 200 item stacks, 100 equipment stacks) on a real
// SQLite file with synchronous=FULL. Reports p50 and p99 of each operation in microseconds.
//
//   BM_SaveData/separate   the three models' SaveData one after the other (three transactions)
//   BM_SaveData/quit       the quit path: the three inside one batch (one transaction)
//   BM_SaveDataNoFlush     the quit path on a memory file system: the cost without the disk's flush
//   BM_LoadProfile         a new registry opening the file and loading the three models
//
// The files live in the system's temporary folder (a real disk here) and /dev/shm.
#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ItemData.h"
#include "api/ZarnBase.h"
#include "config/Tables.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Zarn::Data;
using Zarn::ZarnBase;

// Built at the first call and kept for the rest of the process. In both kinds of benchmark that
// first call comes from an OpenGame outside the timed samples, so reading the tables is never part
// of a figure.
const cfg::Tables& Shipped() {
    static const cfg::Tables tables(cfg::PackageLoader(ZARN_ASSET_DIR));
    return tables;
}

// The path shared between the benchmarks and Install, which gets only the registry and so cannot
// be handed a path. Set it before calling OpenGame.
fs::path& ProfileFile() {
    static fs::path file;
    return file;
}

// Passed to SetInstaller as a plain function. The registry takes ownership of the models and of
// the storage, which in turn owns the store on the current profile file.
void Install(ZarnBase& reg) {
    reg.RegisterModel<IAccountData>(std::make_unique<AccountData>());
    reg.RegisterModel<ICharacterData>(std::make_unique<CharacterData>());
    reg.RegisterModel<IInventoryData>(std::make_unique<InventoryData>());
    reg.RegisterModel<IStageData>(std::make_unique<StageData>());
    reg.RegisterModel<IRewardData>(std::make_unique<RewardData>());
    reg.RegisterUtility<DataStorage>(
        std::make_unique<DataStorage>(std::make_unique<SaveStore>(ProfileFile())));
}

// A registry on the profile in folder, with the shipped rows handed over and the saved state loaded.
ZarnBase& OpenGame() {
    ZarnBase::ResetForTests();
    // The installer goes in after the reset and before Interface() is asked for the registry that
    // needs it.
    ZarnBase::SetInstaller(&Install);
    auto& reg = ZarnBase::Interface();
    const cfg::Tables& t = Shipped();
    auto& inventory = reg.GetModel<IInventoryData>();
    inventory.SetItemCfg(t.TbItem().DataList());
    inventory.SetCardCfg(t.TbCard().DataList());
    inventory.SetCardBaseAttrCfg(t.TbCardBaseAttr().DataList());
    // Comes after the row setters, so the inventory already has its item and card rows when it
    // loads; the stage below keeps the same order.
    inventory.InitData();
    auto& stage = reg.GetModel<IStageData>();
    stage.SetStageCfg(t.TbMainStage().DataList());
    stage.InitData();
    reg.GetModel<ICharacterData>().SetAttributeCfg(t.TbAttribute().DataList());
    return reg;
}

// 100 cards (5 in the group), 200 item stacks, 100 equipment stacks (30 of them worn).
void FillLargeProfile(ZarnBase& reg) {
    const cfg::Tables& t = Shipped();
    auto& inventory = reg.GetModel<IInventoryData>();
    const auto attrs = reg.GetModel<ICharacterData>().GetAttrDict();
    CardList cards;
    const auto& cardRows = t.TbCard().DataList();
    for (int i = 0; i < 100; ++i) {
        // The row index wraps, so the profile keeps its size however few rows the package has:
        // with 30 rows, card 30 would use row 0 again. The items and equipment below do the same.
        // An empty table would make this a division by zero.
        const auto& row = cardRows[static_cast<size_t>(i) % cardRows.size()];
        cards.push_back(std::make_shared<CardData>(row, attrs, row.Quality(), 1 + i, i % 5));
    }
    inventory.SetCardPackage(cards);
    // The group shares the first five card objects with the package through their pointers; they
    // are not copies.
    inventory.SetCardGroup(CardList(cards.begin(), cards.begin() + 5));
    ItemList items;
    const auto& itemRows = t.TbItem().DataList();
    for (int i = 0; i < 200; ++i) {
        items.push_back(
            std::make_shared<ItemData>(itemRows[static_cast<size_t>(i) % itemRows.size()], 1 + i));
    }
    inventory.SetItemInPkg(items);
    EquipList inPkg;
    EquipList worn;
    const auto& equipRows = t.TbEquip().DataList();
    for (int i = 0; i < 100; ++i) {
        auto piece =
            std::make_shared<EquipData>(equipRows[static_cast<size_t>(i) % equipRows.size()], i % 10, i, 1);
        // Pieces 0 to 29 are worn, each by the card of the same index, and go into their own list.
        // The other 70 stay in the package with stack sizes from 1 to 4: piece 30 gets 3, piece 31
        // gets 4, piece 32 gets 1.
        if (i < 30) {
            piece->Holder = cards[static_cast<size_t>(i)];
            worn.push_back(piece);
        } else {
            piece->Number = 1 + i % 4;
            inPkg.push_back(piece);
        }
    }
    inventory.SetEquipInPkg(inPkg);
    inventory.SetEquipHasHolder(worn);
    reg.GetModel<IAccountData>().SetAccountLevel(40);
    reg.GetModel<IStageData>().CurStageId().SetValue(1015);
}

// Sorts the caller's samples in place and picks by rank without interpolating. With no samples it
// sets no counters.
void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&micros](double q) {
        // The rank is cut down to a whole index: for 400 samples p50 is 0.5 * 399 = 199.5, so
        // index 199, and p99 is 395.01, so index 395. The last index is size - 1, so q = 1 would
        // still be in range.
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Fills a new profile under base, then times one save per iteration, either as three separate
// saves or as one batch. The samples start after the experience has been changed, so they hold the
// saving alone.
void SaveLoop(benchmark::State& state, const fs::path& base, bool quitPath) {
    Engine::Log::SetQuiet(true);
    TestSupport::TempDir folder("zarn-bench-save", base);
    ProfileFile() = folder.path() / "profile.sqlite";
    ZarnBase& reg = OpenGame();
    FillLargeProfile(reg);
    auto& inventory = reg.GetModel<IInventoryData>();
    auto& account = reg.GetModel<IAccountData>();
    auto& stage = reg.GetModel<IStageData>();
    auto& storage = reg.GetUtility<DataStorage>();
    std::vector<double> micros;
    for (auto _ : state) {
        account.SetExp(account.Exp() + 1); // something changes each time
        const auto start = std::chrono::steady_clock::now();
        if (quitPath) {
            // The batch must be open before the first SaveData and committed after the last, so
            // that the three share one transaction. The sample includes the commit.
            auto batch = storage.BeginSave("game");
            inventory.SaveData();
            account.SaveData();
            stage.SaveData();
            batch.Commit();
        } else {
            inventory.SaveData();
            account.SaveData();
            stage.SaveData();
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, micros);
    // Counts the main database file only, and has to be read while the temporary folder still
    // exists.
    state.counters["file_kb"] = static_cast<double>(fs::file_size(ProfileFile())) / 1024.0;
    // Resets the registry while the folder is still in scope, so the store is not left on a file
    // whose folder has gone.
    ZarnBase::ResetForTests();
    Engine::Log::SetQuiet(false);
}

void BM_SaveData(benchmark::State& state) {
    SaveLoop(state, fs::temp_directory_path(), state.range(0) == 1);
    state.SetLabel(state.range(0) == 1 ? "quit" : "separate");
}

void BM_SaveDataNoFlush(benchmark::State& state) {
    if (!fs::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    // Uses the same quit path as BM_SaveData with argument 1, so the gap between the two shows
    // what the disk costs.
    SaveLoop(state, "/dev/shm", true);
}

// Writes the profile through one registry, resets it, then times how long OpenGame takes to bring
// the state back from the file.
void BM_LoadProfile(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    TestSupport::TempDir folder("zarn-bench-save");
    ProfileFile() = folder.path() / "profile.sqlite";
    {
        ZarnBase& reg = OpenGame();
        FillLargeProfile(reg);
        reg.GetModel<IInventoryData>().SaveData();
        reg.GetModel<IAccountData>().SaveData();
        reg.GetModel<IStageData>().SaveData();
        // After this the reference above is no longer valid, hence the block around it.
        ZarnBase::ResetForTests();
    }
    std::vector<double> micros;
    size_t cards = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ZarnBase& reg = OpenGame(); // opens, checks integrity, loads account, inventory and stage
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        cards = reg.GetModel<IInventoryData>().CardPackage().size();
        state.PauseTiming();
        // OpenGame also begins with a reset. Doing it here, with the timer paused, keeps the
        // teardown of the loaded registry out of the next sample.
        ZarnBase::ResetForTests();
        state.ResumeTiming();
    }
    // Guards against timing an empty load: FillLargeProfile made 100 cards, and the last registry
    // opened must hold as many.
    if (cards != 100) {
        state.SkipWithError("the profile did not load back");
    }
    Percentiles(state, micros);
    Engine::Log::SetQuiet(false);
}

} // namespace

// Argument 0 saves separately and 1 takes the quit path. The fixed iteration counts set the sample
// sizes: 400 samples leave four above p99, 2,000 leave twenty, and 200 leave two.
BENCHMARK(BM_SaveData)->Arg(0)->Arg(1)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataNoFlush)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProfile)->Iterations(200)->Unit(benchmark::kMicrosecond);
