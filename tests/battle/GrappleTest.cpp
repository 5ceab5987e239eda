// The claw machine on its shipped screen object: the swing's bounds, presses while the claw moves,
// the refill rate by formation size, the energy cells, and whole drops onto a doll, paid and unpaid.
#include "BattleTestSupport.h"

#include "api/IInventorySys.h"
#include "api/IStageSystem.h"
#include "core/Consts.h"
#include "engine/anim/Animator.h"

using namespace BattleTest;
using Zarn::Game::Grapple;

// Fixture for whole drops. DollUnderClaw lines up a doll with the claw and Freeze keeps it lined
// up, so a press catches that doll whatever the swing was doing.
class GrappleTest : public BattleFixture {
protected:
    // A doll of the only hero on the belt, right under the claw.
    Engine::GameObject* DollUnderClaw() {
        // SpawnDoll appends to the doll roster, so back() is the new doll. Only x is copied from
        // the claw; y and z stay as the belt set them. With one hero in the formation, the doll's
        // name is predictable.
        Grapple& g = Machine();
        Battle().SpawnDoll(&g.dollsRoot->transform());
        Engine::Transform* doll = Characters().DollTrans().back();
        const Engine::Vec3 claw = g.catchAni->transform().position();
        Engine::Vec3 p = doll->position();
        p.x = claw.x;
        doll->SetPosition(p);
        return doll->gameObject();
    }
    void Freeze(Grapple& g) {
        // Call this before spawning and pressing: with either speed left running, claw and doll
        // would drift apart while the claw goes down.
        g.grappleSpeed = 0.f; // the claw stays over the doll
        g.trackSpeed = 0.f;
    }
};

TEST_F(GrappleTest, TheClawTurnsAtItsBoundsInTheSameFrame) {
    StartWith();
    Grapple& g = Machine();
    Engine::Transform& claw = g.catchAni->transform();
    claw.SetLocalPosition({301.f, claw.localPosition().y, 0.f});
    g.direction = -1; // was moving right
    Frames(1);
    EXPECT_EQ(g.direction, 1);
    // The overshoot is first cut back to 300, then the same frame takes one step left; without the
    // cut, x would end near 301 minus that step.
    EXPECT_NEAR(claw.localPosition().x, 300.f - g.grappleSpeed * kStep, 1e-3f);
    claw.SetLocalPosition({-305.f, claw.localPosition().y, 0.f});
    // The first half left direction at 1, moving left, so it needs no setting here.
    Frames(1);
    EXPECT_EQ(g.direction, -1);
    EXPECT_NEAR(claw.localPosition().x, -300.f + g.grappleSpeed * kStep, 1e-3f);
}

TEST_F(GrappleTest, ASecondPressWhileTheClawMovesIsIgnoredAndPaysNothing) {
    StartWith();
    Grapple& g = Machine();
    ASSERT_TRUE(g.IsClawIdle());
    g.OnClickCatchBtn();
    g.OnClickCatchBtn(); // the same frame: still one drop
    // The start energy is 200 and a drop costs 100, so a second payment would show as 0. No frame
    // has run yet, so the refill cannot blur the number.
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), 100.f);
    EXPECT_TRUE(g.effectiveCatch);
    Frames(1);
    EXPECT_FALSE(g.IsClawIdle());
    const float energy = Stage().CatchEnergy();
    g.OnClickCatchBtn();
    EXPECT_FLOAT_EQ(Stage().CatchEnergy(), energy);
    ASSERT_TRUE(StepUntil([&] { return g.IsClawIdle(); }, 600));
}

