// Animators: states, triggers and bools, exit times, clip events at their times under speed
// changes, curves on the object and its children, restarts; the controller inside templates.
#include "engine/anim/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A claw: idle until "Catch", down for 1 s (event at the bottom), up for 1 s (event at the top).
constexpr const char* kClaw = R"({
  "defaultState": "CatchIdleAni",
  "parameters": [{"name": "Catch", "type": "trigger"}, {"name": "Show", "type": "bool", "default": true}],
  "states": [
    {"name": "CatchIdleAni", "clip": {"name": "claw_idle", "length": 2, "loop": true,
      "events": [{"time": 0.5, "function": "Tick"}]}},
    {"name": "CatchDown", "clip": {"name": "claw_down", "length": 1,
      "curves": [{"path": "Tip", "property": "position.y", "keys": [[0, 0], [1, -100]]}],
      "events": [{"time": 1, "function": "OnCatchReturn"}]}},
    {"name": "CatchUp", "clip": {"name": "claw_up", "length": 1,
      "curves": [{"path": "Tip", "property": "position.y", "keys": [[0, -100], [1, 0]]},
                 {"path": "", "property": "alpha", "curve": "stepped", "keys": [[0, 1], [0.5, 0.25]]}],
      "events": [{"time": 1, "function": "OnCatchEnd"}]}},
    {"name": "Hidden"}
  ],
  "transitions": [
    {"from": "CatchIdleAni", "to": "CatchDown", "trigger": "Catch"},
    {"from": "CatchDown", "to": "CatchUp", "exitTime": 1},
    {"from": "CatchUp", "to": "CatchIdleAni", "exitTime": 1},
    {"from": "*", "to": "Hidden", "conditions": [{"bool": "Show", "value": false}]}
  ]
})";

// Records the clip events it hears with the frame they arrived in; answers all but "Tick" unless
// told to, and sets the claw's speeds like the claw machine does.
class ClawHandler final : public Component, public IAnimationEventReceiver {
public:
    // Returning false leaves the event unanswered, and such a Tick is not recorded either, so
    // heard holds answered events alone. The speed changes happen inside the callback, in the very
    // frame the event arrives, on the Animator of the same object.
    bool OnAnimationEvent(std::string_view function) override {
        if (function == "Tick" && !answerTicks) {
            return false;
        }
        // The first Step is frame 1, so with 0.25 s frames an event at 0.5 s is recorded with
        // frame 2. The name arrives as a view, so it is copied into a string that stays valid
        // after the call.
        heard.push_back({std::string(function), world().frameCount()});
        if (driveSpeeds && function == "OnCatchReturn") {
            gameObject()->GetComponent<Animator>()->SetSpeed(0.5f); // carrying a doll
        }
        if (driveSpeeds && function == "OnCatchEnd") {
            gameObject()->GetComponent<Animator>()->SetSpeed(1.f);
        }
        return true;
    }
    struct Heard {
        std::string function;
        int64_t frame;
        // Comparing name and frame together lets a test match the whole list at once, so an extra,
        // missing or late event fails the same check.
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    bool driveSpeeds = false;
    bool answerTicks = true;
};

// Builds the objects that the clip paths in kClaw address: "Tip" is a child of the Animator's
// object, and the empty path is that object itself, whose CanvasGroup takes the alpha curve.
// Renaming the child or moving the group would part the curves from their targets. The pointers
// are plain and nothing is freed here, so the World must outlive this struct; the tests declare it
// first.
struct Claw {
    explicit Claw(World& world) {
        root = world.CreateObject("Claw");
        tip = world.CreateObject("Tip", &root->transform());
        group = root->AddComponent<CanvasGroup>();
        handler = root->AddComponent<ClawHandler>();
        animator = root->AddComponent<Animator>();
        // The default state is entered here and not at the first Step: tests find the claw in
        // CatchIdleAni before they run a frame.
        animator->SetControllerJson(kClaw);
    }
    GameObject* root;
    GameObject* tip;
    CanvasGroup* group;
    ClawHandler* handler;
    Animator* animator;
};

} // namespace

