// Scripts of the skill-event editor (zarn-skill-editor --script FILE) and the times a designer
// types: a script either parses, with commands in line order, or is refused naming a line of the
// text; a time either becomes a stamp of 0 or more or is refused with a reason.
#include "editor/EditorScript.h"
#include "editor/SkillEditor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto parsed = Zarn::Editor::ParseEditorScript(text);
    if (const auto* commands = std::get_if<std::vector<Zarn::Editor::ScriptCommand>>(&parsed)) {
        int line = 0;
        for (const auto& c : *commands) {
            if (c.line <= line || c.line > lines || c.words.empty()) {
                __builtin_trap(); // lines go forward, every command has its word
            }
            line = c.line;
        }
    } else {
        const auto& error = std::get<Zarn::Editor::ScriptError>(parsed);
        if (error.line < 1 || error.line > lines || error.message.empty()) {
            __builtin_trap(); // a refusal names a line of the text and why
        }
    }
    std::string why;
    const auto stamp = Zarn::Editor::TimeStampFromText(text.substr(0, 64), &why);
    if (stamp ? *stamp < 0 : why.empty()) {
        __builtin_trap();
    }
    return 0;
}
