// The script runner: parsing (refused before anything runs) and driving a small scene.
#include "engine/platform/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "tests/engine/support/RenderFixture.h"
#include "tests/support/AssetFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;

// Parses one script that uses each command, then a table of scripts that must be refused with the
// line and the reason.
TEST(ScriptParse, EveryCommandAndItsErrors) {
    std::string error;
    const auto ok = ParseScript(R"(# a comment

tap Canvas/Start
drag "Canvas/Dropdown List/Item 1" 0 -120.5
key Return
text hello world
text "  padded  "
wait 0.5
frames 3
screenshot out.png
expect Canvas/Name text "a \"quoted\" text"
expect Canvas/Panel inactive
quit
)",
                                &error);
    ASSERT_TRUE(ok.has_value()) << error;
    ASSERT_EQ(ok->size(), 11u);
    EXPECT_EQ((*ok)[0].line, 3);
    EXPECT_EQ((*ok)[1].path, "Canvas/Dropdown List/Item 1");
    EXPECT_FLOAT_EQ((*ok)[1].delta.y, -120.5f);
    EXPECT_EQ((*ok)[2].key, KeyCode::Return);
    // Without quotes the text is the rest of the line; quotes keep the spaces at both ends, as the
    // next check shows.
    EXPECT_EQ((*ok)[3].text, "hello world");
    EXPECT_EQ((*ok)[4].text, "  padded  ");
    EXPECT_EQ((*ok)[8].text, "a \"quoted\" text");
    EXPECT_EQ((*ok)[9].check, ScriptCommand::Check::Inactive);

    struct Bad {
        const char* script;
        const char* message;
    };
    const Bad bad[] = {
        {"tap A\ntapp B\n", "2: unknown command \"tapp\""},
        {"wait -1", "1: wait"},
        {"wait nan", "1: wait"},
        {"frames 99999999999999999999", "1: frames"},
        {"frames 1.5", "1: frames"},
        {"drag A 1", "1: expected \"drag PATH DX DY\""},
        {"drag A inf 0", "1: drag"},
        {"hold A", "1: expected \"hold PATH SECONDS\""},
        {"hold A -1", "1: hold: SECONDS"},
        {"key Hyper", "1: unknown key \"Hyper\""},
        {"expect A visible", "1: expected"},
        {"tap \"A", "1: a quote is not closed"},
        {"quit now", "1: expected \"quit\""},
        {"monkey 1", "1: expected \"monkey SEED EVENTS\""},
        {"monkey -1 10", "1: monkey: SEED"},
        {"monkey 1 100000001", "1: monkey: EVENTS"},
        {"monkey 1 2.5", "1: monkey: EVENTS"},
        {"unwind Canvas/City", "1: expected \"unwind PATH NAME...\""},
    };
    for (const Bad& b : bad) {
        std::string why;
        EXPECT_FALSE(ParseScript(b.script, &why).has_value()) << b.script;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that why begins with the message.
        EXPECT_EQ(why.rfind(b.message, 0), 0u) << b.script << " -> " << why;
    }
}

namespace {

// A button that counts its clicks into a label, and a text field.
struct Scene {
    // The event system takes the world and the renderer by reference, so render has to be declared
    // before events: members are built in that order and destroyed in reverse.
    Scene() : render(540, 960), events(render.world, *render.renderer) {
        // Input is shared by the whole program, so keys or touches left by an earlier test are
        // dropped here and the scene's own in the destructor.
        Input::Reset();
        Image* bg = render.AddImage("Start", {0.f, 300.f}, {400.f, 120.f}, Color::White());
        auto* button = bg->gameObject()->AddComponent<Button>();
        GameObject* labelObj = render.world.CreateUIObject("Count", &render.canvasObject->transform());
        labelObj->rectTransform()->SetAnchoredPosition({0.f, 500.f});
        auto* label = labelObj->AddComponent<Text>();
        label->SetText("0");
        button->onClick().AddListener(
            [label] { label->SetText(std::to_string(std::stoi(label->text()) + 1)); });
        Image* field = render.AddImage("Name", {0.f, 0.f}, {600.f, 100.f}, Color::White());
        auto* input = field->gameObject()->AddComponent<InputField>();
        GameObject* shown = render.world.CreateUIObject("Text", &field->transform());
        shown->rectTransform()->SetSizeDelta({560.f, 80.f});
        auto* t = shown->AddComponent<Text>();
        // Keeps the text from catching the tap, which then goes to the field's image beneath it.
        t->SetRaycastTarget(false);
        input->SetTextComponent(t);
    }
    ~Scene() { Input::Reset(); }

    // Runs a script to its end (at most 600 frames).
    void Run(ScriptRunner& runner) {
        // The limit keeps a script that never finishes from hanging the test; it then shows as not
        // finished or without the expected failure.
        for (int i = 0; i < 600 && !runner.finished(); ++i) {
            render.world.Step();
        }
    }

