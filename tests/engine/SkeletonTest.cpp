// The skeletal runtime: data files, the animation state (tracks, loops, events, mixing) and the
// pose a renderer reads.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A body with an arm; "idle" loops 1.2 s, "swing" 0.5 s with two events, "die" 1 s.
constexpr const char* kFigure = R"({
  "defaultMix": 0.2,
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 1,
     "shape": {"type": "roundedBox", "width": 0.4, "height": 0.6, "radius": 0.1, "color": "#FF0000", "order": 2}},
    {"name": "arm", "parent": "body", "x": 0.5,
     "shape": {"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "color": "#00FF00", "order": 1}},
    {"name": "head", "parent": "body", "y": 0.5,
     "shape": {"type": "ellipse", "width": 0.3, "height": 0.3, "order": 3}}
  ],
  "animations": [
    {"name": "idle", "duration": 1.2,
     "bones": {"body": {"translate": [{"time": 0, "x": 0}, {"time": 1.2, "x": 1.2}]}},
     "events": [{"time": 0.3, "name": "step", "int": 7}]},
    {"name": "swing", "duration": 0.5,
     "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]},
               "body": {"color": [{"time": 0, "color": "#FFFFFF", "curve": "stepped"},
                                  {"time": 0.25, "color": "#808080"}, {"time": 0.5, "color": "#000000"}]}},
     "events": [{"time": 0.4, "name": "b"}, {"time": 0.1, "name": "a"}]},
    {"name": "die", "duration": 1.0,
     "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]}}}
  ]
})";

// Each call parses a fresh copy, so no test shares skeleton data with another. A parse failure is
// recorded without stopping the test, and null goes back to the caller, which is why the first
// data test asserts the pointer before reading through it.
SkeletonDataPtr Figure() {
    std::string error;
    SkeletonDataPtr d = SkeletonData::Parse("Figure_Skeleton.json", kFigure, &error);
    EXPECT_NE(d, nullptr) << error;
    return d;
}

// Names of the events the state reported, in order.
struct Recorder {
    std::vector<std::string> events;
    int completes = 0;
    // The handlers capture this recorder's address, so it must stay alive and in place while the
    // state is being updated. Attaching assigns both handlers, so a state reports to one recorder
    // at a time.
    void Attach(AnimationState& s) {
        s.onEvent = [this](const TrackEntry&, const EventKey& e) { events.push_back(e.name); };
        s.onComplete = [this](const TrackEntry&) { ++completes; };
    }
};

} // namespace

TEST(SkeletonData, ReadsBonesShapesAndAnimationsInDataOrder) {
    SkeletonDataPtr d = Figure();
    ASSERT_NE(d, nullptr);
    // The name is the file name handed to Parse without its ".json" ending. The warning about an
    // unknown animation quotes the same short name.
    EXPECT_EQ(d->name(), "Figure_Skeleton");
    ASSERT_EQ(d->Bones().size(), 4u);
    // Parents are indexes into the same bone list: the arm is bone 2 and its parent, the body, is
    // bone 1. A parent has to be listed before its children, which lets a single forward pass
    // compute the whole hierarchy.
    EXPECT_EQ(d->Bones()[2].parent, 1);
    EXPECT_EQ(d->Bones()[1].shape.type, ShapeType::RoundedBox);
    EXPECT_FLOAT_EQ(d->Bones()[1].shape.radius, 0.1f);
    EXPECT_EQ(d->Bones()[2].shape.points.size(), 3u);
    EXPECT_EQ(d->Bones()[0].shape.type, ShapeType::None);
    // Back to front by shape order: arm (1), body (2), head (3); the root draws nothing.
    const std::vector<uint16_t> order(d->DrawOrder().begin(), d->DrawOrder().end());
    // The draw order holds bone indexes, not shape orders. Sorting arm (order 1), body (order 2)
    // and head (order 3) gives bones 2, 1, 3, and bone 0 is left out because it has no shape.
    EXPECT_EQ(order, (std::vector<uint16_t>{2, 1, 3}));
    ASSERT_EQ(d->Animations().size(), 3u);
    EXPECT_EQ(d->Animations()[0].name, "idle");
    EXPECT_EQ(d->Animations()[2].name, "die");
    EXPECT_FLOAT_EQ(d->FindAnimation("swing")->duration, 0.5f);
    // The figure lists "b" at 0.4 before "a" at 0.1, so finding "a" first proves the parser sorts
    // the keys. Events that fire in play order depend on this.
    EXPECT_EQ(d->FindAnimation("swing")->events[0].name, "a") << "events are kept by time";
    EXPECT_EQ(d->FindAnimation("idle")->events[0].intValue, 7);
    EXPECT_EQ(d->FindAnimation("run"), nullptr);
    EXPECT_FLOAT_EQ(d->defaultMix(), 0.2f);
}

