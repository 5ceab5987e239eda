// Replays: the tape's text form reads back to the same tape, bad tapes are refused with their
// line, and a recorded scene played again ends with the same state hash.
#include "engine/platform/InputTape.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(InputTape, TextReadsBackToTheSameTape) {
    InputTape tape;
    tape.seed = 18446744073709551615ull;
    tape.dt = 0.016;
    auto entry = [](int64_t frame, InputTape::Entry::Kind kind) {
        InputTape::Entry e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    auto clock = entry(1, InputTape::Entry::Kind::Clock);
    clock.utcMs = 1798926939214.9009;
    clock.localOffsetMs = -3600000;
    auto down = entry(2, InputTape::Entry::Kind::Pointer);
    down.pointer = {PointerEventType::Down, {69.9999847f, 50.25f}, {}};
    auto scroll = entry(2, InputTape::Entry::Kind::Pointer);
    scroll.pointer = {PointerEventType::Scroll, {1.f, 2.f}, {0.f, -3.f}};
    auto key = entry(3, InputTape::Entry::Kind::Key);
    key.key = {KeyCode::Return, true, true};
    auto text = entry(3, InputTape::Entry::Kind::Text);
    text.text = "勇者 \"1\"\n";
    tape.entries = {clock, down, scroll, key, text};
    tape.endFrame = 9;
    tape.hash = 0x0123456789abcdefull;
    std::string error;
    const auto back = InputTape::Parse(tape.ToText(), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->ToText(), tape.ToText());
    EXPECT_EQ(back->seed, tape.seed);
    EXPECT_EQ(back->entries[0].utcMs, clock.utcMs);
    EXPECT_EQ(back->entries[1].pointer.position.x, 69.9999847f);
    EXPECT_TRUE(back->entries[3].key.repeat);
    EXPECT_EQ(back->entries[4].text, text.text);
    EXPECT_EQ(back->hash, tape.hash);

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"zarn-replay 2\nend 1 hash 0000000000000000\n", "1: not a replay"},
        {"zarn-replay 1\nseed 1\ndt 0.016\n5 move 1 2\n", "4: the tape has no end line"},
        {"zarn-replay 1\n5 move 1 2\n4 up 1 2\nend 5 hash 0000000000000000\n", "3: expected a frame number"},
        {"zarn-replay 1\n1 move 1 nan\nend 1 hash 0000000000000000\n", "2: a malformed move entry"},
        {"zarn-replay 1\n1 key Hyper down\nend 1 hash 0000000000000000\n", "2: a malformed key entry"},
        {"zarn-replay 1\n1 text 4\nend 1 hash 0000000000000000\n", "2: a malformed text entry"},
        {"zarn-replay 1\n1 jump 1\nend 1 hash 0000000000000000\n", "2: unknown entry \"jump\""},
        {"zarn-replay 1\ndt 0\nend 1 hash 0000000000000000\n", "2: dt"},
        {"zarn-replay 1\n3 up 1 2\nend 2 hash 0000000000000000\n", "3: expected \"end FRAME hash HEX\""},
        {"zarn-replay 1\nend 1 hash 00\n", "2: expected \"end FRAME hash HEX\""},
        {"zarn-replay 1\nend 1 hash 0000000000000000\n1 up 1 2\n", "3: nothing may follow"},
    };
    for (const Bad& b : bad) {
        std::string why;
        EXPECT_FALSE(InputTape::Parse(b.text, &why).has_value()) << b.text;
        EXPECT_EQ(why.rfind(b.message, 0), 0u) << b.text << " -> " << why;
    }
}

