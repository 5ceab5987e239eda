// The script's clock command: it moves the wall clock the game reads, forward and back, and the
// clock is as it was once the run ends.
#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/platform/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(ScriptClock, ParsesSecondsEitherWayAndRefusesTheRest) {
    std::string error;
    const auto ok = ParseScript("clock 600\nclock -30.5\nclock 0\n", &error);
    ASSERT_TRUE(ok.has_value()) << error;
    ASSERT_EQ(ok->size(), 3u);
    EXPECT_EQ((*ok)[0].kind, ScriptCommand::Kind::Clock);
    EXPECT_DOUBLE_EQ((*ok)[0].seconds, 600.0);
    EXPECT_DOUBLE_EQ((*ok)[1].seconds, -30.5);

    const char* bad[] = {"clock",     "clock ten",  "clock nan", "clock inf",
                         "clock 2e9", "clock -2e9", "clock 1 2"};
    for (const char* script : bad) {
        std::string why;
        EXPECT_FALSE(ParseScript(script, &why).has_value()) << script;
        EXPECT_EQ(why.rfind("1: ", 0), 0u) << script << " -> " << why;
        EXPECT_NE(why.find("clock"), std::string::npos) << why;
    }
}

TEST(ScriptClock, MovesTheWallClockWhileItRunsAndPutsItBackAfter) {
    ManualWallClock manual(DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    Clock::SetSource(&manual);
    const DateTime start = Clock::Now();
    World world;
    std::vector<DateTime> seen;
    world.AddPhaseHook(FramePhase::Timers, [&] { seen.push_back(Clock::Now()); });
    std::string error;
    auto commands = ParseScript("clock 600\nframes 1\nclock -900\nframes 1\nquit\n", &error);
    ASSERT_TRUE(commands.has_value()) << error;
    {
        ScriptRunner runner(world, nullptr, *commands, "clock.txt");
        for (int i = 0; i < 20 && !runner.finished(); ++i) {
            world.Step();
        }
        EXPECT_TRUE(runner.finished());
        EXPECT_FALSE(runner.failed()) << runner.failure();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front() - start, TimeSpan::FromSeconds(600));
        EXPECT_EQ(seen.back() - start, TimeSpan::FromSeconds(-300)) << "a negative shift moves it back";
        manual.Advance(TimeSpan::FromSeconds(5));
        EXPECT_EQ(Clock::Now() - start, TimeSpan::FromSeconds(-295)) << "the real clock still runs beneath";
    }
    EXPECT_EQ(&Clock::Source(), &manual) << "the run ends with the clock it found";
    EXPECT_EQ(Clock::Now() - start, TimeSpan::FromSeconds(5));
    Clock::SetSource(nullptr);
}