// Walks one whole catch in frames of an eighth of a second, which a float holds exactly, so eight
// of them add up to exactly 1 s. Frames 1 to 3 idle, 4 to 11 play the drop and 12 to 19 the rise.
TEST(Animator, TriggerStartsTheDropAndExitTimesChainTheStates) {
    World world(std::make_unique<FixedStepClock>(0.125f));
    Claw claw(world);
    ASSERT_NE(claw.animator->controller(), nullptr);
    EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni"));
    EXPECT_EQ(claw.animator->CurrentClip()->name, "claw_idle");
    EXPECT_FLOAT_EQ(claw.animator->CurrentClip()->length, 2.f);
    // Keeps Tick out of heard, which is compared below as a complete list.
    claw.handler->answerTicks = false;
    world.StepFrames(3);
    EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni")) << "no trigger, no drop";

    claw.animator->SetTrigger("Catch");
    // The trigger is taken before the frame's time is spent: this one frame leaves idle and
    // already plays 0.125 s of the drop, and 0.125 x -100 gives -12.5.
    world.Step();
    EXPECT_TRUE(claw.animator->IsInState("CatchDown"));
    EXPECT_FLOAT_EQ(claw.tip->transform().localPosition().y, -12.5f) << "the clip moves the child";
    world.Step();
    EXPECT_TRUE(claw.animator->IsInState("CatchDown")) << "the trigger was consumed by its transition";
    world.StepFrames(6); // 1 s into the drop
    EXPECT_TRUE(claw.animator->IsInState("CatchUp"));
    // Three idle frames and eight of the drop make frame 11. The event sits at the clip's very
    // end, where the exit time also lies, so it has to fire although the state is left in the same
    // frame. CatchUp then starts at time 0, and its first alpha key already applies.
    EXPECT_EQ(claw.handler->heard, (std::vector<ClawHandler::Heard>{{"OnCatchReturn", 11}}));
    EXPECT_FLOAT_EQ(claw.group->alpha(), 1.f);
    world.StepFrames(4); // half-way up: the stepped alpha key holds from 0.5
    EXPECT_FLOAT_EQ(claw.group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(claw.tip->transform().localPosition().y, -50.f);
    world.StepFrames(4);
    EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni"));
    EXPECT_EQ(claw.handler->heard.back(), (ClawHandler::Heard{"OnCatchEnd", 19}));
    // The idle clip has no curves, so nothing writes to Tip after the rise ends.
    EXPECT_FLOAT_EQ(claw.tip->transform().localPosition().y, 0.f) << "the up clip's last pose stays";
}

// An alpha curve fades the one component of its object that reaches furthest, whatever the order
// they were added in: a group, else a figure, else a picture; the others keep their alpha.
TEST(Animator, AlphaCurveFadesTheGroupElseTheFigureElseThePicture) {
    constexpr const char* kFade = R"({"defaultState": "Fade", "states": [{"name": "Fade",
      "clip": {"name": "fade", "length": 1, "curves": [{"path": "", "property": "alpha", "keys": [[0, 0.25], [1, 0.25]]}]}}]})";
    enum Part { Group, Figure, Picture };
    const struct {
        std::vector<Part> parts; // in the order they are added
        Part faded;
    } cases[] = {
        {{Picture}, Picture},
        {{Figure}, Figure},
        {{Group}, Group},
        {{Picture, Group}, Group},
        {{Group, Picture}, Group},
        {{Picture, Figure}, Figure},
        {{Figure, Picture}, Figure},
        {{Picture, Figure, Group}, Group},
    };
    for (const auto& c : cases) {
        World world(std::make_unique<FixedStepClock>(0.125f));
        GameObject* go = world.CreateUIObject("Faded");
        CanvasGroup* group = nullptr;
        SkeletonAnimation* figure = nullptr;
        Image* picture = nullptr;
        for (Part p : c.parts) {
            if (p == Group) {
                group = go->AddComponent<CanvasGroup>();
            } else if (p == Figure) {
                figure = go->AddComponent<SkeletonAnimation>();
            } else {
                picture = go->AddComponent<Image>();
            }
        }
        go->AddComponent<Animator>()->SetControllerJson(kFade);
        world.Step();
        const std::string where = "case of " + std::to_string(c.parts.size()) + " parts, faded " +
                                  std::to_string(static_cast<int>(c.faded));
        if (group != nullptr) {
            EXPECT_FLOAT_EQ(group->alpha(), c.faded == Group ? 0.25f : 1.f) << where;
        }
        if (figure != nullptr) {
            EXPECT_FLOAT_EQ(figure->color().a, c.faded == Figure ? 0.25f : 1.f) << where;
        }
        if (picture != nullptr) {
            EXPECT_FLOAT_EQ(picture->color().a, c.faded == Picture ? 0.25f : 1.f) << where;
        }
    }
}

