// Commands and controllers: a command runs at once, reaches the registry, sends events and
// further commands; a controller reaches the registry through its own accessor.
#include "framework/Architecture.h"
#include "framework/Roles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Follows a command from a controller through the registry and back. Grapple turns a CatchEvt into
// a CatchDollCmd, which asks the battle system to spawn a companion; the system stores the name in
// the roster and sends CompanionSpawnedEvt, which Grapple hears in turn. The whole chain runs
// synchronously on the one Arena registry, which the fixture resets before and after each test.
struct CompanionSpawnedEvt {
    std::string hero;
};
struct CatchEvt {
    std::string dollNam;
};

class IRoster : public Framework::IModel {
public:
    std::vector<std::string> companions;
};
class Roster final : public IRoster {};

class IBattle : public Framework::ISystem {
public:
    virtual void SpawnCompanion(const std::string& hero) = 0;
    // Raised by PauseCmd, so it tells a test that a command sent from within another command has
    // run.
    int pauses = 0;
};

class Battle final : public IBattle {
public:
    void SpawnCompanion(const std::string& hero) override {
        // Stored before the event goes out, so a handler that reads the roster already finds the
        // new name.
        GetModel<IRoster>().companions.push_back(hero);
        SendEvent(CompanionSpawnedEvt{hero});
    }
};

class Arena final : public Framework::Architecture<Arena> {
protected:
    void Init() override {
        RegisterModel<IRoster>(std::make_unique<Roster>());
        RegisterSystem<IBattle>(std::make_unique<Battle>());
    }
};

class PauseCmd final : public Framework::ICommand {
protected:
    void OnExecute() override { ++GetSystem<IBattle>().pauses; }
};

// Hero name is the part of the doll's name before the first "_".
class CatchDollCmd final : public Framework::ICommand {
public:
    explicit CatchDollCmd(std::string doll) : dollNam(std::move(doll)) {}
    std::string dollNam;

protected:
    void OnExecute() override {
        // Without "_" find returns npos and substr takes the whole string: "Alice_DollUi_3" gives
        // "Alice", "Bob" stays "Bob".
        GetSystem<IBattle>().SpawnCompanion(dollNam.substr(0, dollNam.find('_')));
        SendCommand(PauseCmd{});
    }
};

class Grapple final : public Framework::IController {
public:
    Framework::ArchitectureBase& GetArchitecture() const override { return Arena::Interface(); }

    void Start() {
        // Registered as a pair of object and method, so Stop can remove it by naming the same
        // pair, with no handle kept.
        RegisterEvent<CompanionSpawnedEvt>(this, &Grapple::OnSpawned);
        // Stop does not remove this one. The lambda captures this, so the Grapple must be alive
        // whenever CatchEvt is sent.
        RegisterEvent<CatchEvt>([this](const CatchEvt& e) { SendCommand(CatchDollCmd(e.dollNam)); });
    }
    void Stop() { UnRegisterEvent<CompanionSpawnedEvt>(this, &Grapple::OnSpawned); }
    std::vector<std::string> seen;

private:
    void OnSpawned(const CompanionSpawnedEvt& e) { seen.push_back(e.hero); }
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { Arena::ResetForTests(); }
    // The test's local Grapple is already destroyed here; the reset drops the handlers that still
    // point to it.
    void TearDown() override { Arena::ResetForTests(); }
};

TEST_F(CommandTest, ACommandRunsAtOnceAndItsEventReachesTheController) {
    Grapple grapple;
    grapple.Start();
    CatchDollCmd cmd("Alice_DollUi_3");
    grapple.SendCommand(cmd); // by reference
    EXPECT_EQ(Arena::Interface().GetModel<IRoster>().companions, (std::vector<std::string>{"Alice"}));
    EXPECT_EQ(grapple.seen, (std::vector<std::string>{"Alice"}));
    EXPECT_EQ(Arena::Interface().GetSystem<IBattle>().pauses, 1);

    grapple.SendCommand(CatchDollCmd("Bob")); // by value, no "_" at all
    EXPECT_EQ(grapple.seen, (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(Arena::Interface().GetSystem<IBattle>().pauses, 2);
}

TEST_F(CommandTest, ACommandSentFromAHandlerCompletesInsideTheDelivery) {
    Grapple grapple;
    grapple.Start();
    Arena::Interface().SendEvent(CatchEvt{"Cara_Doll"});
    // Handler of CatchEvt -> command -> system -> CompanionSpawnedEvt -> controller, all before SendEvent
    // returned.
    EXPECT_EQ(grapple.seen, (std::vector<std::string>{"Cara"}));
    grapple.Stop();
    // The lambda for CatchEvt is still registered, so Dan joins the roster, but the removed
    // OnSpawned no longer adds to seen.
    Arena::Interface().SendEvent(CatchEvt{"Dan_Doll"});
    EXPECT_EQ(grapple.seen, (std::vector<std::string>{"Cara"}));
    EXPECT_EQ(Arena::Interface().GetModel<IRoster>().companions, (std::vector<std::string>{"Cara", "Dan"}));
}

TEST_F(CommandTest, AControllerReachesTheSameInstancesAsTheRegistry) {
    Grapple grapple;
    EXPECT_EQ(&grapple.GetSystem<IBattle>(), &Arena::Interface().GetSystem<IBattle>());
    EXPECT_EQ(&grapple.GetModel<IRoster>(), &Arena::Interface().GetModel<IRoster>());
}

TEST_F(CommandTest, ACommandThatWasNeverSentHasNoRegistry) {
    // Constructing a command does not tie it to a registry; that takes a send.
    CatchDollCmd cmd("Eve");
    EXPECT_THROW(cmd.GetArchitecture(), Framework::MisuseError);
}

} // namespace
