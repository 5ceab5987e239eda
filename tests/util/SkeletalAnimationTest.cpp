// The game's side of skeletal animation: UtiSkeletal and SkeletalAnimationHandler with the two
// speed factors, the animation-event relay, the test aid, and the animator conveniences.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "util/AnimationEvent.h"
#include "util/CommonUti.h"
#include "util/SkeletalAnimationHandler.h"
#include "util/TestPlayOneShot.h"
#include "util/UtiGeneral.h"
#include "util/UtiSkeletal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::SkeletonAnimation;
using ThirdPart::Utility::SkeletalAnimationHandler;
using Zarn::Uti::UtiSkeletal;

namespace {

// In idle the body rises 1.2 units in 1.2 s, so its height equals the track time in seconds and a
// pose can be checked against the time directly. The body is the second bone, index 1. The other
// two animations have a duration but move nothing.
constexpr const char* kHero = R"({"bones": [{"name": "root"}, {"name": "body", "parent": "root",
    "shape": {"type": "ellipse", "width": 1, "height": 1}}],
  "animations": [
    {"name": "idle", "duration": 1.2, "bones": {"body": {"translate": [{"time": 0}, {"time": 1.2, "y": 1.2}]}}},
    {"name": "attack1", "duration": 0.8},
    {"name": "die", "duration": 1.0}]})";

class SkeletalAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<Engine::World>(std::make_unique<Engine::FixedStepClock>(0.1f));
        std::string error;
        auto data = Engine::SkeletonData::Parse("Hero_Skeleton.json", kHero, &error);
        ASSERT_NE(data, nullptr) << error;
        hero_ = world_->CreateObject("Hero");
        GameObject* spine = world_->CreateObject("Spine", &hero_->transform());
        skeleton_ = spine->AddComponent<SkeletonAnimation>();
        skeleton_->SetSkeletonData(data);
        handler_ = spine->AddComponent<SkeletalAnimationHandler>();
        UtiSkeletal::OnRestartAct() = nullptr;
    }
    void TearDown() override {
        UtiSkeletal::OnRestartAct() = nullptr;
        world_.reset();
    }
    float TrackTime() { return skeleton_->state().GetCurrent(0)->trackTime(); }

    std::unique_ptr<Engine::World> world_;
    GameObject* hero_ = nullptr;
    SkeletonAnimation* skeleton_ = nullptr;
    SkeletalAnimationHandler* handler_ = nullptr;
};

} // namespace

// Just the sign of the input counts: -0.3 and -7 both give -1, and 5 gives 1. Zero keeps the last
// facing, so a figure that stops does not turn round.
TEST_F(SkeletalAnimationTest, FlipFollowsTheSignAndZeroKeepsTheFacing) {
    struct Case {
        float horizontal;
        float scale;
    };
    // In order, each starting from the facing the one before left.
    const Case cases[] = {{-0.3f, -1.f}, {0.f, -1.f}, {5.f, 1.f}, {0.f, 1.f}, {-7.f, -1.f}};
    for (const Case& c : cases) {
        handler_->SetFlip(c.horizontal);
        EXPECT_FLOAT_EQ(skeleton_->scaleX(), c.scale) << c.horizontal;
    }
}

TEST_F(SkeletalAnimationTest, LoopTimeAndProgressReduceTheTrackTimeAndReportTheRestart) {
    int restarts = 0;
    UtiSkeletal::OnRestartAct() = [&] { ++restarts; };
    handler_->PlayAnimationLoop("idle");
    skeleton_->state().GetCurrent(0)->SetTrackTime(3.f);
    EXPECT_NEAR(handler_->GetAniTrackTime(), 0.6f, 1e-5f);
    EXPECT_EQ(restarts, 1);
    EXPECT_NEAR(handler_->GetAniProgress(), 0.5f, 1e-5f);
    EXPECT_EQ(restarts, 1) << "the progress does not call back";

    skeleton_->state().GetCurrent(0)->SetTrackTime(0.4f);
    EXPECT_NEAR(handler_->GetAniTrackTime(), 0.4f, 1e-6f);
    EXPECT_EQ(restarts, 1) << "within the first loop nothing restarted";
    skeleton_->state().GetCurrent(0)->SetTrackTime(2.4f);
    EXPECT_NEAR(handler_->GetAniTrackTime(), 1.2f, 1e-5f) << "an exact multiple stops at the duration";
}