TEST_F(GrappleTest, RefillTimeFollowsTheFormationAndNeverReachesZero) {
    struct Case {
        int participants;
        float seconds;
    };
    StartWith({"Ailier"});
    Grapple& g = Machine();
    // The time is 18 s less one per participant, with a floor of 1 s: 5 gives 13, 17 gives 1, and
    // 18 and 40 would give 0 and -22 but stay at 1.
    for (const Case c :
         {Case{5, 13.f}, Case{1, 17.f}, Case{0, 18.f}, Case{17, 1.f}, Case{18, 1.f}, Case{40, 1.f}}) {
        SCOPED_TRACE(c.participants);
        auto& package = Inventory().CardPackage();
        auto& inventorySys = Reg().GetSystem<Zarn::Manager::IInventorySys>();
        // The package only grows from case to case; cards beyond the wanted count are switched off
        // below instead of being removed.
        while (static_cast<int>(package.size()) < c.participants) {
            package.push_back(inventorySys.GetCardDataById(1001));
        }
        for (size_t i = 0; i < package.size(); ++i) {
            package[i]->IsOn = static_cast<int>(i) < c.participants;
        }
        ASSERT_EQ(Reg().GetSystem<Zarn::Manager::IStageSystem>().GetNumberOfParticipants(), c.participants);
        // Switching the machine off and on makes it take up the new count at once, without a frame
        // in between.
        g.gameObject()->SetActive(false);
        g.gameObject()->SetActive(true);
        EXPECT_EQ(g.energyRegenerationTime, c.seconds);
        EXPECT_FLOAT_EQ(g.EnergyRegenerationSpeed(), 100.f / c.seconds);
    }
    // The refill itself: 100/17 energy per second with one hero, up to just above 500.
    for (size_t i = 0; i < Inventory().CardPackage().size(); ++i) {
        Inventory().CardPackage()[i]->IsOn = i == 0;
    }
    g.gameObject()->SetActive(false);
    g.gameObject()->SetActive(true);
    Stage().SetCatchEnergy(100.f);
    GameSeconds(17.0);
    // 17 s at 100/17 per second adds 100. One frame adds about 0.098, so the tolerance covers
    // roughly five frames.
    EXPECT_NEAR(Stage().CatchEnergy(), 200.f, 0.5f);
    Stage().SetCatchEnergy(499.99f);
    Frames(3);
    EXPECT_GE(Stage().CatchEnergy(), 500.f);
    // The limit is tested before adding, not clamped after: 499.99 grows once to about 500.088,
    // and the other two frames add nothing.
    EXPECT_LT(Stage().CatchEnergy(), 500.f + 100.f / 17.f * kStep + 1e-3f);
}

TEST_F(GrappleTest, EachNewWholeCatchLightsItsCellAndNumbersBeyondTheCellsAreIgnored) {
    StartWith();
    Grapple& g = Machine();
    Frames(1);
    std::vector<Engine::Animator*> cells;
    for (Engine::Transform* cell : g.imgEnergy->transform().Children()) {
        cells.push_back(cell->gameObject()->GetComponent<Engine::Animator>());
    }
    ASSERT_EQ(cells.size(), 5u);
    // 200 at the start lit cell 2 (counting from 1); raising the energy to 300 lights cell 3.
    Stage().SetCatchEnergy(299.99f);
    // Even the slowest refill, 100 in 18 s, adds about 0.09 a frame, so the first frame already
    // crosses 300.
    Frames(3);
    EXPECT_TRUE(cells[2]->IsInState("Fill"));
    EXPECT_FALSE(cells[3]->IsInState("Fill"));
    g.OnShowCatchEnergyAni({7}); // no seventh cell
    // Cells count from 1, so 0 would mean index -1, before the first cell.
    g.OnShowCatchEnergyAni({0});
    Frames(1);
    EXPECT_FALSE(cells[4]->IsInState("Fill"));
}

TEST_F(GrappleTest, APaidDropOnAnAilierDollAddsAilierOneSecondAfterDelivery) {
    StartWith({"Ailier"});
    Grapple& g = Machine();
    Frames(1);
    Freeze(g);
    Engine::GameObject* doll = DollUnderClaw();
    EXPECT_EQ(doll->name(), "Ailier_DollUi(Clone)");
    g.OnClickCatchBtn();
    ASSERT_TRUE(g.effectiveCatch);
    ASSERT_TRUE(StepUntil([&] { return g.hasCatch; }, 120));
    EXPECT_EQ(g.currentDollNam, "Ailier_DollUi(Clone)");
    EXPECT_EQ(g.catchAni->speed(), 3.f); // snaps back up faster
    // hasCatch comes first, at the touch; the doll is hung on the claw's trigger only later, and
    // that is when the speed drops.
    ASSERT_TRUE(StepUntil([&] { return doll->transform().parent() == &g.trigger2d->transform(); }, 120));
    EXPECT_EQ(g.catchAni->speed(), 0.5f); // carrying
    ASSERT_TRUE(StepUntil([&] { return !g.hasCatch; }, 600));
    EXPECT_EQ(g.catchAni->speed(), 1.f);
    EXPECT_EQ(doll->transform().parent(), &g.outPosition->transform());
    const double delivered = world->time();
    // Counted after delivery, so a hero added too early would already be included and the wait
    // below would run out.
    const size_t before = Companions().size();
    ASSERT_TRUE(StepUntil([&] { return Companions().size() > before; }, 120));
    EXPECT_NEAR(world->time() - delivered, 1.0, 2.0 / 60.0);
    EXPECT_EQ(Companions().back()->CharEntity.CardData->GetCharName(), "Ailier");
    EXPECT_NEAR(doll->transform().localPosition().x, 0.f, 1e-3f); // moved onto the out position
}

