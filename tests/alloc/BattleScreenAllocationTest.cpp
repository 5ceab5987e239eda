// Steady frames of the battle screen in the game's real scene allocate nothing: a later wave of a
// stage fought before, with the fighters' bars following them, damage numbers rising and going
// back to their pool, the countdown rewritten each second and the claw machine swinging, dropping
// and showing its energy cells, drawn off-screen with the event system listening.
#include "tests/support/AllocationCounter.h"
#include "tests/ui/BattleSceneFixture.h"

#include "ui/BattleScreens.h"
#include "util/ObjectPool.h"

using namespace UiTest;

namespace {

class BattleScreenAllocation : public BattleSceneTest {
protected:
    // Presses the claw whenever a catch is affordable, as a player who watches the cells does.
    void PressWhenAffordable() {
        if (machine_ == nullptr) {
            machine_ = Panel<Zarn::UI::DollMachinePanel>("DollMachinePanel");
        }
        if (machine_ != nullptr && machine_->Affordable() > 0 && machine_->btnCatch) {
            machine_->btnCatch->Click();
        }
    }
    // The most instances of a template a battle may have out at once, made and given back, so
    // that an unlucky stretch (six dolls of one hero on the belt) finds them in the pool.
    void Prewarm(std::string_view name, int count, const std::string& parent) {
        std::vector<Engine::GameObject*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(ThirdPart::Utility::ObjectPool::Spawn(name, &Find(parent)->transform()));
        }
        for (Engine::GameObject* go : made) {
            ThirdPart::Utility::ObjectPool::Recycle(go);
        }
    }

    Zarn::UI::DollMachinePanel* machine_ = nullptr;
    // Steps until the battle is decided (the game pauses under the result screen).
    void FightToTheEnd() {
        for (int i = 0; i < 60 * 200 && Battle().IsFighting(); ++i) {
            PressWhenAffordable();
            World().Step();
        }
        ASSERT_FALSE(Battle().IsFighting()) << "the warm-up battle did not end";
    }
};

} // namespace

TEST_F(BattleScreenAllocation, ALaterWaveOfTheBattleScreenAllocatesNothing) {
    ASSERT_TRUE(TestSupport::AllocationCountingWorks());
    EnterMainCity();
    const int stage = Stage().CurStageId().Value();
    // Fought before: every template the screen shows has its instances and every glyph and digit
    // its place in the atlas.
    BeginBattle();
    FightToTheEnd();
    Battle().QuitBattle();
    Stage().CurStageId().SetValue(stage);
    Steps(2);
    BeginBattle();
    // The belt holds a doll for 30 s and gets one every 5 s: at most seven of one hero at once.
    for (const std::string& doll : Reg().GetModel<Zarn::Data::ICharacterData>().UsedDollUiNamLst()) {
        Prewarm(doll, 7, std::string(kMachine) + "/Dolls");
    }
    Prewarm("ShowDamage", 30, std::string(kBattle) + "/dmgTextParent");
    for (int i = 0; i < 60 * 60 && Stage().CurWaveNum() < 2; ++i) {
        PressWhenAffordable();
        World().Step();
    }
    ASSERT_EQ(Stage().CurWaveNum(), 2) << "the first wave was not cleared";
    // The second wave's arrival builds its enemies' cards; the frames after it are counted.
    for (int i = 0; i < 60 * 5 && Reg().GetModel<Zarn::Data::ICharacterData>().EnemyTrans().empty(); ++i) {
        World().Step();
    }
    Steps(10);
    int numbers = 0;
    auto count = Reg().RegisterEvent<Zarn::Event::SpawnDmgTextEvt>([&numbers](const auto&) { ++numbers; });
    const std::string before = TextOf(std::string(kBattle) + "/txtCountDown");
    long allocations = 0;
    int frames = 0;
    {
        TestSupport::AllocationScope scope;
        // Until the wave is cleared: the next wave's arrival is not a steady frame.
        for (; frames < 240 && Stage().CurWaveNum() == 2 &&
               !Reg().GetModel<Zarn::Data::ICharacterData>().EnemyTrans().empty();
             ++frames) {
            PressWhenAffordable();
            World().Step();
        }
        allocations = scope.Allocations();
    }
    count.UnRegister();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(frames, 60) << "too few steady frames to count";
    EXPECT_GT(numbers, 0) << "no damage number rose in the counted frames";
    EXPECT_NE(TextOf(std::string(kBattle) + "/txtCountDown"), before);
    EXPECT_GT(ActiveChildren(std::string(kBattle) + "/sliderParent"), 0);
}
