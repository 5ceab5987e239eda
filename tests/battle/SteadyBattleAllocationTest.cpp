// Once a stage's battle has been fought, fighting it again allocates nothing: the combatants,
// effects, bars, dolls and timers come from their pools, and the frames of a later wave (its
// fights, skills, effects, hits, deaths, catches and the companions they bring, and the end of
// the wave) touch the heap not once. Only the wave's arrival itself builds its enemies' cards.
#include "BattleTestSupport.h"

#include "tests/support/AllocationCounter.h"

#include <algorithm>

using namespace BattleTest;

class SteadyBattleAllocationTest : public BattleFixture {};

TEST_F(SteadyBattleAllocationTest, ALaterWaveOfABattleFoughtBeforeAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    // The fixture's driver keeps a report; this one keeps none, so that it adds nothing itself.
    battle.reset();
    auto quiet = std::make_unique<Zarn::HeadlessBattle>(*world, false);
    ASSERT_EQ(quiet->SetStage(1010), "");
    ASSERT_EQ(quiet->SetRoster({}), "");
    // The first-run cards as a new player levels them with the first-run grant, so that the boss
    // stage is fought through its waves.
    for (const auto& card : Inventory().CardPackage()) {
        card->Level = 50;
    }
    const Zarn::CatchPolicy policy{}; // press whenever a catch is affordable

    // Fought before, three times: every template the battle shows has its instances. (Fighters
    // decide on game time in single precision, so a later battle does not repeat an earlier one
    // to the frame; a pool grows the first time more of its objects are out at once than ever
    // before, which for this stage's effects the first two battles do not yet reach.)
    for (int i = 0; i < 3; ++i) {
        quiet->Seed(3);
        quiet->Start();
        while (!quiet->Decided()) {
            quiet->Step(policy);
            ASSERT_LT(world->time(), 1000.0) << "the warm-up battle did not end";
        }
        Battle().QuitBattle();
    }

    // The same battle again, up to the arrival of its second wave.
    quiet->Seed(3);
    quiet->Start();
    while (!(Stage().CurWaveNum() == 2 && !Characters().EnemyTrans().empty())) {
        quiet->Step(policy);
        ASSERT_FALSE(quiet->Decided()) << "the battle ended before its second wave";
    }
    int64_t frames = 0;
    const size_t companionsBefore = Characters().CompanionTrans().size();
    size_t companionsMost = companionsBefore;
    {
        TestSupport::AllocationScope scope;
        while (Stage().CurWaveNum() == 2) {
            quiet->Step(policy);
            ++frames;
            companionsMost = std::max(companionsMost, Characters().CompanionTrans().size());
            ASSERT_FALSE(quiet->Decided());
        }
        EXPECT_EQ(scope.Allocations(), 0) << "over " << frames << " frames of the second wave";
    }
    EXPECT_GT(frames, 300);                      // seconds of fighting, not a blink
    EXPECT_GT(companionsMost, companionsBefore); // a catch brought a companion meanwhile
}
