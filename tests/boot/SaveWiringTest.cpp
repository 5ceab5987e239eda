// How the game meets its save file: the start-up loads the saved inventory and stage before
// StartGameEvt, the scene root saves when the application quits or loses the focus, a second
// running copy and a damaged file are told at start, and zarn saves on SIGINT and SIGTERM.
#include "BootTestSupport.h"

#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/Events.h"
#include "api/IAccountData.h"
#include "api/IInventoryData.h"
#include "api/IStageData.h"
#include "api/ItemData.h"
#include "data/SaveStore.h"

#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Runs whole game sessions inside the test process and checks what the profile keeps. StartGame
// builds a scene and steps it until StartGameEvt fires; a test then changes models through
// ZarnBase, sends a quit or a pause to the scene's world, and looks either at a second session or
// at the database through RawDb. Between two sessions EndGame must clear the static state, or the
// second would see the first one's memory. With ZARN_EXE defined, ZarnProcess also runs the real
// program and judges it by its standard error and exit status.
extern char** environ;

using namespace Zarn::Data;
using Engine::LogCapture;
using StateTest::RawDb;
using Zarn::ZarnBase;
namespace fs = std::filesystem;

namespace {

class SaveWiringTest : public BootTest::BootFixture {
protected:
    // Runs the start-up on the shipped package until StartGameEvt; what the handler saw.
    struct Seen {
        bool started = false;
        size_t cards = 0;
        // True only if the package holds a card and its first card returns a row, so an empty
        // package leaves it false.
        bool rowsBound = false;
        int stageId = 0;
        int coins = 0;
    };
    Seen StartGame() {
        auto& s = MakeScene(ZARN_ASSET_DIR);
        Seen seen;
        ZarnBase::Interface().RegisterEvent<Zarn::Event::StartGameEvt>([&seen](const auto&) {
            auto& reg = ZarnBase::Interface();
            auto& inventory = reg.GetModel<IInventoryData>();
            seen.started = true;
            seen.cards = inventory.CardPackage().size();
            seen.rowsBound =
                !inventory.CardPackage().empty() && inventory.CardPackage()[0]->GetCard() != nullptr;
            seen.stageId = reg.GetModel<IStageData>().CurStageId().Value();
            seen.coins = inventory.GetCoinNum();
        });
        for (int i = 0; i < 200 && !seen.started; ++i) {
            s.world.Step();
        }
        return seen;
    }
    void EndGame() {
        scene.reset();
        Zarn::ResetGameStatics();
    }
};

} // namespace

TEST_F(SaveWiringTest, TheStartUpLoadsTheSavedInventoryAndStageBeforeStartGameEvt) {
    Seen first = StartGame();
    ASSERT_TRUE(first.started);
    EXPECT_EQ(first.cards, 0u); // a first run
    EXPECT_EQ(first.stageId, 1001);
    auto& reg = ZarnBase::Interface();
    auto& inventory = reg.GetModel<IInventoryData>();
    auto card = std::make_shared<CardData>(*inventory.GetCardById(1002), std::map<int, int>{}, 1, 20, 0);
    inventory.SetCardPackage(CardList{card});
    // 777 of item 1000001 is the amount that GetCoinNum must report as coins in the second
    // session.
    inventory.SetItemInPkg(ItemList{inventory.GetItemData(1000001, 777)});
    reg.GetModel<IStageData>().CurStageId().SetValue(1007);
    reg.GetModel<IAccountData>().SetExp(12);
    // The quit has to come before EndGame, which drops the models that hold the values to save.
    scene->world.SendApplicationQuit();
    EndGame();

    Seen second = StartGame();
    ASSERT_TRUE(second.started);
    EXPECT_EQ(second.cards, 1u);
    EXPECT_TRUE(second.rowsBound);
    EXPECT_EQ(second.coins, 777);
    EXPECT_EQ(second.stageId, 1007);
    EXPECT_EQ(ZarnBase::Interface().GetModel<IAccountData>().Exp(), 12);
}