    TestSupport::RenderScene render;
    EventSystem events;
};

// A script that does not parse is reported here and gives an empty list, so the caller can still
// go on.
std::vector<ScriptCommand> Parse(const char* text) {
    std::string error;
    auto c = ParseScript(text, &error);
    EXPECT_TRUE(c.has_value()) << error;
    return c ? *c : std::vector<ScriptCommand>{};
}

} // namespace

TEST(ScriptRun, TapTypeExpectAndScreenshot) {
    Scene s;
    TestSupport::TempDir dir;
    const std::string shot = (dir / "shot.png").string();
    const std::string script =
        "tap Canvas/Start\ntap Canvas/Start\nexpect Canvas/Count text \"2\"\n"
        "tap Canvas/Name\ntext Zarn 勇者\nkey Backspace\nexpect Canvas/Name text \"Zarn 勇\"\n"
        "key Return\nwait 0.25\nscreenshot " +
        shot + "\nexpect Canvas/Start active\nquit\ntap Canvas/Never\n";
    // Two taps take the label from 0 to 2. Backspace removes a whole character, though 者 is three
    // bytes in UTF-8. The tap after quit names an object that does not exist, so the run counts as
    // failed if quit does not end it.
    ScriptRunner runner(s.render.world, s.render.renderer.get(), Parse(script.c_str()), "run.txt");
    s.Run(runner);
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed()) << runner.failure();
    ASSERT_TRUE(std::filesystem::exists(shot));
    Bitmap png;
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string why;
    ASSERT_TRUE(png.Decode(bytes, &why)) << why;
    EXPECT_EQ(png.width(), 540);
    // The button is 300 units above the middle, 150 pixels at a scale of 0.5. Rows of the picture
    // count from the top, hence 480 - 150.
    EXPECT_TRUE(TestSupport::Near(png.At(270, 480 - 150), TestSupport::kWhite))
        << "the button is in the picture";
}

TEST(ScriptRun, AFailedExpectOrAnUnknownPathNamesTheLine) {
    {
        // Each case has its own block, so its scene is gone and the input reset before the next
        // one is built.
        Scene s;
        ScriptRunner runner(s.render.world, s.render.renderer.get(),
                            Parse("tap Canvas/Start\n\nexpect Canvas/Count text \"5\"\nquit\n"), "check.txt");
        s.Run(runner);
        EXPECT_TRUE(runner.failed());
        EXPECT_EQ(runner.failure(), "check.txt:3: expect Canvas/Count text: expected \"5\", found \"1\"");
    }
    {
        Scene s;
        ScriptRunner runner(s.render.world, s.render.renderer.get(), Parse("frames 2\ntap Canvas/Nope\n"),
                            "path.txt");
        s.Run(runner);
        EXPECT_TRUE(runner.failed());
        EXPECT_EQ(runner.failure(), "path.txt:2: no object at path \"Canvas/Nope\"");
    }
    {
        Scene s;
        // The path still finds the object when it is off: the first line passes, and the second is
        // refused as not active rather than as a missing object.
        s.render.world.Find("Canvas/Start")->SetActive(false);
        ScriptRunner runner(s.render.world, s.render.renderer.get(),
                            Parse("expect Canvas/Start inactive\ntap Canvas/Start\n"), "off.txt");
        s.Run(runner);
        EXPECT_EQ(runner.failure(), "off.txt:2: tap Canvas/Start: the object is not active");
    }
}

