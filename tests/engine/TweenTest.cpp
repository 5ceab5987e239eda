/*
 * Checks tweens that a World advances frame by frame: easing curves, end values, completion
 * callbacks, loops, delays, kills and the choice between game time and unscaled time. Most tests
 * give the World a fixed-step clock, so a number of frames stands for an exact time and the
 * expected value follows from simple arithmetic. Linear easing is set wherever a value is checked
 * halfway, because the share of time passed then equals the share of the way covered.
 */
#include "engine/Tween.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Tween, EasingsStartAtZeroAndEndAtOne) {
    // Walks the enum by number up to InOutBack, so an easing declared after that one would not be
    // covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0.f), 0.f, 1e-3f) << e;
        EXPECT_NEAR(Evaluate(ease, 1.f), 1.f, 1e-3f) << e;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "back overshoots";
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
}

TEST(Tween, LocalMoveReachesTargetAndCompletesOnce) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    GameObject* obj = world.CreateObject("o");
    int completed = 0;
    Tween t = Tweens::DoLocalMove(obj->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Five frames of 0.1 s are half of the one-second tween, so x stands at 5.
    world.StepFrames(5);
    EXPECT_NEAR(obj->transform().localPosition().x, 5.f, 1e-4f);
    // Runs half a second past the end, to show that x stops at the target and the callback does
    // not fire again.
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, GameTimeTweenStandsStillUnscaledOneRuns) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    Tweens::DoLocalMoveX(a->transform(), 1.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so the time scale of 0 stops only the
    // other one.
    Tweens::DoLocalMoveX(b->transform(), 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    world.SetTimeScale(0.f);
    world.StepFrames(5);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.f);
    EXPECT_NEAR(b->transform().localPosition().x, 0.5f, 1e-4f);
}

TEST(Tween, YoyoLoopsAndEndlessLoops) {
    World world(std::make_unique<FixedStepClock>(0.25f));
    GameObject* a = world.CreateObject("a");
    int done = 0;
    Tweens::DoLocalMoveX(a->transform(), 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    world.StepFrames(6); // 1.5 s: on the way back
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-4f);
    // Eight frames of 0.25 s make 2 s, one forward and one back, so x ends where it began. The
    // callback fires once for the whole run, not once per loop.
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.f);
    EXPECT_EQ(done, 1);

    GameObject* b = world.CreateObject("b");
    Tween endless = Tweens::DoScale(b->transform(), 2.f, 0.5f).SetLoops(-1);
    // 25 seconds cover fifty rounds of 0.5 s, and the tween is still active; only Kill ends it.
    world.StepFrames(100);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST(Tween, DiesWithItsTargetAndKillCanComplete) {
    World world;
    GameObject* a = world.CreateObject("a");
    int done = 0;
    Tweens::DoLocalMoveY(a->transform(), 5.f, 1.f).OnComplete([&] { ++done; });
    world.Destroy(a);
    // Gives the one-second tween time to finish if it had outlived its target; the callback must
    // stay silent.
    world.StepFrames(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);

    GameObject* b = world.CreateObject("b");
    Tween t = Tweens::DoLocalMoveY(b->transform(), 5.f, 1.f).OnComplete([&] { ++done; });
    // Kill(true) jumps to the end value and runs the callback at once, without a frame being
    // stepped.
    t.Kill(true);
    EXPECT_FLOAT_EQ(b->transform().localPosition().y, 5.f);
    EXPECT_EQ(done, 1);
}

TEST(Tween, DelayStartsFromTheValueAtStart) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    GameObject* a = world.CreateObject("a");
    Tweens::DoLocalMoveX(a->transform(), 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.StepFrames(3);
    a->transform().SetLocalPosition({4, 0, 0}); // moved during the delay: the tween starts here
    world.StepFrames(2);                        // delay over exactly, no progress yet
    EXPECT_NEAR(a->transform().localPosition().x, 4.f, 1e-4f);
    // Half of the way from 4 to 10 gives 4 + 6 * 0.5 = 7. A start value taken when the tween was
    // created would give 5.
    world.StepFrames(5);
    EXPECT_NEAR(a->transform().localPosition().x, 7.f, 1e-3f);
}

TEST(Tween, TimeScaleTweenRunsOnRealTime) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    world.SetTimeScale(1.f);
    // On game time this tween would slow itself down as the scale falls. On real time it is done
    // after five of the ten frames.
    Tweens::DoTimeScale(0.2f, 0.5f).SetEase(Ease::Linear);
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(world.timeScale(), 0.2f);
}

// A finished tween's slot goes to the next tween at once; the next one still runs at its own pace,
// whether it is started by the completion callback or right after a kill.
TEST(Tween, ATweenThatTakesAFreedSlotRunsOncePerFrame) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    GameObject* obj = world.CreateObject("o");
    float second = 0.f;
    Tweens::DoValue(0.f, 1.f, 0.5f, [](float) {}).OnComplete([&] {
        Tweens::DoValue(0.f, 1.f, 1.f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    world.StepFrames(5); // the first ends here and starts the second
    // A second advance within a single frame would put the value above 0.5.
    world.StepFrames(5);
    EXPECT_NEAR(second, 0.5f, 1e-4f) << "half of one second after five frames of 0.1 s";

    float third = 0.f;
    Tween killed = Tweens::DoLocalMoveX(obj->transform(), 5.f, 1.f);
    killed.Kill();
    Tweens::DoValue(0.f, 1.f, 1.f, [&](float v) { third = v; }).SetEase(Ease::Linear);
    // Three frames of 0.1 s give 0.3, although the tween started right after the kill.
    world.StepFrames(3);
    EXPECT_NEAR(third, 0.3f, 1e-4f);
}