// Each case holds one mistake, and the expected text pins the path to the offending value, so a
// change to the wording or to the path format shows up here. Parse must return null for every case
// rather than a partly filled skeleton.
TEST(SkeletonData, MalformedFilesAreRefusedWithFileAnimationAndKey) {
    struct Case {
        // The message is matched as a substring, so a case may leave out the file or animation
        // prefix and check just the path and the reason.
        const char* json;
        const char* message;
    };
    // Some numbers sit just past a limit. A radius of 0.6 on a 1 by 1 box exceeds half the shorter
    // side, 0.5. The polygon (0,0), (2,0), (1,0.2), (1,2) turns left at point 1 and right at point
    // 2, so point 2 is the one named. The points (0,0), (1,1), (2,2) lie on one line and enclose
    // nothing.
    const Case cases[] = {
        {"[", "Bad.json: /0: not valid JSON"},
        {R"({"bones": [{"name": "r", "x": 1E400}]})",
         "Bad.json: /bones/0/x: number 1E400 is outside the range of a double"},
        {"[]", "Bad.json: /: expected an object, found an array"},
        {R"({"bones": []})", "Bad.json: /bones: a skeleton needs at least its root bone"},
        {R"({"bones": [{"name": "r"}], "extra": 1})",
         "Bad.json: /extra: unknown key \"extra\" of a skeleton"},
        {R"({"bones": [{"name": "r"}, {"name": "a"}]})", "Bad.json: /bones/1/parent: missing parent"},
        {R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"}]})",
         "Bad.json: /bones/1/parent: parent \"b\" is not a bone listed before"},
        {R"({"bones": [{"name": "r"}, {"name": "r", "parent": "r"}]})",
         "Bad.json: /bones/1/name: bone \"r\" is defined twice"},
        {R"({"bones": [{"name": "r", "x": "1"}]})",
         "Bad.json: /bones/0/x: expected a number, found a string"},
        {R"({"bones": [{"name": "r", "shape": {"type": "star"}}]})",
         "Bad.json: /bones/0/shape/type: unknown shape type \"star\""},
        {R"({"bones": [{"name": "r", "shape": {"type": "ellipse", "width": 1}}]})",
         "Bad.json: /bones/0/shape/height: missing height"},
        {R"({"bones": [{"name": "r", "shape": {"type": "roundedBox", "width": 1, "height": 1, "radius": 0.6}}]})",
         "Bad.json: /bones/0/shape/radius: corner radius 0.6 must lie within 0 and half the shorter side"},
        {R"({"bones": [{"name": "r", "shape": {"type": "polygon", "points": [[0,0],[2,0],[1,0.2],[1,2]]}}]})",
         "/bones/0/shape/points/2: the polygon is not convex here"},
        {R"({"bones": [{"name": "r", "shape": {"type": "polygon", "points": [[0,0],[1,1],[2,2]]}}]})",
         "/bones/0/shape/points: the polygon encloses no area"},
        {R"({"bones": [{"name": "r", "shape": {"type": "ellipse", "width": 1, "height": 1, "color": "#GG0000"}}]})",
         "Bad.json: /bones/0/shape/color: \"#GG0000\" is not a colour"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "run"}]})",
         "Bad.json: animation \"run\": /animations/0/duration: missing duration"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "run", "duration": 0}]})",
         "Bad.json: animation \"run\": /animations/0/duration: duration must be above 0"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "run", "duration": 1, "bones": {"arm": {}}}]})",
         "Bad.json: animation \"run\": /animations/0/bones/arm: no bone \"arm\" in this skeleton"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "hit1", "duration": 1,
             "bones": {"r": {"rotate": [{"time": 0.4, "angle": 1}, {"time": 0.2}]}}}]})",
         "Bad.json: animation \"hit1\": /animations/0/bones/r/rotate/1/time: key times must increase (0.2 "
         "after 0.4)"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "hit1", "duration": 1,
             "bones": {"r": {"rotate": [{"time": 0, "angel": 1}]}}}]})",
         "Bad.json: animation \"hit1\": /animations/0/bones/r/rotate/0/angel: unknown key \"angel\" of a "
         "key"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "die", "duration": 1,
             "events": [{"time": 1.5, "name": "end"}]}]})",
         "Bad.json: animation \"die\": /animations/0/events/0/time: time 1.5 lies outside the animation (0 "
         "to 1)"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 1}]})",
         "Bad.json: animation \"a\": /animations/1/name: defined twice"},
        {R"({"bones": [{"name": "r"}], "animations": [{"name": "a", "duration": 1,
             "bones": {"r": {"scale": [{"time": 0, "curve": "bezier"}]}}}]})",
         "/animations/0/bones/r/scale/0/curve: unknown curve \"bezier\" (linear, stepped)"},
    };
    // Quiet mode keeps the expected errors out of the test output, yet a LogCapture still counts
    // them. The switch is global, so it is turned back off after the loop; the checks inside are
    // non-fatal and cannot skip that.
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        // The capture and the error string are created anew for each case, so a message left by an
        // earlier case cannot satisfy a later one.
        LogCapture log;
        std::string error;
        EXPECT_EQ(SkeletonData::Parse("Bad.json", c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << "the refusal is logged as an error";
    }
    Log::SetQuiet(false);
}