TEST_F(GrappleTest, AnUnpaidDropLetsTheDollFallCostsNothingAndAddsNoOne) {
    StartWith({"Ailier"});
    Grapple& g = Machine();
    Frames(1);
    Freeze(g);
    // Below the price of 100, and the press follows before any refill.
    Stage().SetCatchEnergy(40.f);
    Engine::GameObject* doll = DollUnderClaw();
    g.OnClickCatchBtn();
    EXPECT_FALSE(g.effectiveCatch);
    const float paid = Stage().CatchEnergy();
    // An unpaid claw also takes hold of the doll; hasCatch rises and then falls when it lets go.
    ASSERT_TRUE(StepUntil([&] { return g.hasCatch; }, 120));
    ASSERT_TRUE(StepUntil([&] { return !g.hasCatch; }, 600));
    // Long enough for the fall to end, and past the one second after which a paid delivery would
    // add its hero.
    GameSeconds(2.1);
    EXPECT_EQ(Companions().size(), 1u);
    EXPECT_NEAR(doll->transform().position().y, -10.f, 1e-3f);
    EXPECT_NEAR(doll->transform().localEulerAngles().z, 30.f, 1e-3f);
    EXPECT_GE(Stage().CatchEnergy(), paid); // only the refill changed it
    // Its 30-s timer still gives it back to the pool.
    GameSeconds(30.0);
    EXPECT_FALSE(doll->activeSelf());
}

TEST_F(GrappleTest, TheFeederPutsADollOnTheBeltEveryFiveSecondsAndEachLeavesAfterThirty) {
    StartWith();
    // Nobody falls: the battle lasts.
    for (auto* c : Companions()) {
        // About 1.07 billion, which still fits an int and outlasts any damage of these 30 s;
        // setting it without the event keeps hit point listeners quiet.
        c->CharEntity.hp.SetValueWithoutEvent(1 << 30);
    }
    for (auto* c : Enemies()) {
        c->CharEntity.hp.SetValueWithoutEvent(1 << 30);
    }
    GameSeconds(0.25);
    EXPECT_EQ(Characters().DollTrans().size(), 1u);
    GameSeconds(5.0);
    EXPECT_EQ(Characters().DollTrans().size(), 2u);
    // The oldest doll is at the front. The pointer stays usable after the doll leaves, since it is
    // switched off for the pool and not destroyed.
    Engine::Transform* first = Characters().DollTrans().front();
    EXPECT_EQ(first->localScale(), (Engine::Vec3{1.2f, 1.2f, 1.2f}));
    EXPECT_FALSE(first->GetChild(1)->gameObject()->activeSelf()); // no plate on the belt
    // It has ridden for at least the 5 s just stepped, so it must be 300 units right of its start,
    // less 1 unit of slack.
    EXPECT_GT(first->localPosition().x, Zarn::Data::Consts::OriDollPos.x + 5.f * 60.f - 1.f); // riding right
    GameSeconds(25.0);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Two dolls so far and five more in these 25 s make seven; the first has left the roster,
    // which leaves six.
    EXPECT_EQ(Characters().DollTrans().size(), 6u); // 30 s of feeding, the first one gone
}

// A caught doll goes back to the belt when it is given back, by its own timer or by a quit: were it
// left under the drop-off point, that point's children would pile up over the battles with every
// doll ever caught, and a battle fought before would allocate again when its list grew.
TEST_F(GrappleTest, ACaughtDollWaitsOnTheBeltOnceItIsGivenBack) {
    const std::vector<std::pair<const char*, bool>> cases = {{"its timer", false}, {"a quit", true}};
    for (const auto& [how, quit] : cases) {
        SCOPED_TRACE(how);
        StartWith({"Ailier"});
        Grapple& g = Machine();
        Frames(1);
        Freeze(g);
        Engine::GameObject* doll = DollUnderClaw();
        g.OnClickCatchBtn();
        ASSERT_TRUE(g.effectiveCatch);
        ASSERT_TRUE(StepUntil([&] { return g.hasCatch; }, 120));
        ASSERT_TRUE(StepUntil([&] { return !g.hasCatch; }, 600));
        ASSERT_EQ(doll->transform().parent(), &g.outPosition->transform());
        if (quit) {
            Battle().QuitBattle();
        } else {
            ASSERT_TRUE(StepUntil([&] { return !doll->activeSelf(); }, 60 * 40));
        }
        EXPECT_FALSE(doll->activeSelf());
        EXPECT_EQ(doll->transform().parent(), &g.dollsRoot->transform());
        EXPECT_EQ(g.outPosition->transform().childCount(), 0);
        if (!quit) {
            Battle().QuitBattle();
        }
    }
}
