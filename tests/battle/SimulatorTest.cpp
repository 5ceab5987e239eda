// zarn-sim battle as players and scripts use it: the first stage won with the first-run cards, the
// same seed giving the same summary byte for byte (another seed a different one), and bad
// arguments refused with a message and exit code 2.
#include "BattleTestSupport.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Exit code and combined output of one run. The code stays -1 when no pipe could be opened or the
// process did not exit normally, so such a run can match neither the 0 nor the 2 the tests expect.
struct SimRun {
    int code = -1;
    std::string out;
};

// Runs the simulator (standard error joins the output) and waits for it.
SimRun Sim(const std::string& args) {
    SimRun r;
    // The shell splits the arguments, so one string can carry several options. Joining standard
    // error lets the refusal tests search one text, but it also means that a successful --json run
    // must write nothing there, or the parse of the output fails.
    const std::string command = std::string(ZARN_SIM_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buf{};
    size_t n = 0;
    // The output is drained to its end before pclose, since a child facing a full pipe would
    // block. Only the n bytes just read are appended; the buffer has no terminator.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) {
        r.out.append(buf.data(), n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status rather than the exit code, so a refusal shows as 2 only after
    // decoding. A child ended by a signal gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(Simulator, TheFirstStageIsWonWithTheFirstRunCardsAndTheSummaryIsComplete) {
    const SimRun r = Sim("battle --stage 1001 --json");
    // Checked before parsing, so that a failed run reports its own message instead of a JSON
    // error.
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "won");
    EXPECT_EQ(j["reason"], "waves cleared");
    EXPECT_EQ(j["wavesCleared"], 3);
    EXPECT_EQ(j["heroPoints"], 3);
    EXPECT_GT(j["gameTime"].get<double>(), 5.0);
    EXPECT_GE(j["catches"]["tried"].get<int>(), j["catches"]["effective"].get<int>());
    std::vector<std::string> companions;
    long long dealt = 0;
    for (const auto& c : j["combatants"]) {
        // The const operator[] needs an existing key, so presence is asserted before the fields
        // are read.
        ASSERT_TRUE(c.contains("damageDealt") && c.contains("damageTaken") && c.contains("died"));
        if (c["camp"] == "companion") {
            companions.push_back(c["hero"]);
            dealt += c["damageDealt"].get<long long>();
        } else {
            EXPECT_TRUE(c["died"].get<bool>()); // every enemy fell
        }
    }
    // Guards begin() + 5 below. More than five may be listed, because a catch can bring a further
    // companion; only the first five, in order, are compared.
    ASSERT_GE(companions.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(companions.begin(), companions.begin() + 5),
              (std::vector<std::string>{"Ailier", "Ailisi", "Airenyadeng", "Alading", "Anyouling"}));
    EXPECT_GT(dealt, 0);
}

TEST(Simulator, TheSameSeedGivesTheSameSummaryAndAnotherSeedAnotherOne) {
    const SimRun a = Sim("battle --stage 1010 --seed 5 --json");
    const SimRun b = Sim("battle --stage 1010 --seed 5 --json");
    const SimRun c = Sim("battle --stage 1010 --seed 6 --json");
    // Two failed runs could also print equal text, so the exit code is asserted before the outputs
    // are compared.
    ASSERT_EQ(a.code, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    // The text form too, with another claw policy.
    const SimRun t1 = Sim("battle --stage 1003 --catch every:3 --seed 2");
    const SimRun t2 = Sim("battle --stage 1003 --catch every:3 --seed 2");
    ASSERT_EQ(t1.code, 0) << t1.out;
    EXPECT_EQ(t1.out, t2.out);
    EXPECT_NE(t1.out.find("stage 1003, seed 2:"), std::string::npos) << t1.out;
}

TEST(Simulator, BadArgumentsAreRefusedWithAMessageAndExitCodeTwo) {
    struct Case {
        // The message is a fragment looked for anywhere in the output, not the whole text: for
        // "--stage abc" it is enough that the output mentions --stage.
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"battle", "--stage is required"},
        {"battle --stage 99", "unknown stage 99"},
        {"battle --stage abc", "--stage"},
        {"battle --stage 1001 --roster Nobody", "unknown hero \"Nobody\""},
        {"battle --stage 1001 --roster Geerda", "the save does not own the hero Geerda"},
        {"battle --stage 1001 --roster Ailier,Ailier", "named twice"},
        {"battle --stage 1001 --catch sometimes", "--catch"},
        {"battle --stage 1001 --catch every:-1", "--catch"},
        {"battle --stage 1001 --seed -4", "--seed"},
        {"battle --stage 1001 --save /no/such/profile.sqlite", "no save file"},
        {"battle --stage 1001 --frobnicate", "frobnicate"},
    };
    for (const Case& c : cases) {
        // All rows share the two checks below; the trace tells which arguments failed.
        SCOPED_TRACE(c.args);
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(Simulator, ASaveIsReadForItsFormationAndLeftUnchanged) {
    BattleTest::TempDir dir;
    const std::string save = (dir.path() / "profile.sqlite").string();
    // A profile with the first-run cards and a formation of two, written through the models.
    {
        Engine::Log::SetQuiet(true);
        // Set before the scene starts, so that the profile is written to the temporary folder. The
        // inner block then ends the scene and the setup before the statics are reset, while the
        // world they refer to still lives.
        Zarn::SetSaveFile(save);
        Engine::World world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
        {
            Zarn::StartScene scene(world, ZARN_ASSET_DIR);
            ASSERT_TRUE(scene.StepUntilStarted().started);
            Zarn::HeadlessBattle setup(world);
            // An empty string means the roster was accepted. The order is deliberately not the
            // first-run one, where Ailisi stands before Alading, so the checks on the first two
            // combatants can pass only if the saved formation was used.
            ASSERT_EQ(setup.SetRoster({"Alading", "Ailisi"}), "");
            BattleTest::Reg().GetModel<Zarn::Data::IInventoryData>().SaveData();
        }
        Zarn::ResetGameStatics();
        Engine::Log::SetQuiet(false);
    }
    // Time and size are taken after the profile is written and before the simulator opens it, so a
    // difference later can come only from that run.
    const auto before = fs::last_write_time(save);
    const auto size = fs::file_size(save);
    const SimRun r = Sim("battle --stage 1001 --json --save " + save);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_GE(j["combatants"].size(), 2u);
    EXPECT_EQ(j["combatants"][0]["hero"], "Alading");
    EXPECT_EQ(j["combatants"][1]["hero"], "Ailisi");
    EXPECT_EQ(fs::last_write_time(save), before);
    EXPECT_EQ(fs::file_size(save), size);
    // The saved profile owns only the first-run cards: another hero is refused.
    EXPECT_EQ(Sim("battle --stage 1001 --roster Geerda --save " + save).code, 2);
}