TEST_F(SaveWiringTest, LosingTheFocusSavesTheThreeModelsAndComingBackDoesNot) {
    ASSERT_TRUE(StartGame().started);
    auto& reg = ZarnBase::Interface();
    const fs::path file = saveHome->ProfileFile();
    // Each row gives the pause flag, the new Exp and what the file must hold afterwards. Row one
    // sets 5 without a pause, so the stored 0 and 1001 stay; row two pauses and stores 6 and 1002;
    // row three sets 7 on coming back, and the file still says 6.
    const struct {
        bool paused;
        int exp;
        const char* storedExp;
        const char* storedStage;
    } steps[] = {{false, 5, "0", "1001"}, {true, 6, "6", "1002"}, {false, 7, "6", "1002"}};
    for (const auto& s : steps) {
        reg.GetModel<IAccountData>().SetExp(s.exp);
        reg.GetModel<IStageData>().CurStageId().SetValue(1002);
        scene->world.SendApplicationPause(s.paused);
        RawDb raw(file, true);
        EXPECT_EQ(raw.Get("Exp")->second, s.storedExp) << "paused " << s.paused;
        EXPECT_EQ(raw.Get("StageId")->second, s.storedStage) << "paused " << s.paused;
    }
}

TEST_F(SaveWiringTest, ASecondRunningCopyIsToldAtStartAndItsSavesAreRefused) {
    // Made before the game starts and alive until the test ends, so the game is the copy that
    // finds the profile taken.
    SaveStore firstCopy(saveHome->ProfileFile());
    ASSERT_EQ(firstCopy.GetState(), SaveStore::State::Writable);
    LogCapture log;
    ASSERT_TRUE(StartGame().started);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Another running copy of the game is using the profile"),
              1);
    // Counted just before the quit, so the check measures only the one line this quit adds.
    const int before = log.Count(Engine::LogLevel::Error, "Saving the game failed");
    scene->world.SendApplicationQuit();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Saving the game failed"), before + 1);
    EXPECT_TRUE(log.Contains("another running copy of the game is using this profile"));
}

TEST_F(SaveWiringTest, ADamagedProfileIsMovedAsideAtStartAndTheGameStartsFresh) {
    const fs::path file = saveHome->ProfileFile();
    fs::create_directories(file.parent_path());
    // An SQLite file begins with a fixed text header, so 5000 bytes of 0x7f cannot be read as a
    // database.
    StateTest::WriteBytes(file, std::string(5000, '\x7f'));
    LogCapture log;
    const Seen seen = StartGame();
    ASSERT_TRUE(seen.started);
    EXPECT_EQ(seen.cards, 0u);
    EXPECT_TRUE(log.Contains("could not be read"));
    // Exactly one file may be set aside, and its bytes must equal the damaged ones: the old
    // content is kept, not repaired or cut.
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with("profile.sqlite.corrupt-")) {
            ++moved;
            EXPECT_EQ(StateTest::ReadBytes(entry.path()), std::string(5000, '\x7f'));
        }
    }
    EXPECT_EQ(moved, 1);
}

#ifdef ZARN_EXE
namespace {

// zarn started with args, its standard error read through a pipe.
struct ZarnProcess {
    pid_t pid = 0;
    // Read end of the pipe. Wait closes it, so WaitFor must not be called after Wait.
    int err = -1;
    std::string errText;