TEST(ScriptRun, MonkeyTapsWhatTakesInputTheSameWayForTheSameSeed) {
    auto count = [](const char* script) {
        Scene s;
        ScriptRunner runner(s.render.world, s.render.renderer.get(), Parse(script), "monkey.txt");
        runner.SetEventSystem(&s.events);
        s.Run(runner);
        EXPECT_TRUE(runner.finished());
        EXPECT_FALSE(runner.failed()) << runner.failure();
        return std::stoi(s.render.world.Find("Canvas/Count")->GetComponent<Text>()->text());
    };
    const int first = count("monkey 11 300\n");
    EXPECT_GT(first, 20) << "most taps land on the two elements that take input";
    EXPECT_EQ(count("monkey 11 300\n"), first);
    EXPECT_NE(count("monkey 12 300\n"), first);
    {
        Scene s;
        s.render.renderer->Prepare();
        const auto targets = s.events.InteractableTargets();
        std::vector<std::string> names;
        for (const auto& t : targets) {
            names.push_back(t.handler->name());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Start", "Name"})) << "the label takes no input";

        // A picture on the button takes the ray at the button's middle and hands the press to it;
        // the picture's own middle is under a badge drawn over it. The button still takes input.
        GameObject* face =
            s.render.world.CreateUIObject("Face", &s.render.world.Find("Canvas/Start")->transform());
        face->rectTransform()->SetSizeDelta({160.f, 60.f});
        face->rectTransform()->SetAnchoredPosition({60.f, 0.f});
        face->AddComponent<Image>();
        s.render.AddImage("Badge", {60.f, 300.f}, {20.f, 20.f}, Color::White());
        s.render.renderer->Prepare();
        names.clear();
        for (const auto& t : s.events.InteractableTargets()) {
            names.push_back(t.handler->name());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Start", "Name"}))
            << "the button once, through its picture";
        Scene none;
        ScriptRunner runner(none.render.world, none.render.renderer.get(), Parse("monkey 1 5\n"), "m.txt");
        none.Run(runner);
        EXPECT_EQ(runner.failure(), "m.txt:1: monkey: no event system to find the elements that take input");
    }
}

TEST(ScriptRun, UnwindClosesPopupsUntilTheGoalShowsOrNamesTheSoftLock) {
    struct Case {
        bool closes;    // the close button hides its popup
        bool goalShows; // the goal is active once no button shows
        const char* closeName;
        const char* failure;
    };
    const Case cases[] = {
        {true, true, "btnClose", ""},
        {false, true, "btnClose",
         "unwind.txt:1: unwind: still a button to tap after 30 taps (Canvas/Popup/btnClose): a soft lock"},
        {true, false, "btnClose",
         "unwind.txt:1: unwind: none of the buttons shows and Canvas/Start is inactive (a soft lock; on top "
         "takes input: Canvas/Name)"},
        // A close button of another name: the failure names it.
        {false, false, "btnClosePanel",
         "unwind.txt:1: unwind: none of the buttons shows and Canvas/Start is inactive (a soft lock; on top "
         "takes input: Canvas/Popup/btnClosePanel)"},
    };
    for (const Case& c : cases) {
        Scene s;
        Image* popup = s.render.AddImage("Popup", {0.f, 0.f}, {500.f, 500.f}, Color::White());
        popup->SetRaycastTarget(false);
        GameObject* close = s.render.world.CreateUIObject(c.closeName, &popup->transform());
        close->rectTransform()->SetSizeDelta({100.f, 60.f});
        close->AddComponent<Image>();
        GameObject* popupObj = popup->gameObject();
        close->AddComponent<Button>()->onClick().AddListener([popupObj, &c] {
            if (c.closes) {
                popupObj->SetActive(false);
            }
        });
        s.render.world.Find("Canvas/Start")->SetActive(c.goalShows);
        ScriptRunner runner(s.render.world, s.render.renderer.get(),
                            Parse("unwind Canvas/Start btnClose btnBack\n"), "unwind.txt");
        runner.SetEventSystem(&s.events);
        s.Run(runner);
        EXPECT_TRUE(runner.finished());
        EXPECT_EQ(runner.failure(), c.failure);
        EXPECT_EQ(popupObj->activeSelf(), !c.closes);
    }
}

TEST(ScriptRun, AScriptWithoutCommandsEndsAtOnce) {
    for (const char* text : {"", "# only a comment\n\n   \n# another\n"}) {
        Scene s;
        ScriptRunner runner(s.render.world, s.render.renderer.get(), Parse(text), "empty.txt");
        s.render.world.Step();
        EXPECT_TRUE(runner.finished()) << '"' << text << '"';
        EXPECT_FALSE(runner.failed()) << runner.failure();
    }
}

TEST(ScriptRead, TheFileIsBoundedAndParsed) {
    TestSupport::TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    std::string error;
    // At the limit: read and parsed (a long comment, then one command).
    const std::string atLimit = "#" + std::string(kMaxScriptBytes - 7, 'x') + "\nquit\n";
    ASSERT_EQ(atLimit.size(), kMaxScriptBytes);
    const auto ok = ReadScript(write("limit.zscript", atLimit), &error);
    ASSERT_TRUE(ok.has_value()) << error;
    ASSERT_EQ(ok->size(), 1u);
    EXPECT_EQ((*ok)[0].line, 2);

    struct Bad {
        std::string file;
        std::string message;
    };
    const Bad bad[] = {
        {write("long.zscript", atLimit + "\n"), "larger than 1024 KiB"},
        {"/dev/zero", "larger than 1024 KiB"}, // never ends
        {(dir / "missing.zscript").string(), "cannot be read"},
        {write("bad.zscript", "quit\nfly\n"), "2: unknown command \"fly\""},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(ReadScript(b.file, &error).has_value()) << b.file;
        EXPECT_NE(error.find(b.message), std::string::npos) << b.file << " -> " << error;
        EXPECT_EQ(error.rfind(b.file, 0), 0u) << "names the file: " << error;
    }
}