TEST_F(SkeletalAnimationTest, PlaysSetTheStateFactorAndSpeedsTheOwnOne) {
    // Two factors multiply into the speed. The play sets the one on the animation state,
    // SetAniSpeed the one on the skeleton, so a frame of 0.1 s advances by 0.1 x 2 x 0.5 = 0.1 s.
    handler_->PlayAnimationLoop("idle", 2);
    EXPECT_FLOAT_EQ(skeleton_->state().timeScale(), 2.f);
    EXPECT_EQ(handler_->GetCurrentAniName(), "idle");
    handler_->SetAniSpeed(0.5f);
    world_->Step();
    EXPECT_NEAR(TrackTime(), 0.1f, 1e-6f) << "effective speed 2 x 0.5 = 1";

    // Stop, then revert to the last speed asked for.
    handler_->StopAnimation();
    world_->StepFrames(3);
    EXPECT_NEAR(TrackTime(), 0.1f, 1e-6f);
    // The stop freezes the figure but is not stored as a speed, otherwise reverting would bring
    // back zero.
    EXPECT_FLOAT_EQ(handler_->lastAniSpeed(), 0.5f);
    handler_->RevertAnimation();
    EXPECT_FLOAT_EQ(skeleton_->timeScale(), 0.5f);

    // After a stop a new play stays still until revert.
    handler_->StopAnimation();
    handler_->PlayOneShot("attack1");
    // The play asks for the normal speed and that is remembered, replacing 0.5, but it does not
    // lift the stop.
    EXPECT_FLOAT_EQ(handler_->lastAniSpeed(), 1.f);
    world_->StepFrames(2);
    EXPECT_FLOAT_EQ(TrackTime(), 0.f);
    handler_->RevertAnimation();
    world_->StepFrames(2);
    // Two frames of 0.1 s at speed 1. The state factor of 2 from the first play must be gone by
    // now, or this would read 0.4.
    EXPECT_NEAR(TrackTime(), 0.2f, 1e-6f);
    EXPECT_FALSE(skeleton_->state().GetCurrent(0)->loop());
}

TEST_F(SkeletalAnimationTest, QueriesNamesDurationsJumpsAndSortingOrder) {
    EXPECT_EQ(handler_->GetCurrentAniName(), "") << "an empty track has nothing to report";
    EXPECT_FLOAT_EQ(handler_->GetCurrentAniDuration(), 0.f);
    EXPECT_FLOAT_EQ(handler_->GetAniTrackTime(), 0.f);
    EXPECT_EQ(handler_->GetAllAniName(), (std::vector<std::string>{"idle", "attack1", "die"}));
    EXPECT_TRUE(handler_->HasAnimation("die"));
    EXPECT_FALSE(handler_->HasAnimation("skill2"));
    EXPECT_FLOAT_EQ(handler_->GetAniDurationByName("attack1"), 0.8f);
    Engine::Log::SetQuiet(true);
    Engine::LogCapture log;
    // An unknown name gives 0 and a warning, so a caller that divides by the duration has to check
    // for it.
    EXPECT_FLOAT_EQ(handler_->GetAniDurationByName("skill2"), 0.f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "has no animation \"skill2\""), 1);
    Engine::Log::SetQuiet(false);

    handler_->PlayAnimationLoop("idle");
    EXPECT_FLOAT_EQ(handler_->GetCurrentAniDuration(), 1.2f);
    EXPECT_EQ(UtiSkeletal::GetCurrentAnimation(*skeleton_)->name, "idle");
    // Track 1 was never played, so there is no animation to return.
    EXPECT_EQ(UtiSkeletal::GetCurrentAnimation(*skeleton_, 1), nullptr);
    // Jumps to a share of the current duration: 0.5 x 1.2 s = 0.6 s. The body's height must match
    // without a step in between.
    handler_->PlayCurAniByNormalizedTime(0.5f);
    EXPECT_NEAR(TrackTime(), 0.6f, 1e-6f);
    EXPECT_NEAR(skeleton_->LocalPose()[1].position.y, 0.6f, 1e-5f) << "the pose follows the jump at once";

    handler_->SetSortingLayer(17);
    // The handler reports the new order at once, while the drawn pose takes it over when it is
    // next updated.
    EXPECT_EQ(handler_->GetSortingLayer(), 17);
    skeleton_->UpdatePose();
    EXPECT_EQ(skeleton_->Pose().sortingOrder, 17) << "after the pose is refreshed";
    // Both hashes have to agree, so an id made through one can be used with the other.
    EXPECT_EQ(SkeletalAnimationHandler::StringToHash("Show"), Engine::Animator::StringToHash("Show"));

    // A handler above its figure finds it below; one without any figure does nothing.
    auto* above = hero_->AddComponent<SkeletalAnimationHandler>();
    EXPECT_EQ(above->skeletonAni(), skeleton_);
    auto* lone = world_->CreateObject("Lone")->AddComponent<SkeletalAnimationHandler>();
    // With no skeleton to be found the play is ignored, and the name query answers as it does for
    // an empty track.
    lone->PlayOneShot("die");
    EXPECT_EQ(lone->GetCurrentAniName(), "");
}

