// The idle road runs wave after wave without touching the heap: fighters, effects, bars and timers
// come from their pools, the road's wave is built once, the between-waves routine reuses its
// frame, and every effect a fighter can show is loaded when the fighter is set up.
//
// The pools grow to the most that a fight ever has out at once (timers of overlapping skills, an
// effect shown by several fighters together); on the road those peaks come within its first half
// hour. The test runs the road for an hour, then counts a second hour.
#include "RoadTestSupport.h"

#include "tests/support/AllocationCounter.h"

using namespace RoadTest;
using Zarn::Data::WaveState;

class SteadyRoadAllocationTest : public RoadFixture {};

TEST_F(SteadyRoadAllocationTest, AnHourOfRoadWavesAfterTheFirstHourAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    // The fixture's driver keeps a report of what it sees; this one keeps none, so that it adds
    // nothing itself (its screen still gives every fighter a bar).
    battle.reset();
    battle = std::make_unique<Zarn::HeadlessBattle>(*world, false);
    ASSERT_TRUE(UseStageWithRoadEnemies(2));
    CreateRoad();
    int waves = 0;
    WaveState last = Wave();
    int refreshes = 0;
    const auto step = [&] {
        world->Step();
        if (Wave() == WaveState::Start && last != WaveState::Start) {
            ++waves;
        }
        last = Wave();
        refreshes += Lay().HasPendingRefresh() ? 1 : 0;
    };
    const double start = world->time();
    while (world->time() - start < 3600.0) {
        step();
    }
    const int wavesBefore = waves;
    {
        TestSupport::AllocationScope scope;
        while (world->time() - start < 2 * 3600.0) {
            step();
        }
        EXPECT_EQ(scope.Allocations(), 0) << "over " << waves - wavesBefore << " waves of the second hour";
    }
    EXPECT_GT(wavesBefore, 100); // wave after wave, not one long stand-off
    EXPECT_GT(waves - wavesBefore, 100);
    EXPECT_EQ(refreshes, 0); // the companions held the road all along
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
}