// Track time is the unwrapped clock of an entry, separate from the position inside the animation.
// The loop shows that it passes the duration without completing, the one-shot that completion is
// reported once although updates go on.
TEST(AnimationState, LoopingTrackTimeGrowsPastTheDurationAndOneShotsCompleteOnce) {
    AnimationState state(Figure());
    Recorder rec;
    rec.Attach(state);
    TrackEntry* idle = state.SetAnimation(0, "idle", true);
    ASSERT_NE(idle, nullptr);
    for (int i = 0; i < 30; ++i) {
        state.Update(0.1f);
    }
    // Thirty steps of 0.1 s give 3.0, which is two and a half rounds of the 1.2 s loop. A wrapped
    // time would read 0.6 here.
    EXPECT_NEAR(idle->trackTime(), 3.0f, 1e-4f);
    EXPECT_EQ(rec.completes, 0) << "a loop does not complete";

    // The same recorder stays attached, so the count of one further down covers both entries: none
    // from the replaced loop and one from "die", which passes its 1 s end during the fifteen
    // steps.
    TrackEntry* die = state.SetAnimation(0, "die", false);
    for (int i = 0; i < 15; ++i) {
        state.Update(0.1f);
    }
    EXPECT_EQ(rec.completes, 1);
    EXPECT_TRUE(die->IsComplete());
    EXPECT_NEAR(die->trackTime(), 1.5f, 1e-4f) << "track time keeps counting";

    // The finished one-shot holds its last pose.
    const auto& bones = state.data()->Bones();
    std::vector<BoneLocal> pose(bones.size()), scratch(bones.size());
    // Apply works on top of the values it is given, so the pose has to start from each bone's
    // setup values and a white tint. Without this, bones that no animation touches would hold
    // default values.
    for (size_t i = 0; i < bones.size(); ++i) {
        pose[i] = {bones[i].position, bones[i].rotation, bones[i].scale, Color::White()};
    }
    state.Apply(pose, scratch);
    // At track time 1.5 the 0.2 s mix from "idle" is long over and the last rotate key, -90 at 1
    // s, applies in full.
    EXPECT_FLOAT_EQ(pose[1].rotation, -90.f);

    Log::SetQuiet(true);
    LogCapture log;
    // An unknown name yields null and one warning that names both the skeleton and the animation.
    // Callers that chain on the result of SetAnimation therefore need to know that the name
    // exists.
    EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "skeleton \"Figure_Skeleton\" has no animation \"fly\""), 1);
    EXPECT_EQ(state.SetAnimation(8, "idle", true), nullptr) << "tracks are 0..7";
    Log::SetQuiet(false);
    EXPECT_EQ(state.GetCurrent(0), die) << "a refused play leaves the track as it was";
}