// Both cases run 32 frames in all, enough for the slower claw, which is back at the top in frame
// 20. The idle loop then passes its Tick again, and answerTicks is off so that the list stays at
// two events.
TEST(Animator, SpeedChangesMoveWhenTheEventsArrive) {
    struct Case {
        const char* name;
        bool clawSpeeds; // 3 after the touch, 0.5 while carrying, 1 at the top
        int64_t returnFrame, endFrame;
    };
    // 0.125 s frames; the trigger is taken in frame 1 and the touch happens after frame 2.
    // Speed 1: the bottom at 1 s (frame 8), the top 1 s later (frame 16).
    // Speeds 3 / 0.5: 0.25 s + 2 x 0.375 s reaches the bottom in frame 4; 1 s at 0.5 takes 16
    // frames: the top in frame 20. The leftover of a frame carries over, so the times are exact.
    const Case cases[] = {{"SpeedOne", false, 8, 16}, {"ClawSpeeds", true, 4, 20}};
    for (const Case& c : cases) {
        World world(std::make_unique<FixedStepClock>(0.125f));
        Claw claw(world);
        claw.handler->answerTicks = false;
        claw.handler->driveSpeeds = c.clawSpeeds;
        claw.animator->SetTrigger("Catch");
        world.StepFrames(2);
        if (c.clawSpeeds) {
            claw.animator->SetSpeed(3.f); // a doll touched
        }
        world.StepFrames(30);
        // Asserted, not just expected, because the next lines index both elements.
        ASSERT_EQ(claw.handler->heard.size(), 2u) << c.name;
        EXPECT_EQ(claw.handler->heard[0], (ClawHandler::Heard{"OnCatchReturn", c.returnFrame})) << c.name;
        EXPECT_EQ(claw.handler->heard[1], (ClawHandler::Heard{"OnCatchEnd", c.endFrame})) << c.name;
        EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni")) << c.name;
    }
}

// The blocks share one timeline, and each starts where the last one left the clip. Reordering
// them, or changing a frame count, shifts the Ticks expected further down.
TEST(Animator, LoopingClipEventsBoolsSpeedZeroAndUnscaledTime) {
    World world(std::make_unique<FixedStepClock>(0.25f));
    Claw claw(world);
    world.StepFrames(12); // 3 s of a 2 s loop with its event at 0.5: at 0.5 and 2.5
    ASSERT_EQ(claw.handler->heard.size(), 2u);
    EXPECT_EQ(claw.handler->heard[0].frame, 2);
    EXPECT_EQ(claw.handler->heard[1].frame, 10);

    claw.animator->SetSpeed(0.f);
    world.StepFrames(20);
    EXPECT_EQ(claw.handler->heard.size(), 2u) << "speed 0 stands still";
    claw.animator->SetSpeed(1.f);

    world.SetTimeScale(0.f);
    world.StepFrames(8);
    EXPECT_EQ(claw.handler->heard.size(), 2u) << "game time stands still while paused";
    claw.animator->SetUnscaledTime(true);
    // The idle clip has played 3 s by now and was held there by speed 0 and then by the pause.
    // Eight unscaled frames take it from 3 s to 5 s, past the single Tick at 4.5 s.
    world.StepFrames(8);
    EXPECT_EQ(claw.handler->heard.size(), 3u) << "unscaled time runs while paused";

    // Show defaults to true, which has kept the "*" transition waiting until now. The new value
    // can be read back at once, but the state changes in the next Step. Hidden has no clip, hence
    // the null CurrentClip.
    claw.animator->SetBool("Show", false);
    EXPECT_FALSE(claw.animator->GetBool("Show"));
    world.Step();
    EXPECT_TRUE(claw.animator->IsInState("Hidden"));
    EXPECT_EQ(claw.animator->CurrentClip(), nullptr);
    world.StepFrames(3);
    EXPECT_TRUE(claw.animator->IsInState("Hidden")) << "\"*\" does not re-enter its own target";
}