// A replay file is bounded: its size (a device without end included), its frames and its clock.
TEST(InputTape, AFileBeyondItsBoundsIsRefusedWithTheReason) {
    std::string why;
    EXPECT_FALSE(InputTape::ReadFile("/dev/zero", &why).has_value());
    EXPECT_EQ(why, "/dev/zero: larger than 64 MiB; not a replay of this game");

    TestSupport::TempDir dir;
    const std::string missing = (dir / "none.zreplay").string();
    EXPECT_FALSE(InputTape::ReadFile(missing, &why).has_value());
    EXPECT_EQ(why, missing + ": cannot be read");

    struct Bad {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::string end = "end 1 hash 0000000000000000\n";
    const Bad bad[] = {
        {"entry_frame", "zarn-replay 1\n10000001 move 1 2\nend 10000001 hash 0000000000000000\n",
         ":2: frame 10000001 is beyond the last a replay may have, 10000000"},
        {"end_frame", "zarn-replay 1\nend 9223372036854775807 hash 0000000000000000\n",
         ":2: expected \"end FRAME hash HEX\""},
        {"clock_past_9999", "zarn-replay 1\n1 clock 1e300 0\n" + end, ":2: a malformed clock entry"},
        {"clock_before_1970", "zarn-replay 1\n1 clock -1 0\n" + end, ":2: a malformed clock entry"},
        {"zone_offset", "zarn-replay 1\n1 clock 0 93600001\n" + end, ":2: a malformed clock entry"},
        {"no_end", "zarn-replay 1\n1 clock 0 0\n", ":2: the tape has no end line"},
    };
    for (const Bad& b : bad) {
        const std::string file = (dir / (std::string(b.name) + ".zreplay")).string();
        TestSupport::WriteText(file, b.text);
        EXPECT_FALSE(InputTape::ReadFile(file, &why).has_value()) << b.name;
        EXPECT_EQ(why.rfind(file + b.message, 0), 0u) << b.name << " -> " << why;
    }
    // At the bounds a tape reads.
    const std::string edge = (dir / "edge.zreplay").string();
    TestSupport::WriteText(edge, "zarn-replay 1\n1 clock 253402300799999 -93600000\n10000000 move 1 2\n"
                                 "end 10000000 hash 0000000000000000\n");
    const auto tape = InputTape::ReadFile(edge, &why);
    ASSERT_TRUE(tape.has_value()) << why;
    EXPECT_EQ(tape->endFrame, 10000000);
}

TEST(InputTape, PlayedAgainTheSceneEndsWithTheRecordedHash) {
    // A label that shows the keys and taps of each frame and the wall clock's second.
    struct Scene {
        World world{std::make_unique<FixedStepClock>(0.016f)};
        Text* label = nullptr;
        int hook = 0;
        int begin = 0;
        Scene() {
            Input::Reset();
            GameObject* obj = world.CreateUIObject("Label");
            label = obj->AddComponent<Text>();
        }
        // In the input phase after what is registered before: the frame's input is published, then
        // the label reads it.
        void Watch(bool publish) {
            if (publish) {
                begin = world.AddPhaseHook(FramePhase::Input, [] { Input::BeginFrame(); });
            }
            hook = world.AddPhaseHook(FramePhase::Input, [this] {
                std::string seen = label->text();
                for (const auto& p : Input::pointerEvents()) {
                    seen += std::to_string(static_cast<int>(p.position.x)) + ",";
                }
                for (const auto& k : Input::keyEvents()) {
                    seen += std::string(KeyName(k.key)) + (k.down ? "v" : "^");
                }
                seen += std::to_string(static_cast<int64_t>(Clock::Source().UtcMilliseconds() / 1000.0) % 7);
                label->SetText(seen);
            });
        }
        ~Scene() {
            world.RemovePhaseHook(hook);
            if (begin != 0) {
                world.RemovePhaseHook(begin);
            }
            Input::Reset();
        }
    };
    InputTape recorded;
    std::string shown;
    {
        ShiftedWallClock shifted(Clock::Source());
        IWallClock* before = &Clock::Source();
        Clock::SetSource(&shifted);
        Scene s;
        s.Watch(false);
        InputRecorder recorder(s.world, 7, 0.016);
        for (int frame = 0; frame < 30; ++frame) {
            if (frame % 4 == 1) {
                Input::PointerDown({static_cast<float>(frame * 10), 5.f});
                Input::KeyDown(KeyCode::A);
                shifted.Shift(1500.0);
            }
            Input::BeginFrame(); // what the event system does first in the input phase
            s.world.Step();
        }
        recorded = recorder.Finish();
        shown = s.label->text();
        Clock::SetSource(before);
    }
    EXPECT_EQ(recorded.endFrame, 30);
    EXPECT_EQ(recorded.hash, [&] {
        Scene again;
        again.label->SetText(shown);
        return SceneStateHash(again.world);
    }()) << "the hash is what the scene shows";
    auto play = [](const InputTape& tape) {
        Scene s;
        InputPlayer player(s.world, tape);
        s.Watch(true);
        while (!player.finished()) {
            s.world.Step();
        }
        return SceneStateHash(s.world);
    };
    const auto tape = InputTape::Parse(recorded.ToText(), nullptr);
    ASSERT_TRUE(tape.has_value());
    EXPECT_EQ(play(*tape), recorded.hash);
    InputTape other = *tape;
    for (auto& e : other.entries) {
        if (e.kind == InputTape::Entry::Kind::Pointer) {
            e.pointer.position.x += 10.f;
            break;
        }
    }
    EXPECT_NE(play(other), recorded.hash) << "another input ends elsewhere";
}
