// The save store on real SQLite files: typed values read back as written, transactions that land
// whole or not at all, and bad files and refusing disks handled without losing anything.
#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"
#include "data/SaveStore.h"
#include "engine/Clock.h"
#include "engine/Log.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace StateTest;
using Zarn::Data::DataStorage;
using Zarn::Data::SaveStore;

namespace {

// Opens storages directly instead of through a registry, so that a test can hold two on the same
// file at once and decide when each of them closes.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetQuiet(true); }
    void TearDown() override {
        // A test may have set the clock to an object on its own stack. That object is gone by now,
        // so the clock must stop pointing at it.
        Engine::Clock::SetSource(nullptr);
        Engine::Log::SetQuiet(false);
    }

    fs::path File() const { return dir.path() / "profile.sqlite"; }
    // A storage on File() and a handle on its store.
    std::unique_ptr<DataStorage> Open(const fs::path& file, SaveStore** store = nullptr) {
        auto owned = std::make_unique<SaveStore>(file);
        // The plain pointer is taken before the ownership moves into the DataStorage below. It is
        // valid only as long as that storage lives.
        if (store != nullptr) {
            *store = owned.get();
        }
        return std::make_unique<DataStorage>(std::move(owned));
    }
    std::unique_ptr<DataStorage> Open(SaveStore** store = nullptr) { return Open(File(), store); }