// An animator at rest checks its condition transitions again after any change of its state or of
// a parameter, and only then may a transition fire.
TEST(Animator, ConditionsAreCheckedAgainAfterAnyChangeOfStateOrParameter) {
    struct Case {
        const char* name;
        std::function<void(World&, Animator&)> act; // after some frames at rest
        const char* state;                          // one frame later
    };
    const Case cases[] = {
        {"BoolOff", [](World&, Animator& a) { a.SetBool("Show", false); }, "Hidden"},
        {"BoolKept", [](World&, Animator& a) { a.SetBool("Show", true); }, "CatchIdleAni"},
        {"Trigger", [](World&, Animator& a) { a.SetTrigger("Catch"); }, "CatchDown"},
        {"TriggerTakenBack",
         [](World&, Animator& a) {
             a.SetTrigger("Catch");
             a.ResetTrigger("Catch");
         },
         "CatchIdleAni"},
        {"JumpOutOfTheBoolsState",
         [](World& w, Animator& a) {
             a.SetBool("Show", false);
             w.StepFrames(4); // at rest in Hidden
             a.Play("CatchIdleAni");
         },
         "Hidden"},
        {"JumpWithATriggerSetInAStateItDoesNotLeave",
         [](World& w, Animator& a) {
             a.Play("CatchUp");
             a.SetTrigger("Catch");
             w.Step(); // the trigger waits: it only leaves the idle state
             a.Play("CatchIdleAni");
         },
         "CatchDown"},
    };
    for (const Case& c : cases) {
        World world(std::make_unique<FixedStepClock>(0.125f));
        Claw claw(world);
        world.StepFrames(5);
        c.act(world, *claw.animator);
        world.Step();
        EXPECT_TRUE(claw.animator->IsInState(c.state))
            << c.name << ": in " << claw.animator->CurrentState()->name;
    }
}

// A child a clip moves may be freed while the clip plays: the animator goes on without it.
TEST(Animator, ChildFreedMidClipIsLeftAloneAndTheClipGoesOn) {
    World world(std::make_unique<FixedStepClock>(0.125f));
    Claw claw(world);
    claw.handler->answerTicks = false;
    claw.animator->SetTrigger("Catch");
    world.StepFrames(2);
    ObjectRef<GameObject> tip = claw.tip;
    world.Destroy(claw.tip);
    world.Step();
    EXPECT_FALSE(tip);
    world.CreateObject("Tip", &claw.root->transform()); // a new one of the same name is not bound
    world.StepFrames(10);                               // the bottom, then half-way up
    EXPECT_TRUE(claw.animator->IsInState("CatchUp"));
    EXPECT_FLOAT_EQ(claw.group->alpha(), 0.25f) << "the curves on the object itself still play";
    EXPECT_FLOAT_EQ(claw.root->transform().Find("Tip")->localPosition().y, 0.f);
    world.StepFrames(4);
    EXPECT_EQ(claw.handler->heard,
              (std::vector<ClawHandler::Heard>{{"OnCatchReturn", 8}, {"OnCatchEnd", 16}}));
}

TEST(Animator, BecomingActiveRestartsTheDefaultStateAndParameters) {
    World world(std::make_unique<FixedStepClock>(0.125f));
    Claw claw(world);
    claw.animator->SetTrigger("Catch");
    claw.animator->SetBool("Show", true);
    world.StepFrames(3);
    ASSERT_TRUE(claw.animator->IsInState("CatchDown"));
    // The drop is 0.375 s in at this point. No Step runs between these calls and the checks, so
    // the reset has to happen during the switch itself and not in a later frame.
    claw.root->SetActive(false);
    claw.root->SetActive(true);
    EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni"));
    EXPECT_FLOAT_EQ(claw.animator->stateTime(), 0.f);
    EXPECT_TRUE(claw.animator->GetBool("Show"));

    // The second argument is a share of the clip's length. Half of the rise from -100 to 0 puts
    // Tip at -50, again without a Step.
    EXPECT_TRUE(claw.animator->Play("CatchUp", 0.5f));
    EXPECT_FLOAT_EQ(claw.animator->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(claw.tip->transform().localPosition().y, -50.f) << "a jump poses at once";
}

TEST(Animator, MisuseIsWarnedAboutAndChangesNothing) {
    World world;
    Claw claw(world);
    Log::SetQuiet(true);
    // Created after the claw, so that messages from the setup are not counted. Quiet mode is
    // global and outlives the test, which is why it is switched back at the end.
    LogCapture log;
    claw.animator->SetTrigger("Drop");
    claw.animator->SetBool("Catch", true); // a trigger, not a bool
    EXPECT_FALSE(claw.animator->Play("Flying"));
    EXPECT_TRUE(claw.animator->IsInState("CatchIdleAni"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no trigger parameter \"Drop\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no bool parameter \"Catch\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Flying\""), 1);

    // An event nobody answers: one warning, however often it comes.
    claw.handler->answerTicks = false;
    claw.handler->heard.clear();
    // Five seconds pass the Tick at 0.5, 2.5 and 4.5 s: three unanswered events, yet one warning.
    world.RunFor(5.f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "clip event \"Tick\" has no receiver"), 1);
    Log::SetQuiet(false);
    EXPECT_EQ(Animator::StringToHash("CatchIdleAni"), Animator::StringToHash("CatchIdleAni"));
    EXPECT_NE(Animator::StringToHash("CatchIdleAni"), Animator::StringToHash("CatchDown"));
}