// A key fires when the play head passes its time within a frame, not when a frame lands on it. The
// cases vary the frame length against the 0.5 s swing, whose keys lie at 0.1 and 0.4 in each
// round.
TEST(AnimationState, EventKeysCrossedBetweenFramesFireOnce) {
    struct Case {
        const char* name;
        float step;  // frame step
        float scale; // state time scale
        int frames;
        std::vector<std::string> expected;
    };
    // Traced for FasterThanTheAnimation: the first frame runs 0 to 0.72 and meets a (0.1), b (0.4)
    // and a again (0.6), which is dropped. The second runs to 1.44 and meets b (0.9), a (1.1) and
    // b (1.4), giving b, a. The third runs to 2.16 and meets a (1.6), b (1.9) and a (2.1), giving
    // a, b.
    const Case cases[] = {
        // 0.17 s frames: a at 0.17 (0.1 crossed), b in the frame that wraps at 0.51, a again at
        // 0.68 (0.18 into the second loop).
        {"ShortFrames", 0.17f, 1.f, 4, {"a", "b", "a"}},
        // One frame from 0.35 to 0.7 crosses the loop boundary: b of the first loop, a of the next.
        {"AcrossTheLoop", 0.35f, 1.f, 2, {"a", "b", "a"}},
        // Time scale 4 with 0.18 s frames: 0.72 s per frame, longer than the 0.5 s animation. Each
        // key fires at most once per frame, in the order the play head met them.
        {"FasterThanTheAnimation", 0.18f, 4.f, 3, {"a", "b", "b", "a", "a", "b"}},
        {"SeveralLoopsInOneFrame", 1.25f, 1.f, 1, {"a", "b"}},
        {"StandingStill", 0.2f, 0.f, 5, {}},
    };
    for (const Case& c : cases) {
        AnimationState state(Figure());
        Recorder rec;
        rec.Attach(state);
        state.SetAnimation(0, "swing", true);
        // The state's scale multiplies every step before the play head moves, so a scale of 0
        // turns five updates into no movement and no event fires, not even repeatedly at the same
        // spot.
        state.SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) {
            state.Update(c.step);
        }
        EXPECT_EQ(rec.events, c.expected) << c.name;
    }
}

TEST(AnimationState, OneShotEventsFireOnceAndAnEntryReplacedInACallbackStopsReporting) {
    AnimationState state(Figure());
    std::vector<std::string> seen;
    // This handler changes the track while Update is still reporting that track's events, so the
    // state must cope with an entry being replaced in the middle of its own event list.
    state.onEvent = [&](const TrackEntry&, const EventKey& e) {
        seen.push_back(e.name);
        if (e.name == "a") {
            state.SetAnimation(0, "die", false); // "b" of the replaced swing never fires
        }
    };
    state.SetAnimation(0, "swing", false);
    // One update of 0.6 s crosses a (0.1), b (0.4) and the end (0.5) together. The handler swaps
    // the track at a, so b must be dropped in this same update. The next update shows that the
    // outgoing swing does not report it late either.
    state.Update(0.6f);
    state.Update(0.6f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(state.GetCurrent(0)->animation()->name, "die");

    // A one-shot run past its end fires its keys once, even with later updates.
    AnimationState once(Figure());
    Recorder rec;
    rec.Attach(once);
    once.SetAnimation(0, "swing", false);
    // The ten updates reach 3 s. The first, to 0.3, crosses a; the second, to 0.6, crosses b and
    // the end; the other eight must add neither an event nor a completion.
    for (int i = 0; i < 10; ++i) {
        once.Update(0.3f);
    }
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rec.completes, 1);
}

