// After its first wave the idle road runs wave after wave without touching the heap: fighters,
// effects, bars and timers come from their pools (the road makes timers for its busiest moments,
// a fighter loads its effects and warms their pools when it is set up), the road's wave is built
// once, and the between-waves routine reuses its frame.
#include "RoadTestSupport.h"

#include "tests/support/AllocationCounter.h"

using namespace RoadTest;
using Zarn::Data::WaveState;

class SteadyRoadAllocationTest : public RoadFixture {};

TEST_F(SteadyRoadAllocationTest, AnHourOfRoadWavesAfterTheFirstAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    // The fixture's driver keeps a report of what it sees; this one keeps none, so that it adds
    // nothing itself (its screen still gives every fighter a bar).
    battle.reset();
    battle = std::make_unique<Zarn::HeadlessBattle>(*world, false);
    ASSERT_TRUE(UseStageWithRoadEnemies(2));
    // The first-run cards as a new player levels them with the first-run grant, so that they hold
    // the road of that stage wave after wave.
    for (const auto& card : Inventory().CardPackage()) {
        card->Level = 50;
    }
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
    // The first wave, up to the start of the second.
    while (waves < 2) {
        step();
        ASSERT_LT(world->time(), 300.0) << "the road's first wave did not end";
    }
    const double start = world->time();
    const int wavesBefore = waves;
    {
        TestSupport::AllocationScope scope;
        while (world->time() - start < 3600.0) {
            step();
        }
        EXPECT_EQ(scope.Allocations(), 0) << "over " << waves - wavesBefore << " waves of an hour";
    }
    EXPECT_GT(waves - wavesBefore, 100); // wave after wave, not one long stand-off
    EXPECT_EQ(refreshes, 0);             // the companions held the road all along
    EXPECT_TRUE(Lay().HasSpawnBattleRoad());
}
