// Registry: lazy creation, registration and initialisation order, lookups during initialisation,
// misuse reporting and reset between tests.
#include "framework/Architecture.h"
#include "framework/Roles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Framework::MisuseError;

// Builds a small registry whose items log their life cycle to one shared journal, so a test can
// compare a whole sequence of steps with an expected list. The first call to Game::Interface()
// creates the registry, Init registers the items, and their OnInit hooks run utilities first, then
// models, then systems. Several hooks and destructors look up other items, which shows what is
// reachable at each stage. A second registry, Faulty, fails its build in ways chosen by a static
// switch, and must leave nothing behind.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A save store stand-in with real state: the value a model reads in its OnInit.
class Store : public Framework::IUtility {
public:
    // The constructor logs too, so the expected sequence shows that the store is built within
    // Init, before the first OnInit runs.
    Store() { Journal().push_back("Store()"); }
    ~Store() override { Journal().push_back("~Store"); }
    int Load() const { return saved; }
    int saved = 7;

protected:
    void OnInit() override { Journal().push_back("OnInit Store"); }
};

class IAccount : public Framework::IModel {
public:
    virtual int Level() const = 0;
};

class Account final : public IAccount {
public:
    ~Account() override { Journal().push_back("~Account"); }
    int Level() const override { return level_; }

protected:
    void OnInit() override {
        Journal().push_back("OnInit Account");
        // The store is registered after this model; it is there all the same.
        level_ = GetUtility<Store>().Load();
    }

private:
    // Differs from the store's 7, so a Level() of 7 proves that OnInit ran and reached the store.
    int level_ = 1;
};

class IBag : public Framework::IModel {
public:
    // A test sets this to 5 to recognise the instance in the line written by ~Shop; a rebuilt bag
    // reads 0 again.
    int coins = 0;
};

class Bag final : public IBag {
public:
    ~Bag() override { Journal().push_back("~Bag"); }

protected:
    void OnInit() override { Journal().push_back("OnInit Bag"); }
};

class IRules : public Framework::ISystem {
public:
    virtual int Score() const = 0;
};
class IShop : public Framework::ISystem {};

class Shop final : public IShop {
public:
    ~Shop() override {
        // Systems go before models, so the bag is still there.
        Journal().push_back("~Shop sees coins " + std::to_string(GetModel<IBag>().coins));
    }

protected:
    void OnInit() override { Journal().push_back("OnInit Shop"); }
};

class Rules final : public IRules {
public:
    ~Rules() override { Journal().push_back("~Rules"); }
    // Asks the model at call time and keeps no copy: a level of 7 gives 70.
    int Score() const override { return GetModel<IAccount>().Level() * 10; }
    // Address taken during OnInit, compared later with the registry's own answer, so a second
    // instance would be noticed.
    IShop* shopSeenInOnInit = nullptr;
    int levelSeenInOnInit = 0;

protected:
    void OnInit() override {
        Journal().push_back("OnInit Rules");
        // Registered after this system.
        shopSeenInOnInit = &GetSystem<IShop>();
        levelSeenInOnInit = GetModel<IAccount>().Level();
    }
};

class Game final : public Framework::Architecture<Game> {
public:
    Game() { ++constructed; }
    // Static, so it keeps counting across resets; the fixture sets it back to 0.
    static inline int constructed = 0;

protected:
    // The order matters to the tests: Store comes after the models and IShop after IRules, so the
    // lookups made in OnInit reach for items registered later than the one asking.
    void Init() override {
        Journal().push_back("Init");
        RegisterModel<IAccount>(std::make_unique<Account>());
        RegisterModel<IBag>(std::make_unique<Bag>());
        RegisterUtility<Store>(std::make_unique<Store>());
        RegisterSystem<IRules>(std::make_unique<Rules>());
        RegisterSystem<IShop>(std::make_unique<Shop>());
    }
};