    static bool AnyContains(const std::vector<std::string>& notices, const std::string& text) {
        for (const auto& n : notices) {
            if (n.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // A profile with a few saved keys, closed again.
    void MakeProfile() {
        auto storage = Open();
        storage->Save("Level", 7);
        storage->Save("Name", std::string("Ariel"));
        storage->Save("Ids", std::vector<int>{1, 2, 3});
    }

    TempDir dir;
};

} // namespace

TEST_F(SaveStoreTest, EveryStorableTypeReadsBackAsWrittenAfterReopening) {
    using namespace Zarn::Data;
    auto card = std::make_shared<CardData>();
    card->CardId = 1001;
    card->CharAttr = {{101, 3}, {103, 9}};
    card->Level = 12;
    card->IsOn = true;
    auto item = std::make_shared<ItemData>();
    item->ItemId = 2020001;
    item->Number = 99;
    auto piece = std::make_shared<EquipData>();
    piece->EquipVal.EquipId = 101100;
    piece->EquipVal.Level = 2;
    piece->Number = 3;
    // Holds a quote and a statement that would drop the table if the key became part of the SQL
    // text. Saved as a bound value it is an ordinary key, and the loads after reopening would fail
    // if the table were gone.
    const std::string hostileKey = "x'); DROP TABLE save_values; --";
    {
        // The block closes this storage, so the values checked after it come from the file and not
        // from anything the first storage kept in memory.
        auto storage = Open();
        EXPECT_TRUE(storage->Save("NeedGuide", false));
        EXPECT_TRUE(storage->Save("Level", 42));
        EXPECT_TRUE(storage->Save("LastReceiveTime", std::string("2026-12-24 11:59:57")));
        EXPECT_TRUE(storage->Save("CardGroup", std::vector<int>{2, -1, 0}));
        EXPECT_TRUE(storage->Save("Item", ItemList{item}));
        EXPECT_TRUE(storage->Save("CardPackage", CardList{card}));
        EXPECT_TRUE(storage->Save("Equip", EquipList{piece}));
        EXPECT_TRUE(storage->Save("LayRewardData", LayRewardData(ItemList{item}, EquipList{piece})));
        EXPECT_TRUE(storage->Save(hostileKey, 5)); // keys are bound, never spliced into SQL
    }
    auto storage = Open();
    EXPECT_EQ(storage->Load<bool>("NeedGuide"), false);
    EXPECT_EQ(storage->Load<int>("Level"), 42);
    EXPECT_EQ(storage->Load<std::string>("LastReceiveTime"), "2026-12-24 11:59:57");
    EXPECT_EQ(storage->Load<std::vector<int>>("CardGroup"), (std::vector<int>{2, -1, 0}));
    EXPECT_EQ(storage->Load<ItemList>("Item").value().at(0)->Number, 99);
    // Loading makes new objects, so the card is compared by its saved fields and not by its
    // pointer.
    EXPECT_TRUE(storage->Load<CardList>("CardPackage").value().at(0)->SameSavedFields(*card));
    EXPECT_EQ(storage->Load<EquipList>("Equip").value().at(0)->EquipVal.Level, 2);
    EXPECT_EQ(storage->Load<LayRewardData>("LayRewardData").value().RewardEquipLst.size(), 1u);
    EXPECT_EQ(storage->Load<int>(hostileKey), 5);
    EXPECT_TRUE(storage->HasKey("Level"));
    EXPECT_FALSE(storage->HasKey("FirstRun"));
    EXPECT_EQ(storage->Load<int>("FirstRun"), std::nullopt); // missing: nothing, and no complaint
    EXPECT_TRUE(storage->TakeNotices().empty());
    storage->DeleteKey("Level");
    EXPECT_FALSE(storage->HasKey("Level"));

    RawDb raw(File(), true);
    // SQLite records WAL mode in the file itself, so another connection sees it too. In this mode
    // a reader gets the last committed state while another connection is writing.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.Query("PRAGMA application_id"), std::to_string(SaveStore::kApplicationId));
    EXPECT_EQ(raw.Get("CardGroup")->first, "list<int>");
}

TEST_F(SaveStoreTest, ABatchLandsWholeOnItsOutermostCommitOrNotAtAll) {
    auto storage = Open();
    storage->Save("A", 1);
    storage->Save("B", 1);
    {
        auto outer = storage->BeginSave("game");
        {
            // Batches nest. The inner one reports success here, but its values become lasting only
            // with the outer commit.
            auto inner = storage->BeginSave("account");
            storage->Save("A", 2);
            EXPECT_TRUE(inner.Commit()); // joins the outer batch
        }
        storage->Save("B", 2);
        // A connection sees its own uncommitted writes, so asking storage would prove nothing.
        // This second connection sees committed values only and still reads 1.
        RawDb other(File(), true);
        EXPECT_EQ(other.Get("A")->second, "1"); // nothing is visible before the outer commit
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(storage->Load<int>("A"), 2);
    EXPECT_EQ(storage->Load<int>("B"), 2);

    Engine::LogCapture log;
    {
        // The name passed here comes back in the log message when the batch fails.
        auto batch = storage->BeginSave("inventory");
        storage->Save("A", 3);
        storage->Save("B", 3);
    } // destroyed without Commit: abandoned
    EXPECT_EQ(storage->Load<int>("A"), 2);
    EXPECT_EQ(storage->Load<int>("B"), 2);
    EXPECT_TRUE(log.Contains("Saving the inventory failed"));

    {
        auto outer = storage->BeginSave("game");
        {
            auto inner = storage->BeginSave("account"); // a part abandoned spoils the whole
            storage->Save("A", 4);
        }
        // Saved after the inner batch was already abandoned. It is undone as well, so A and B stay
        // at 2 together.
        storage->Save("B", 4);
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(storage->Load<int>("A"), 2);
    EXPECT_EQ(storage->Load<int>("B"), 2);
}

TEST_F(SaveStoreTest, AFullDiskRefusesTheWholeSaveAndTheOldValuesStay) {
    SaveStore* store = nullptr;
    auto storage = Open(&store);
    storage->Save("Small", 1);
    storage->Save("Other", std::string("old"));
    // Limits the database to the number of pages it has now. A small change still fits into them,
    // but a value that needs new pages fails the way it does on a full disk.
    store->SetMaxPageCount(std::stoi(RawDb(File(), true).Query("PRAGMA page_count")));
    Engine::LogCapture log;
    {
        auto batch = storage->BeginSave("inventory");
        // Fits into the existing pages and succeeds by itself. It is here to show that the failure
        // of the next save takes it back as well, so "old" is read below.
        EXPECT_TRUE(storage->Save("Other", std::string("new")));
        storage->Save("Big", std::string(200000, 'x')); // needs pages the disk no longer has
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_TRUE(log.Contains("Saving the inventory failed: the disk is full"));
    EXPECT_TRUE(log.Contains("the game goes on with its state in memory"));
    EXPECT_EQ(storage->Load<std::string>("Other"), "old");
    EXPECT_FALSE(storage->HasKey("Big"));
    // Without a batch a single save fails on its own. It tells the caller by its result and also
    // leaves a notice that names the key.
    EXPECT_FALSE(storage->Save("Big", std::string(200000, 'x')));
    EXPECT_TRUE(AnyContains(storage->TakeNotices(), "Could not save \"Big\": the disk is full"));
    // Room again: the next save works.
    store->SetMaxPageCount(1000000);
    EXPECT_TRUE(storage->Save("Big", std::string(200000, 'x')));
}

TEST_F(SaveStoreTest, AValueOfTheWrongTypeIsReportedWithItsKeyAndKeptUntilTheNextSave) {
    MakeProfile();
    {
        RawDb raw(File());
        // Two kinds of wrong value: Level is stored under another type name, while Ids has the
        // right type name but a fraction at index 1. The expected notices name the place as [1].
        raw.Put("Level", "string", "\"seven\"");
        raw.Put("Ids", "list<int>", "[1,2.5]");
    }
    auto storage = Open();
    EXPECT_EQ(storage->Load<int>("Level"), std::nullopt);
    EXPECT_EQ(storage->Load<std::vector<int>>("Ids"), std::nullopt);
    // Kept in a variable because three checks search the same list.
    const auto notices = storage->TakeNotices();
    EXPECT_TRUE(AnyContains(notices, "\"Level\" is not a int (it is stored as string)"));
    EXPECT_TRUE(
        AnyContains(notices, "\"Ids\" is not a list<int> ([1]: expected an integer, found a fraction)"));
    EXPECT_TRUE(AnyContains(notices, "keeps a copy of it aside"));
    {
        RawDb raw(File(), true);
        EXPECT_EQ(raw.Get("Level")->second, "\"seven\""); // untouched
        // The copy is made at load time, before a later save can replace the value.
        EXPECT_EQ(raw.Query("SELECT value FROM kept_aside WHERE key = 'Level'"), "\"seven\"");
    }
    // Reading it again keeps one copy aside, not two; the next save replaces the stored value.
    EXPECT_EQ(storage->Load<int>("Level"), std::nullopt);
    EXPECT_EQ(RawDb(File(), true).Query("SELECT count(*) FROM kept_aside WHERE key = 'Level'"), "1");
    storage->Save("Level", 1);
    EXPECT_EQ(storage->Load<int>("Level"), 1);
    // The copy stays after the save that put 1 in place of the damaged value.
    EXPECT_EQ(RawDb(File(), true).Query("SELECT value FROM kept_aside WHERE key = 'Level'"), "\"seven\"");
}

TEST_F(SaveStoreTest, ADamagedFileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    MakeProfile();
    const std::string good = ReadBytes(File());
    // More than two pages of 4096 bytes are needed: half of the file then still holds the whole
    // first page with the SQLite header, and the third case has pages behind the first to
    // overwrite. A shorter file would not test damage behind a good header.
    ASSERT_GT(good.size(), 4096u * 2);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(12);
    std::string noise(8192, '\0');
    for (char& c : noise) {
        c = static_cast<char>(rng());
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"a truncated database", good.substr(0, good.size() / 2)},
        {"a database whose pages are overwritten",
         good.substr(0, 4096) + noise.substr(0, good.size() - 4096)},
    };
    // The name of a moved file holds the time. With a clock that stands still the names can be
    // compared exactly, and all three moves fall in the same second.
    Engine::ManualWallClock clock(Engine::DateTime::FromCivil(2026, 12, 24, 11, 59, 57));
    Engine::Clock::SetSource(&clock);
    std::vector<fs::path> movedTo;
    for (const auto& c : cases) {
        // The storage of the previous case was destroyed at the end of its pass, so no open
        // connection is working on the file while it is overwritten.
        WriteBytes(File(), c.bytes);
        SaveStore* store = nullptr;
        auto storage = Open(&store);
        EXPECT_EQ(store->GetState(), SaveStore::State::Writable) << c.what;
        const fs::path moved = store->MovedAsideTo();
        ASSERT_FALSE(moved.empty()) << c.what;
        EXPECT_EQ(ReadBytes(moved), c.bytes) << c.what; // the original bytes are still on disk
        EXPECT_TRUE(AnyContains(storage->TakeNotices(), "It was moved to " + moved.string())) << c.what;
        EXPECT_FALSE(storage->HasKey("Level")) << c.what; // a fresh store
        EXPECT_TRUE(storage->Save("Level", 3)) << c.what;
        movedTo.push_back(moved);
    }
    // Same second, three damaged files: three names, none overwritten.
    EXPECT_EQ(movedTo[0].filename(), "profile.sqlite.corrupt-20261224-115957");
    EXPECT_EQ(movedTo[1].filename(), "profile.sqlite.corrupt-20261224-115957-2");
    EXPECT_EQ(movedTo[2].filename(), "profile.sqlite.corrupt-20261224-115957-3");
    // Read again after all three moves, to show that the later ones left the first file alone.
    EXPECT_EQ(ReadBytes(movedTo[0]), noise);
}

TEST_F(SaveStoreTest, ALayoutBelowTheFirstIsMovedAsideAndNeverRewritten) {
    // No game wrote a layout below 1: the file is kept aside whole, as a damaged one is, and the
    // game saves into a fresh file instead of stamping layout 1 onto values it cannot vouch for.
    for (const int layout : {0, -1}) {
        SCOPED_TRACE(layout);
        fs::remove(File());
        MakeProfile();
        RawDb(File()).Exec("PRAGMA user_version = " + std::to_string(layout));
        const std::string before = ReadBytes(File());
        SaveStore* store = nullptr;
        auto storage = Open(&store);
        EXPECT_EQ(store->GetState(), SaveStore::State::Writable);
        const fs::path moved = store->MovedAsideTo();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(ReadBytes(moved), before);
        EXPECT_EQ(RawDb(moved, true).Query("PRAGMA user_version"), std::to_string(layout));
        EXPECT_TRUE(AnyContains(storage->TakeNotices(), "its save layout " + std::to_string(layout) +
                                                            " is not one this game wrote (1 is)"));
        EXPECT_FALSE(storage->HasKey("Level"));
        EXPECT_TRUE(storage->Save("Level", 3));
        storage.reset();
        EXPECT_EQ(RawDb(File(), true).Query("PRAGMA user_version"), "1");
        fs::remove(moved);
    }
}

TEST_F(SaveStoreTest, ANewerLayoutOrAForeignDatabaseIsRefusedAndLeftUntouched) {
    MakeProfile();
    {
        RawDb raw(File());
        // One more than the layout number 1 that this store writes, as a newer game would leave
        // it.
        raw.Exec("PRAGMA user_version = 2");
    }
    const fs::path foreign = dir.path() / "notes.sqlite";
    {
        // A sound SQLite file made without the store, so it lacks the application id by which the
        // store knows its own files.
        sqlite3* db = nullptr;
        sqlite3_open(foreign.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {
        {File(), "its save layout 2 is newer than this game knows (1)"},
        {foreign, "not a save of this game"},
    };
    for (const auto& c : cases) {
        // Taken before the store opens the file and compared after it has closed, so opening, the
        // refused save and closing are all covered.
        const std::string before = ReadBytes(c.file);
        {
            SaveStore* store = nullptr;
            auto storage = Open(c.file, &store);
            EXPECT_EQ(store->GetState(), SaveStore::State::Unavailable) << c.why;
            EXPECT_TRUE(AnyContains(storage->TakeNotices(), c.why));
            EXPECT_FALSE(storage->HasKey("Level"));
            Engine::LogCapture log;
            EXPECT_FALSE(storage->Save("Level", 9));
            EXPECT_TRUE(log.Contains("Could not save \"Level\"")) << c.why;
            // Unlike a damaged file, this one is readable by the program it belongs to. It must
            // stay in its place, where that program will look for it.
            EXPECT_TRUE(store->MovedAsideTo().empty());
        }
        EXPECT_EQ(ReadBytes(c.file), before) << c.why;
    }
}

TEST_F(SaveStoreTest, ASecondRunningCopyReadsButDoesNotSave) {
    SaveStore* firstStore = nullptr;
    auto first = Open(&firstStore);
    ASSERT_TRUE(first->Save("Level", 5));
    ASSERT_EQ(firstStore->GetState(), SaveStore::State::Writable);
    {
        // The first storage is still open here and keeps the profile locked, so the second one can
        // only read.
        SaveStore* secondStore = nullptr;
        auto second = Open(&secondStore);
        EXPECT_EQ(secondStore->GetState(), SaveStore::State::ReadOnly);
        EXPECT_TRUE(
            AnyContains(second->TakeNotices(), "Another running copy of the game is using the profile"));
        EXPECT_EQ(second->Load<int>("Level"), 5);
        Engine::LogCapture log;
        EXPECT_FALSE(second->Save("Level", 6));
        EXPECT_TRUE(log.Contains("another running copy of the game is using this profile"));
        // Opening a batch is allowed in this state. The refusal shows in the result of Commit,
        // which callers have to check.
        auto batch = second->BeginSave("account");
        second->Save("Level", 6);
        EXPECT_FALSE(batch.Commit());
    }
    // The refused value 6 left no trace for the copy that does the writing.
    EXPECT_EQ(first->Load<int>("Level"), 5);
    first.reset(); // the first copy quits: its lock goes with it
    SaveStore* thirdStore = nullptr;
    auto third = Open(&thirdStore);
    EXPECT_EQ(thirdStore->GetState(), SaveStore::State::Writable);
    EXPECT_TRUE(third->TakeNotices().empty());
}

namespace {

// Makes a file unwritable while it lives: immutable for root (which ignores permissions), read-only
// for anyone else. Nothing when the file system allows neither.
class Unwritable {
public:
    // The caller has to check ok() afterwards, because for root the outcome depends on whether the
    // file system supports the immutable flag.
    explicit Unwritable(fs::path file) : file_(std::move(file)) {
        if (geteuid() != 0) {
            fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            // Reached only on success, since this form of permissions throws when it fails.
            ok_ = true;
            return;
        }
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The present flags were read first and one bit is added, so the file keeps the
            // others.
            flags |= FS_IMMUTABLE_FL;
            ok_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Undoes the lock before the temporary folder is cleaned up, because not even root can delete
    // an immutable file. The order holds since a local of the test is destroyed before the
    // fixture's dir.
    ~Unwritable() {
        if (geteuid() != 0) {
            fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
            return;
        }
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Clears only the one bit and writes the other flags back as they were read.
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // A copy would lift the lock at its own end, while the first object still counts on it.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool ok() const { return ok_; }

private:
    fs::path file_;
    bool ok_ = false;
};

} // namespace

TEST_F(SaveStoreTest, AReadOnlySaveFileIsReadAndItsSavesAreRefused) {
    MakeProfile();
    const std::string before = ReadBytes(File());
    // Declared before storage, so the file stays locked until the storage has been closed.
    Unwritable lock(File());
    if (!lock.ok()) {
        GTEST_SKIP() << "this file system cannot make a file unwritable";
    }
    SaveStore* store = nullptr;
    auto storage = Open(&store);
    EXPECT_EQ(store->GetState(), SaveStore::State::ReadOnly);
    EXPECT_TRUE(AnyContains(storage->TakeNotices(), "cannot be written"));
    EXPECT_EQ(storage->Load<int>("Level"), 7);
    Engine::LogCapture log;
    auto batch = storage->BeginSave("account");
    storage->Save("Level", 8);
    EXPECT_FALSE(batch.Commit());
    EXPECT_TRUE(log.Contains("Saving the account failed: the save file is read-only"));
    // Closing comes before the comparison, because a store could still write to the file while it
    // shuts down.
    storage.reset();
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(SaveStoreTest, NoSaveFolderMeansProgressInMemoryOnly) {
    // A plain file stands where a folder is needed, so the folders below it cannot be made. This
    // holds for root too, whom permissions would not stop.
    WriteBytes(dir.path() / "file", "x");
    SaveStore* store = nullptr;
    auto storage = Open(dir.path() / "file" / "zarn" / "profile.sqlite", &store);
    EXPECT_EQ(store->GetState(), SaveStore::State::Unavailable);
    EXPECT_TRUE(AnyContains(storage->TakeNotices(), "cannot be made"));
    EXPECT_FALSE(storage->Save("Level", 1));
    // Nothing was stored, so the load gives no value, not the refused 1.
    EXPECT_EQ(storage->Load<int>("Level"), std::nullopt);
    // And a folder where the file should be.
    fs::create_directories(dir.path() / "folder.sqlite");
    // The same pointer now refers to the store of the second storage.
    auto other = Open(dir.path() / "folder.sqlite", &store);
    EXPECT_EQ(store->GetState(), SaveStore::State::Unavailable);
}

TEST_F(SaveStoreTest, TheDefaultFileFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable. An empty optional records that the variable was not set at all.
    const std::optional<std::string> keepXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> keepHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    std::string why;
    setenv("XDG_DATA_HOME", "/data/of/player", 1);
    EXPECT_EQ(SaveStore::DefaultFile(why), fs::path("/data/of/player/zarn/profile.sqlite"));
    // A relative path does not count, so the result falls back to .local/share under HOME, the
    // same as with the variable unset.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SaveStore::DefaultFile(why), fs::path("/home/player/.local/share/zarn/profile.sqlite"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveStore::DefaultFile(why), fs::path("/home/player/.local/share/zarn/profile.sqlite"));
    // The environment belongs to the whole process, so later tests would see a changed value. A
    // variable that was missing is removed again, not set to an empty text. The checks above use
    // EXPECT and not ASSERT, so a failed one still gets here.
    keepHome ? setenv("HOME", keepHome->c_str(), 1) : unsetenv("HOME");
    keepXdg ? setenv("XDG_DATA_HOME", keepXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}