TEST_F(SkeletalAnimationTest, TestPlayOneShotPlaysDieWhenPGoesDown) {
    // Static, so the key query can read it without capturing a local.
    static bool pDown = false;
    ThirdPart::Utility::TestPlayOneShot::SetKeyQuery([](char key) { return key == 'P' && pDown; });
    auto* aid = skeleton_->gameObject()->AddComponent<ThirdPart::Utility::TestPlayOneShot>();
    handler_->PlayAnimationLoop("idle");
    world_->StepFrames(2);
    EXPECT_EQ(handler_->GetCurrentAniName(), "idle");
    pDown = true;
    // The key is down for this one frame, which is enough to replace the loop with a single play
    // of die.
    world_->Step();
    pDown = false;
    EXPECT_EQ(handler_->GetCurrentAniName(), "die");
    EXPECT_FALSE(skeleton_->state().GetCurrent(0)->loop());
    // The aid found the handler on its own object; nothing was assigned by the test.
    EXPECT_EQ(aid->aniHandler.Get(), handler_);
    // The query is shared by all aids, so it is taken out again before the next test.
    ThirdPart::Utility::TestPlayOneShot::SetKeyQuery(nullptr);
}

TEST(AnimationEventRelay, ClipEventInvokesEveryListener) {
    Engine::World world(std::make_unique<Engine::FixedStepClock>(0.25f));
    GameObject* tip = world.CreateObject("Tip_Bg");
    auto* relay = tip->AddComponent<ThirdPart::Utility::AnimationEvent>();
    auto* animator = tip->AddComponent<Engine::Animator>();
    // The event sits at the very end of a clip of 1 s. At 0.25 s per frame three steps reach 0.75
    // s and call nobody; the fourth reaches 1.0 s and fires.
    animator->SetControllerJson(R"({"states": [{"name": "Show", "clip": {"name": "tip_show", "length": 1,
        "events": [{"time": 1, "function": "OnTriggerEvt"}]}}]})");
    relay->OnTriggerEvt(); // no listener: nothing happens
    std::vector<int> calls;
    relay->Handle.Register([&] { calls.push_back(1); });
    relay->Handle.Register([&] {
        calls.push_back(2);
        tip->SetActive(false); // the tip gives itself back inside the event
    });
    world.StepFrames(3);
    EXPECT_TRUE(calls.empty());
    world.Step();
    // Listeners run in the order they were registered. The second switches off the object whose
    // event is being handled, so the relay and the animator have to cope with that during the
    // call.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FALSE(relay->OnAnimationEvent("OnCatchEnd")) << "the relay answers only to its own name";
}

TEST(AnimatorConveniences, ClipNameLengthAndStateQueries) {
    Engine::World world;
    auto* animator = world.CreateObject("Claw")->AddComponent<Engine::Animator>();
    using Zarn::Uti::UtiGeneral;
    // Without a controller there is no state to ask, so the answers are an empty name and a length
    // of 0 instead of a failure.
    EXPECT_EQ(UtiGeneral::GetCurrentAniName(*animator), "");
    EXPECT_FLOAT_EQ(UtiGeneral::GetCurrentAniLength(*animator), 0.f);
    animator->SetControllerJson(
        R"({"states": [{"name": "CatchIdleAni", "clip": {"name": "claw_idle", "length": 1.5}},
        {"name": "Empty"}], "defaultState": "CatchIdleAni"})");
    EXPECT_EQ(UtiGeneral::GetCurrentAniName(*animator), "claw_idle");
    EXPECT_FLOAT_EQ(UtiGeneral::GetCurrentAniLength(*animator), 1.5f);
    EXPECT_TRUE(UtiGeneral::IsCurrentAniName(*animator, "CatchIdleAni"));
    EXPECT_FALSE(UtiGeneral::IsCurrentAniName(*animator, "claw_idle")) << "states, not clips";
    // The new state counts at once, with no step needed. It has no clip, so the clip name is empty
    // even though a state is playing.
    animator->Play("Empty");
    EXPECT_EQ(UtiGeneral::GetCurrentAniName(*animator), "");
}

TEST_F(SkeletalAnimationTest, SetCharacterUiAsDollOrOnScreen) {
    GameObject* plate = world_->CreateObject("Info", &hero_->transform());
    // Turned away first, so that the reset of the rotation to 0 can be seen.
    hero_->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    // Called with the root: it has to reach down to the skeleton on the Spine child and switch off
    // the Info child.
    Zarn::Uti::CommonUti::SetCharacterUi(hero_, true);
    EXPECT_FALSE(plate->activeSelf());
    EXPECT_FALSE(skeleton_->unscaledTime()) << "a doll follows game time";
    EXPECT_FLOAT_EQ(hero_->transform().localScale().y, 1.2f);
    EXPECT_FLOAT_EQ(hero_->transform().localPosition().x, -659.f);
    EXPECT_FLOAT_EQ(hero_->transform().localEulerAngles().y, 0.f);

    // Applied to the same object after the doll setup, so scale and position have to be written
    // again and not just left: 1.2 goes back to 1 and -659 to 0.
    Zarn::Uti::CommonUti::SetCharacterUi(hero_, false);
    EXPECT_TRUE(skeleton_->unscaledTime()) << "on a screen it follows real time";
    EXPECT_FLOAT_EQ(hero_->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(hero_->transform().localPosition().x, 0.f);
    Zarn::Uti::CommonUti::SetCharacterUi(nullptr); // harmless
}