class ArchitectureTest : public ::testing::Test {
protected:
    // The reset comes first because destroying a leftover registry writes to the journal; clearing
    // before it would leave those lines in.
    void SetUp() override {
        Game::ResetForTests();
        Journal().clear();
        Game::constructed = 0;
    }
    void TearDown() override { Game::ResetForTests(); }
};

TEST_F(ArchitectureTest, NothingIsBuiltBeforeTheFirstLookup) {
    EXPECT_FALSE(Game::IsCreated());
    EXPECT_EQ(Game::constructed, 0);
    EXPECT_TRUE(Journal().empty());
    // Asking for the interface is enough to build the registry; no item has to be looked up.
    Game::Interface();
    EXPECT_TRUE(Game::IsCreated());
    EXPECT_EQ(Game::constructed, 1);
}

TEST_F(ArchitectureTest, EveryKindOfFirstLookupBuildsAndInitialisesEverything) {
    using Lookup = void (*)();
    // Lambdas without captures convert to a plain function pointer, so each row can hold a
    // different template call.
    const std::vector<std::pair<const char*, Lookup>> firstLookups = {
        {"model", [] { Game::Interface().GetModel<IBag>(); }},
        {"system", [] { Game::Interface().GetSystem<IShop>(); }},
        {"utility", [] { Game::Interface().GetUtility<Store>(); }},
    };
    // Within each kind, items initialise in the order of registration: Account before Bag, Rules
    // before Shop.
    const std::vector<std::string> expected = {"Init",       "Store()",      "OnInit Store", "OnInit Account",
                                               "OnInit Bag", "OnInit Rules", "OnInit Shop"};
    for (const auto& [kind, lookup] : firstLookups) {
        SCOPED_TRACE(kind);
        // Each row needs a registry of its own; without the reset the second lookup would find one
        // already built and the journal would stay empty.
        Game::ResetForTests();
        Journal().clear();
        lookup();
        EXPECT_EQ(Journal(), expected);
    }
}

TEST_F(ArchitectureTest, InitialisesEachItemOnceWhateverTheNumberOfLookups) {
    Game& game = Game::Interface();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&Game::Interface(), &game);
        game.GetModel<IAccount>();
        game.GetSystem<IRules>();
        game.GetUtility<Store>();
    }
    EXPECT_EQ(Game::constructed, 1);
    int onInits = 0;
    for (const std::string& line : Journal()) {
        // rfind from position 0 can match only at the start, which makes this a prefix test; the
        // line "Init" does not count.
        onInits += line.rfind("OnInit", 0) == 0 ? 1 : 0;
    }
    // One store, two models and two systems.
    EXPECT_EQ(onInits, 5);
}

TEST_F(ArchitectureTest, ModelInitUsesTheUtilityRegisteredAfterIt) {
    EXPECT_EQ(Game::Interface().GetModel<IAccount>().Level(), 7);
}

TEST_F(ArchitectureTest, LookupsInsideOnInitReturnTheRegisteredInstances) {
    Game& game = Game::Interface();
    // shopSeenInOnInit belongs to Rules and not to IRules. The cast holds because Init registers a
    // Rules under IRules.
    auto& rules = static_cast<Rules&>(game.GetSystem<IRules>());
    EXPECT_EQ(rules.shopSeenInOnInit, &game.GetSystem<IShop>());
    // Models are initialised before systems: the account had already loaded its level.
    EXPECT_EQ(rules.levelSeenInOnInit, 7);
    EXPECT_EQ(rules.Score(), 70);
}

