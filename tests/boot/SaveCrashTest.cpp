// Crash safety of the save store: a child process runs the game's registry and saves the
// inventory, account and stage models in a loop (through the quit path, one transaction for the
// three, and through the three SaveData calls one after the other), and is killed with SIGKILL at
// random moments. After every kill the store opens, passes its integrity check, and each model's
// keys hold one complete save, the last one committed before the kill or a later one.
//
// ZARN_SAVE_CRASH_KILLS sets the number of kills (200 by default).
#include "BootTestSupport.h"

#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IAccountData.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "data/SaveStore.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace StateTest;
using namespace Zarn::Data;

namespace {

constexpr int kStages = 500;   // stage ids 1..500 carry n modulo their count
constexpr int32_t kReady = -1; // the child has loaded and starts saving

struct Rows3 {
    Rows<cfg::item::TbItem> items{{ItemRow(1000001, 1, 0), ItemRow(2020001, 2, 99)}};
    Rows<cfg::card::TbCard> cards{
        {CardRow(1001, "ailier", 2), CardRow(1002, "gerda", 3), CardRow(1003, "kai", 1)}};
    Rows<cfg::equip::TbEquip> equips{{EquipRow(101100)}};
    Rows<cfg::mainstage::TbMainStage> stages{[] {
        std::vector<std::string> rows;
        for (int id = 1; id <= kStages; ++id) {
            rows.push_back(StageRow(id, 1 + (id - 1) / 10, 1 + (id - 1) % 10));
        }
        return rows;
    }()};
};

// What save number n stores in each model. Every key of a model depends on n, so that keys of two
// different saves never fit together.
void Fill(const Rows3& t, int n, IInventoryData& inventory, IAccountData& account, IStageData& stage) {
    inventory.SetItemInPkg(ItemList{std::make_shared<ItemData>(t.items[0], n),
                                    std::make_shared<ItemData>(t.items[1], 1 + n % 99)});
    CardList package;
    for (size_t i = 0; i < 3; ++i) {
        auto card =
            std::make_shared<CardData>(t.cards[i], std::map<int, int>{{101, n}, {102, static_cast<int>(i)}},
                                       t.cards[i].Quality(), 1 + n % 100, n % 7);
        package.push_back(std::move(card));
    }
    inventory.SetCardPackage(package);
    inventory.SetCardGroup(
        CardList{package[static_cast<size_t>(n % 3)], package[static_cast<size_t>((n + 1) % 3)]});
    inventory.SetEquipInPkg(EquipList{std::make_shared<EquipData>(t.equips[0], 0, n, 1 + n % 5)});
    auto worn = std::make_shared<EquipData>(t.equips[0], n % 50, 0, 1);
    worn->Holder = package[static_cast<size_t>((n + 2) % 3)];
    inventory.SetEquipHasHolder(EquipList{worn});
    account.SetExp(n);
    account.SetAccountLevel(1 + n % 97);
    stage.CurStageId().SetValue(1 + n % kStages);
}

template <class T> std::optional<T> Decode(RawDb& raw, std::string_view key) {
    auto stored = raw.Get(std::string(key));
    if (!stored || stored->first != SaveCodec<T>::kType) {
        return std::nullopt;
    }
    T value{};
    std::string why;
    return SaveCodec<T>::Read(stored->second, value, why) ? std::optional<T>(std::move(value)) : std::nullopt;
}

// The save number the inventory's six keys hold together; nothing when they do not fit one save
// (-1 for the empty lists of a first run).
std::optional<int> InventorySave(RawDb& raw) {
    auto items = Decode<ItemList>(raw, Consts::KItem);
    auto cards = Decode<CardList>(raw, Consts::KCardPackage);
    auto group = Decode<std::vector<int>>(raw, Consts::KCardGroupIdxLst);
    auto equip = Decode<EquipList>(raw, Consts::KEquip);
    auto worn = Decode<EquipList>(raw, Consts::KEquipHasHolder);
    auto holders = Decode<std::vector<int>>(raw, Consts::KEquipHolderLst);
    if (!items || !cards || !group || !equip || !worn || !holders) {
        return std::nullopt;
    }
    if (items->empty() && cards->empty() && group->empty() && equip->empty() && worn->empty() &&
        holders->empty()) {
        return -1;
    }
    if (items->size() != 2 || cards->size() != 3 || equip->size() != 1 || worn->size() != 1) {
        return std::nullopt;
    }
    const int n = (*items)[0]->Number;
    bool fits = (*items)[1]->Number == 1 + n % 99 && *group == std::vector<int>{n % 3, (n + 1) % 3} &&
                (*equip)[0]->EquipVal.Exp == n && (*equip)[0]->Number == 1 + n % 5 &&
                (*worn)[0]->EquipVal.Level == n % 50 && *holders == std::vector<int>{(n + 2) % 3};
    for (const auto& card : *cards) {
        fits = fits && card->CharAttr.at(101) == n && card->Level == 1 + n % 100 && card->Star == n % 7;
    }
    return fits ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> AccountSave(RawDb& raw) {
    auto exp = Decode<int>(raw, Consts::KExp);
    auto level = Decode<int>(raw, Consts::KLevel);
    if (!exp || !level) {
        return std::nullopt;
    }
    if (*exp == 0 && *level == 1) {
        return 0; // a first run's defaults equal save 0
    }
    return *level == 1 + *exp % 97 ? exp : std::nullopt;
}

// The child: the game's registry on the profile, loading and then saving until it is killed.
[[noreturn]] void SaveForever(const fs::path& profile, int reportFd, uint64_t seed) {
    Engine::Log::SetQuiet(true);
    Zarn::SetSaveFile(profile);
    Zarn::InstallGameRegistry();
    Engine::World world(std::make_unique<Engine::FixedStepClock>(0.016f));
    Engine::GameObject* root = world.CreateObject("GameRoot");
    root->AddComponent<Zarn::Game::GameRoot>(); // builds the registry: the account loads
    auto& reg = Zarn::ZarnBase::Interface();
    auto& inventory = reg.GetModel<IInventoryData>();
    auto& account = reg.GetModel<IAccountData>();
    auto& stage = reg.GetModel<IStageData>();
    const Rows3 t;
    inventory.SetItemCfg(t.items.list());
    inventory.SetCardCfg(t.cards.list());
    inventory.InitData();
    stage.SetStageCfg(t.stages.list());
    stage.InitData();
    int n = std::max(account.Exp(), 0); // go on from the loaded save
    if (write(reportFd, &kReady, sizeof kReady) != sizeof kReady) {
        _exit(3);
    }
    std::mt19937_64 rng(seed);
    for (;;) {
        ++n;
        Fill(t, n, inventory, account, stage);
        if (rng() % 2 == 0) {
            world.SendApplicationQuit(); // the quit path: the three saves as one transaction
        } else {
            inventory.SaveData();
            account.SaveData();
            stage.SaveData();
        }
        const int32_t done = n;
        if (write(reportFd, &done, sizeof done) != sizeof done) {
            _exit(3);
        }
    }
}

int KillCount() {
    if (const char* knob = std::getenv("ZARN_SAVE_CRASH_KILLS")) {
        const int n = std::atoi(knob);
        if (n > 0) {
            return n;
        }
    }
    return 200;
}

} // namespace

class SaveCrashTest : public BootTest::BootFixture {};

TEST_F(SaveCrashTest, EveryKillLeavesWholeSavesOfEachModel) {
    const fs::path profile = saveHome->path() / "crash" / "profile.sqlite";
    const int kills = KillCount();
    std::mt19937_64 rng(0x5A4E);
    // The round each model held at the last look (0: a first run's values, which equal round 0).
    int inventoryRound = 0;
    int accountRound = 0;
    int stageRound = 0;
    int reported = 0;    // the last round any child reported done
    int midStart = 0;    // kills before the child reported it was ready
    int whileSaving = 0; // kills after the child had reported at least one round
    int unreported = 0;  // kills after which a save newer than the child's last report had landed
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(profile, fds[1], rng());
        }
        close(fds[1]);
        // A quarter of the kills land while the child opens and loads; the others while it saves.
        const bool early = rng() % 4 == 0;
        int32_t message = 0;
        if (!early) {
            const ssize_t got = read(fds[0], &message, sizeof message);
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof message)) << "the child died before it was ready";
            ASSERT_EQ(message, kReady);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (early ? 20000 : 40000)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status;
        // The child goes on from the account's round; it reports each round once all three
        // models have saved it.
        const int first = accountRound + 1;
        bool ready = !early;
        int last = 0; // the child's last reported round
        while (read(fds[0], &message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
            if (message == kReady) {
                ready = true;
                continue;
            }
            ASSERT_EQ(message, last == 0 ? first : last + 1);
            last = message;
        }
        close(fds[0]);
        midStart += ready ? 0 : 1;
        whileSaving += last > 0 ? 1 : 0;
        reported = std::max(reported, last);
        if (!fs::exists(profile)) {
            ASSERT_EQ(reported, 0) << "the profile went missing";
            continue; // killed before the file was made
        }

        RawDb raw(profile);
        ASSERT_EQ(raw.Query("PRAGMA integrity_check"), "ok") << "kill " << round;
        const auto inventory = InventorySave(raw);
        const auto account = AccountSave(raw);
        const auto stageId = Decode<int>(raw, Consts::KStageId);
        ASSERT_TRUE(inventory.has_value()) << "kill " << round << ": the inventory keys mix two saves";
        ASSERT_TRUE(account.has_value()) << "kill " << round << ": the account keys mix two saves";
        ASSERT_TRUE(stageId.has_value()) << "kill " << round;
        // Each model holds the round it held before, or one of this child's rounds up to the one
        // after the last reported (which may have been saved but not yet reported), and at least
        // the reported round. Within the child's rounds the models save in order.
        const int upper = last > 0 ? last + 1 : first;
        auto fits = [&](int now, int before) {
            return now >= std::max(before, last) && (now == before || (now >= first && now <= upper));
        };
        const int inv = std::max(*inventory, 0);
        std::optional<int> stage;
        if (*stageId == 1 + stageRound % kStages) {
            stage = stageRound;
        }
        for (int m = first; m <= upper; ++m) {
            if (*stageId == 1 + m % kStages) {
                stage = m;
            }
        }
        ASSERT_TRUE(stage.has_value()) << "kill " << round << ": stage " << *stageId << " is no round of "
                                       << first << " to " << upper << " nor " << stageRound;
        EXPECT_TRUE(fits(inv, inventoryRound)) << "kill " << round << ": inventory " << inv;
        EXPECT_TRUE(fits(*account, accountRound)) << "kill " << round << ": account " << *account;
        EXPECT_TRUE(fits(*stage, stageRound)) << "kill " << round << ": stage " << *stage;
        EXPECT_GE(inv, *account) << "kill " << round;
        if (*stage >= first) {
            EXPECT_GE(*account, *stage) << "kill " << round;
        }
        unreported += *account > last && *account >= first ? 1 : 0;
        inventoryRound = inv;
        accountRound = *account;
        stageRound = *stage;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ saves   ] %d kills in %.1f s: %d rounds saved; %d kills while starting, %d while saving, "
                "%d with a save landed after the child's last report\n",
                kills, seconds, reported, midStart, whileSaving, unreported);
    RecordProperty("kills", kills);
    RecordProperty("rounds", reported);
    EXPECT_GT(whileSaving, 0); // the kills landed among the saves, not only at start
    // The game's own store opens the survivor without finding damage.
    SaveStore store(profile);
    EXPECT_EQ(store.GetState(), SaveStore::State::Writable);
    EXPECT_TRUE(store.MovedAsideTo().empty());
    for (const auto& entry : fs::directory_iterator(profile.parent_path())) {
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}