TEST(Animator, ControllerIsTemplateDataAndMalformedOnesNameTheirPlace) {
    World world(std::make_unique<FixedStepClock>(0.125f));
    // The controller is spliced in as a nested JSON object, not as a quoted string. The closing
    // text after it ends the fields, the component, the component list and the template, in that
    // order.
    const std::string tpl = std::string(R"({"name": "Claw", "children": [{"name": "Tip"}],
        "components": [{"type": "Animator", "fields": {"speed": 2, "controller": )") +
                            kClaw + "}}]}";
    std::string error;
    PrefabPtr p = PrefabTemplate::Parse("Claw", tpl, &error);
    ASSERT_NE(p, nullptr) << error;
    GameObject* a = p->Instantiate(world);
    GameObject* b = p->Instantiate(world);
    Animator* aa = a->GetComponent<Animator>();
    ASSERT_NE(aa, nullptr);
    EXPECT_FLOAT_EQ(aa->speed(), 2.f);
    EXPECT_TRUE(aa->IsInState("CatchIdleAni"));
    // Equal pointers mean one parsed controller for both, while state, triggers and time belong to
    // each instance: below, the trigger set on the first leaves the second idle.
    EXPECT_EQ(aa->controller(), b->GetComponent<Animator>()->controller())
        << "instances share the controller";
    aa->SetTrigger("Catch");
    // Two frames of 0.125 s at speed 2 play 0.5 s of the drop, which is half of -100.
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(a->transform().Find("Tip")->localPosition().y, -50.f) << "its own child, at speed 2";
    EXPECT_FLOAT_EQ(b->transform().Find("Tip")->localPosition().y, 0.f);

    struct Case {
        const char* controller;
        const char* message;
    };
    // A message gives the path of the controller field in the template, then a second path inside
    // the controller. The 1E400 case differs: its place is one unbroken path through the whole
    // template, so the two forms can't be merged into one prefix. In the exit time case the states
    // are valid by themselves, but "A" has no clip to measure the time against.
    const Case cases[] = {
        {R"({"states": []})",
         "/components/0/fields/controller: /states: an animator needs at least one state"},
        {R"({"states": [{"name": "A", "speed": 1E400}]})",
         "/components/0/fields/controller/states/0/speed: number 1E400 is outside the range of a double"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})",
         "/components/0/fields/controller: /defaultState: no state \"B\""},
        {R"({"states": [{"name": "A", "clip": {"name": "a", "length": 1,
            "curves": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
         "/components/0/fields/controller: /states/0/clip/curves/0/property: unknown property \"colour\""},
        {R"({"states": [{"name": "A", "clip": {"name": "a", "length": 1,
            "events": [{"time": 2, "function": "End"}]}}]})",
         "/components/0/fields/controller: /states/0/clip/events/0/time: time 2 lies outside the clip (0 to "
         "1)"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "trigger": "Go"}]})",
         "/components/0/fields/controller: /transitions/0/trigger: no trigger parameter \"Go\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "/components/0/fields/controller: /transitions/0/exitTime: an exit time needs a \"from\" state with "
         "a clip"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "/components/0/fields/controller: /transitions/0: a transition needs a trigger, a condition or an "
         "exit time"},
    };
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        const std::string bad =
            std::string(R"({"name": "Bad", "components": [{"type": "Animator", "fields": {"controller": )") +
            c.controller + "}}]}";
        // The error string is shared by the whole loop, so each failing Parse must replace what
        // the case before left there. The file name in the message comes from the name passed in,
        // with ".prefab" added.
        EXPECT_EQ(PrefabTemplate::Parse("Bad", bad, &error), nullptr) << c.controller;
        EXPECT_NE(error.find(std::string("Bad.prefab: ") + c.message), std::string::npos)
            << "got: " << error << "\nwanted: " << c.message;
    }
    Log::SetQuiet(false);
}