TEST_F(ArchitectureTest, LookupOfAnUnregisteredTypeThrowsANamedError) {
    class INever : public Framework::IModel {};
    class NeverSystem : public Framework::ISystem {};
    class NeverUtility : public Framework::IUtility {};
    Game& game = Game::Interface();
    using Probe = void (*)(Game&);
    // Each row pairs a failing lookup with text its message must contain, namely the registering
    // call that would have made it work.
    const std::vector<std::tuple<const char*, Probe, std::string>> cases = {
        {"model", [](Game& g) { g.GetModel<INever>(); }, "RegisterModel"},
        {"system", [](Game& g) { g.GetSystem<NeverSystem>(); }, "RegisterSystem"},
        {"utility", [](Game& g) { g.GetUtility<NeverUtility>(); }, "RegisterUtility"},
        // Registered, but as another kind.
        {"model as system", [](Game& g) { g.GetSystem<IBag>(); },
         "RegisterSystem<(anonymous namespace)::IBag>"},
    };
    for (const auto& [kind, probe, fix] : cases) {
        SCOPED_TRACE(kind);
        try {
            probe(game);
            // Reached only when the probe did not throw; ADD_FAILURE records that and lets the
            // remaining rows run.
            ADD_FAILURE() << "no error";
        } catch (const MisuseError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("Game"), std::string::npos) << text;
            EXPECT_NE(text.find(fix), std::string::npos) << text;
        }
    }
}

TEST_F(ArchitectureTest, ResetDestroysUsersFirstAndTheNextLookupBuildsAFreshRegistry) {
    Game::Interface().GetModel<IBag>().coins = 5;
    // Drops the lines of the build, so only destruction is compared below.
    Journal().clear();
    Game::ResetForTests();
    EXPECT_FALSE(Game::IsCreated());
    // The reverse of initialisation: systems, models, then the utility, and within each kind the
    // last registered goes first.
    const std::vector<std::string> expected = {"~Shop sees coins 5", "~Rules", "~Bag", "~Account", "~Store"};
    EXPECT_EQ(Journal(), expected);

    EXPECT_EQ(Game::Interface().GetModel<IBag>().coins, 0);
    // Counted since SetUp: one build before the reset, one after it.
    EXPECT_EQ(Game::constructed, 2);
}

TEST_F(ArchitectureTest, AModelUsedBeforeRegistrationReportsIt) {
    // Lives on the stack and was never handed to a registry. Its destructor still writes to the
    // journal, which the next SetUp clears.
    Bag loose;
    EXPECT_THROW(loose.GetArchitecture(), MisuseError);
}

// Registries whose Init goes wrong in one way or another.
enum class Fault { None, Duplicate, Null, MissingInOnInit };

class ISetting : public Framework::IModel {};
class Setting final : public ISetting {};
class IUnknown : public Framework::ISystem {};
// Its error arises while items are being initialised, after every registration has succeeded.
class Asker final : public Framework::ISystem {
protected:
    void OnInit() override { GetSystem<IUnknown>(); }
};

class Faulty final : public Framework::Architecture<Faulty> {
public:
    // Interface() constructs the registry itself and takes no argument, so the mode is passed
    // through a static that must be set before the call.
    static inline Fault fault = Fault::None;

protected:
    void Init() override {
        RegisterModel<ISetting>(std::make_unique<Setting>());
        if (fault == Fault::Duplicate) {
            RegisterModel<ISetting>(std::make_unique<Setting>());
        }
        if (fault == Fault::Null) {
            // A bare nullptr gives nothing to deduce the implementation type from, so Setting is
            // spelled out.
            RegisterModel<ISetting, Setting>(nullptr);
        }
        if (fault == Fault::MissingInOnInit) {
            RegisterSystem<Asker>(std::make_unique<Asker>());
        }
    }
};

TEST(ArchitectureMisuseTest, AFailedBuildLeavesNoHalfBuiltRegistry) {
    // There is no reset between passes: each one can build anew only because the failed build
    // before it left no registry.
    for (Fault fault : {Fault::Duplicate, Fault::Null, Fault::MissingInOnInit}) {
        SCOPED_TRACE(static_cast<int>(fault));
        Faulty::fault = fault;
        EXPECT_THROW(Faulty::Interface(), MisuseError);
        EXPECT_FALSE(Faulty::IsCreated());
    }
    Faulty::fault = Fault::None;
    EXPECT_NO_THROW(Faulty::Interface().GetModel<ISetting>());
    // This test has no fixture, so it drops the registry it built itself.
    Faulty::ResetForTests();
}

} // namespace