// Setting the track time moves the starting point of the next crossing test as well, so the
// skipped stretch counts as never played.
TEST(AnimationState, JumpingThePlayHeadFiresNothingInBetween) {
    AnimationState state(Figure());
    Recorder rec;
    rec.Attach(state);
    TrackEntry* e = state.SetAnimation(0, "swing", false);
    // 0.45 lies beyond both keys, at 0.1 and 0.4, and the 0.01 s update then stops at 0.46, short
    // of the 0.5 s end. Neither an event nor a completion is due.
    e->SetTrackTime(0.45f);
    state.Update(0.01f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(rec.completes, 0);
}

TEST(AnimationState, StepsAndInterpolatesKeys) {
    AnimationState state(Figure());
    const auto& bones = state.data()->Bones();
    std::vector<BoneLocal> pose(bones.size()), scratch(bones.size());
    // Resets the pose to the setup values, jumps the play head and applies, so each sample is
    // independent of the one before. No Update is needed, since Apply reads the track time
    // directly.
    auto poseAt = [&](float t) {
        for (size_t i = 0; i < bones.size(); ++i) {
            pose[i] = {bones[i].position, bones[i].rotation, bones[i].scale, Color::White()};
        }
        state.GetCurrent(0)->SetTrackTime(t);
        state.Apply(pose, scratch);
    };
    state.SetAnimation(0, "swing", false);
    poseAt(0.125f);
    // 0.125 s is a quarter of the 0.5 s between the keys at 0 and 90 degrees, hence 22.5.
    EXPECT_FLOAT_EQ(pose[2].rotation, 22.5f) << "linear: a quarter of the way to 90";
    EXPECT_FLOAT_EQ(pose[1].tint.r, 1.f) << "stepped: holds its key until the next";
    poseAt(0.375f);
    // 0.375 s lies halfway between grey (#808080, 128 of 255) at 0.25 and black at 0.5, so half of
    // the grey remains. The stepped curve belongs to the first key alone and has no effect past
    // 0.25.
    EXPECT_NEAR(pose[1].tint.r, (128.f / 255.f) * 0.5f, 1e-5f) << "linear from grey to black";
    // The swing has no translate keys for the body, so the y of 1 written by the reset must come
    // through Apply unchanged.
    EXPECT_FLOAT_EQ(pose[1].position.y, 1.f) << "an untouched value keeps its setup";
}

// While two animations mix, the old one keeps running and loses weight as the new one gains it.
// The old entry is dropped once the mix time has passed.
TEST(AnimationState, ANewAnimationMixesInOverTheDefaultMix) {
    AnimationState state(Figure());
    const auto& bones = state.data()->Bones();
    std::vector<BoneLocal> pose(bones.size()), scratch(bones.size());
    auto apply = [&] {
        for (size_t i = 0; i < bones.size(); ++i) {
            pose[i] = {bones[i].position, bones[i].rotation, bones[i].scale, Color::White()};
        }
        state.Apply(pose, scratch);
    };
    state.SetAnimation(0, "idle", true);
    state.Update(0.6f); // body at x 0.6
    // No mix time is given, so the file's "defaultMix" of 0.2 s applies, and the new entry keeps a
    // link to "idle" as the one it mixes from.
    TrackEntry* die = state.SetAnimation(0, "die", false);
    EXPECT_EQ(die->mixingFrom()->name, "idle");
    // After 0.1 s both weights are 0.5. Idle moves the body 1 unit per second, so its 0.7 counts
    // as 0.35; die turns 90 degrees per second, so its -9 counts as -4.5.
    state.Update(0.1f); // half of the 0.2 s mix: idle at 0.7, die at 0.1
    apply();
    EXPECT_NEAR(pose[1].position.x, 0.5f * 0.7f, 1e-4f) << "idle's offset blends out";
    EXPECT_NEAR(pose[1].rotation, 0.5f * -9.f, 1e-4f) << "die's turn blends in";
    // Die now stands at 0.3 s, past the 0.2 s mix. It keys no translation, so the body's x falls
    // back to its setup value 0, and the full -27 degrees show.
    state.Update(0.2f);
    apply();
    EXPECT_EQ(die->mixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(pose[1].position.x, 0.f);
    EXPECT_NEAR(pose[1].rotation, -27.f, 1e-3f);
}

// The fixed clock makes every world step exactly 0.1 s, so the expected track times follow from
// plain multiplication and do not depend on the speed of the machine.
TEST(SkeletonAnimation, GameTimeStandsStillAtTimeScaleZeroUnscaledTimeRuns) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    // The data must be in the library before a component asks for it by name, because the lambda
    // plays "idle" right after setting the name.
    SkeletonDataLibrary::Add("Figure_Skeleton", Figure());
    auto make = [&](bool unscaled) {
        auto* s = world.CreateObject("fig")->AddComponent<SkeletonAnimation>();
        s->SetSkeletonDataName("Figure_Skeleton");
        s->SetUnscaledTime(unscaled);
        s->state().SetAnimation(0, "idle", true);
        return s;
    };
    SkeletonAnimation* game = make(false);
    SkeletonAnimation* real = make(true);
    world.SetTimeScale(0.f);
    world.StepFrames(5);
    EXPECT_FLOAT_EQ(game->state().GetCurrent(0)->trackTime(), 0.f);
    // Five steps of 0.1 s reach the unscaled figure in full although the world's scale is 0.
    EXPECT_NEAR(real->state().GetCurrent(0)->trackTime(), 0.5f, 1e-5f);

    // Own factor x state factor x game scale.
    world.SetTimeScale(0.5f);
    game->SetTimeScale(2.f);
    game->state().SetTimeScale(3.f);
    world.Step();
    // The entry is still at 0 after the frozen frames, so its track time equals this one step: 0.1
    // x 0.5 x 2 x 3 = 0.3.
    EXPECT_NEAR(game->state().GetCurrent(0)->trackTime(), 0.1f * 0.5f * 2.f * 3.f, 1e-5f);
    // The library is shared by the whole process, so it is emptied to keep this figure from being
    // found by later tests.
    SkeletonDataLibrary::Clear();
}

// The pose is what a renderer reads, so it has to combine the object's transform and layer, the
// component's own settings and the animated bones. UpdatePose is called by hand after each change,
// so no world step and no passing time is involved.
TEST(SkeletonAnimation, PoseIsInWorldSpaceWithFacingSortingAndColour) {
    World world(std::make_unique<FixedStepClock>(0.1f));
    GameObject* go = world.CreateObject("fig");
    go->transform().SetLocalPosition({10.f, 5.f, 0.f});
    go->SetLayer(3);
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->SetSkeletonData(Figure());
    s->SetSortingOrder(12);
    s->SetColor({1.f, 1.f, 1.f, 0.5f});
    s->UpdatePose();
    const SkeletonPose& pose = s->Pose();
    ASSERT_NE(pose.data, nullptr);
    ASSERT_EQ(pose.bones.size(), 4u);
    EXPECT_EQ(pose.sortingOrder, 12);
    EXPECT_EQ(pose.layer, 3);
    EXPECT_FALSE(pose.flipX);
    // The arm's origin: object (10, 5) + body (0, 1) + arm (0.5, 0).
    Vec2 arm = pose.bones[2].world.Apply({0.f, 0.f});
    EXPECT_FLOAT_EQ(arm.x, 10.5f);
    EXPECT_FLOAT_EQ(arm.y, 6.f);
    // The body's own #FF0000 is multiplied by its white tint and the figure's colour, which gives
    // (1, 0, 0, 0.5).
    EXPECT_FLOAT_EQ(pose.bones[1].color.r, 1.f);
    EXPECT_FLOAT_EQ(pose.bones[1].color.g, 0.f);
    EXPECT_FLOAT_EQ(pose.bones[1].color.a, 0.5f) << "the figure's colour fades every shape";

    // Facing left mirrors about the object's origin.
    s->SetScaleX(-1.f);
    s->UpdatePose();
    arm = s->Pose().bones[2].world.Apply({0.f, 0.f});
    // The arm sits 0.5 to the right of the object at x 10, so mirroring puts it at 10 - 0.5 = 9.5.
    EXPECT_FLOAT_EQ(arm.x, 9.5f);
    EXPECT_TRUE(s->Pose().flipX);
    // A mirrored transform has a negative determinant, which means polygon points run in the
    // opposite winding. Drawing code that depends on winding has to allow for that.
    EXPECT_LT(s->Pose().bones[2].world.Determinant(), 0.f);

    // A half turn of the object about y mirrors as well (enemies face the other way so).
    s->SetScaleX(1.f);
    go->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    s->UpdatePose();
    // Turning by 180 degrees about y negates x just as the negative scale does. The result passes
    // through sine and cosine, so it is compared with a tolerance.
    arm = s->Pose().bones[2].world.Apply({0.f, 0.f});
    EXPECT_NEAR(arm.x, 9.5f, 1e-5f);

    // The swing turns the arm a quarter turn by its end: the polygon's tip (1, 0) points up.
    go->transform().SetLocalEulerAngles({});
    // No mix from an empty track: the pose is the swing's own.
    s->state().SetAnimation(0, "swing", false)->SetTrackTime(0.5f);
    s->UpdatePose();
    // The arm's origin is (10.5, 6). Its local point (1, 0) turned by 90 degrees becomes (0, 1),
    // which puts the tip at (10.5, 7).
    const Vec2 tip = s->Pose().bones[2].world.Apply({1.f, 0.f});
    EXPECT_NEAR(tip.x, 10.5f, 1e-5f);
    EXPECT_NEAR(tip.y, 7.f, 1e-5f);
}

// The starting animation is a setting that takes effect when data arrives. Here the loop flag and
// the name are set first and the data last, and the track is already playing without a world step.
TEST(SkeletonAnimation, StartsItsTemplateAnimationAndWarnsAboutMissingData) {
    World world;
    SkeletonDataLibrary::Add("Figure_Skeleton", Figure());
    auto* s = world.CreateObject("fig")->AddComponent<SkeletonAnimation>();
    s->SetStartingLoop(false);
    s->SetStartingAnimation("swing");
    // Setting the data starts the stored animation, so the loop flag has to be in place before
    // this call for the entry to be a one-shot.
    s->SetSkeletonDataName("Figure_Skeleton");
    ASSERT_NE(s->state().GetCurrent(0), nullptr);
    EXPECT_EQ(s->state().GetCurrent(0)->animation()->name, "swing");
    EXPECT_FALSE(s->state().GetCurrent(0)->loop());

    Log::SetQuiet(true);
    LogCapture log;
    auto* missing = world.CreateObject("none")->AddComponent<SkeletonAnimation>();
    // An unknown data name is no hard failure: the component stays without data, its pose has a
    // null data pointer that readers must check, and a warning names what was looked for.
    missing->SetSkeletonDataName("Nobody_Skeleton");
    EXPECT_EQ(missing->skeletonData(), nullptr);
    EXPECT_EQ(missing->Pose().data, nullptr);
    EXPECT_GE(log.Count(LogLevel::Warning, "Nobody_Skeleton"), 1);
    world.StepFrames(2); // a figure without data updates harmlessly
    Log::SetQuiet(false);
    SkeletonDataLibrary::Clear();
}
