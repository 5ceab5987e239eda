// Scripts of input and checks (zarn --script FILE): a script either parses, with commands in line
// order, or is refused with the line at fault; one that parses is run on a small scene (a camera,
// a canvas with a button, a label and a text field) for at most 240 frames, and either ends, fails
// naming its line, or is still running.
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMostFrames = 240;

void BuildScene(Engine::World& world) {
    world.CreateObject("UICamera")->AddComponent<Engine::Camera>();
    Engine::GameObject* canvas = world.CreateUIObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    Engine::GameObject* start = world.CreateUIObject("Start", &canvas->transform());
    start->rectTransform()->SetSizeDelta({400.f, 120.f});
    start->AddComponent<Engine::Button>();
    Engine::GameObject* label = world.CreateUIObject("Count", &canvas->transform());
    label->AddComponent<Engine::Text>()->SetText("0");
    Engine::GameObject* name = world.CreateUIObject("Name", &canvas->transform());
    name->rectTransform()->SetSizeDelta({600.f, 100.f});
    auto* field = name->AddComponent<Engine::InputField>();
    Engine::GameObject* shown = world.CreateUIObject("Text", &name->transform());
    field->SetTextComponent(shown->AddComponent<Engine::Text>());
    Engine::GameObject* hidden = world.CreateUIObject("Hidden", &canvas->transform());
    hidden->SetActive(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto commands = Engine::ParseScript(text, &error);
    if (!commands) {
        if (error.empty() || error[0] < '1' || error[0] > '9') {
            __builtin_trap(); // a refusal names its line
        }
        return 0;
    }
    int line = 0;
    for (Engine::ScriptCommand& c : *commands) {
        if (c.line <= line) {
            __builtin_trap(); // lines go forward
        }
        line = c.line;
        if (c.kind == Engine::ScriptCommand::Kind::Screenshot) {
            c.text.clear(); // nothing is drawn here, and a fuzzer writes no files
        }
    }
    Engine::Input::Reset();
    {
        Engine::World world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
        BuildScene(world);
        Engine::ScriptRunner runner(world, nullptr, std::move(*commands), "fuzz.zscript");
        for (int i = 0; i < kMostFrames && !runner.finished(); ++i) {
            world.Step();
        }
        if (runner.failed() && runner.failure().rfind("fuzz.zscript:", 0) != 0) {
            __builtin_trap(); // a failure names the script and its line
        }
        if (runner.failed() != !runner.failure().empty()) {
            __builtin_trap();
        }
    }
    Engine::Input::Reset();
    return 0;
}