    explicit ZarnProcess(std::vector<std::string> args) {
        args.insert(args.begin(), ZARN_EXE);
        // The pointers refer to the strings in args, so they are gathered after the insert, which
        // may move those strings. The closing null ends the list for posix_spawn.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int rc = posix_spawn(&pid, ZARN_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end: while it stays open, read never reports the end
        // and Wait would hang.
        close(fds[1]);
        err = fds[0];
        if (rc != 0) {
            throw std::runtime_error("posix_spawn");
        }
    }
    // Reads standard error until text appears; false at its end.
    bool WaitFor(std::string_view text) {
        char buffer[4096];
        // The search covers all text read so far, so a phrase split over two reads is found and
        // one that came earlier returns without reading.
        while (errText.find(text) == std::string::npos) {
            const ssize_t n = read(err, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            errText.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // The exit status, once standard error has ended.
    int Wait() {
        // A text zarn does not print makes WaitFor read to the end. This also empties the pipe, so
        // the child cannot block on a full one while waitpid waits for it.
        WaitFor("\x01never\x01");
        close(err);
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

} // namespace

// zarn quits through its quit path on SIGINT and SIGTERM: the three saves write the state held in
// memory. A damaged "Level" is replaced at the quit save by the level the game used (1).
TEST_F(SaveWiringTest, ZarnSavesWhenInterruptedOrTerminated) {
    for (int signal : {SIGINT, SIGTERM}) {
        // Each signal gets its own folder, so the second round does not start from the profile the
        // first one repaired.
        const fs::path file = saveHome->path() / ("signal" + std::to_string(signal)) / "profile.sqlite";
        {
            // The inner block closes this storage before zarn starts; still open, it would make
            // zarn the second copy on the profile.
            DataStorage storage(std::make_unique<SaveStore>(file)); // a level the game cannot read
            ASSERT_TRUE(storage.Save("Level", std::string("high")));
        }
        ZarnProcess zarn({"--headless", "--fixed-dt", "0.016", "--save", file.string()});
        // The scene is made (and the profile opened) before zarn names its package and drawing.
        ASSERT_TRUE(zarn.WaitFor("zarn: content package")) << zarn.errText;
        ASSERT_EQ(kill(zarn.pid, signal), 0);
        const int status = zarn.Wait();
        // A process killed by the signal's default action fails WIFEXITED, so this tells a normal
        // quit from a plain kill.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "signal " << signal << ": " << zarn.errText;
        RawDb raw(file, true);
        EXPECT_EQ(raw.Get("Level"), (std::pair<std::string, std::string>{"int", "1"})) << "signal " << signal;
        EXPECT_EQ(raw.Query("SELECT value FROM kept_aside WHERE key = 'Level'"), "\"high\"");
    }
}

TEST_F(SaveWiringTest, ZarnRefusesAFolderAsItsSaveFile) {
    ZarnProcess zarn({"--frames", "1", "--save", saveHome->path().string()});
    const int status = zarn.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << zarn.errText;
    EXPECT_NE(zarn.errText.find("--save: expected a file, not a folder"), std::string::npos) << zarn.errText;
}

// The first-run grant is in the file with its mark the moment the mark is: zarn killed in the main
// city right after it (no quit path runs) leaves the heroes and items to the next start.
TEST_F(SaveWiringTest, ZarnKilledInTheMainCityAfterTheFirstRunKeepsTheGrant) {
    const fs::path dir = saveHome->path() / "killed";
    fs::create_directories(dir);
    const fs::path file = dir / "profile.sqlite";
    const fs::path script = dir / "first_run.zscript";
    StateTest::WriteBytes(script, "wait 1.5\n"
                                  "tap UIRoot/Canvas/Common/StartPanel/btnStart\n"
                                  "frames 2\n"
                                  "expect UIRoot/Canvas/Common/MainCityPanel active\n"
                                  "wait 86400\n");
    ZarnProcess zarn(
        {"--headless", "--fixed-dt", "0.016", "--save", file.string(), "--script", script.string()});
    ASSERT_TRUE(zarn.WaitFor("zarn: content package")) << zarn.errText;
    bool marked = false;
    for (int i = 0; i < 3000 && !marked; ++i) { // up to 30 s
        if (fs::exists(file)) {
            marked = RawDb(file, true).Get("FirstRun").has_value();
        }
        if (!marked) {
            usleep(10000);
        }
    }
    ASSERT_EQ(kill(zarn.pid, SIGKILL), 0);
    const int status = zarn.Wait();
    ASSERT_TRUE(marked) << zarn.errText;
    EXPECT_TRUE(WIFSIGNALED(status)) << "killed before the script ended: " << zarn.errText;

    RawDb raw(file, true);
    EXPECT_EQ(raw.Get("FirstRun"), (std::pair<std::string, std::string>{"bool", "true"}));
    const auto cards = raw.Get("CardPackage");
    ASSERT_TRUE(cards.has_value());
    CardList package;
    std::string why;
    ASSERT_TRUE(SaveCodec<CardList>::Read(cards->second, package, why)) << why;
    EXPECT_EQ(package.size(), 5u);
    ItemList items;
    ASSERT_TRUE(SaveCodec<ItemList>::Read(
        raw.Get("Item").value_or(std::pair<std::string, std::string>{}).second, items, why))
        << why;
    int coins = 0;
    for (const auto& stack : items) {
        coins += stack->ItemId == 1000001 ? stack->Number : 0;
    }
    EXPECT_EQ(coins, 100000);
}
#endif
