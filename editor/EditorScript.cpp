#include "editor/EditorScript.h"

#include "api/SkillData.h"
#include "editor/SkillEditor.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace Zarn::Editor {
namespace {

// Words of a line; "..." keeps blanks. False for an unclosed quote.
bool Split(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size() || line[i] == '#') {
            break;
        }
        std::string word;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool Index(const std::string& word, std::size_t& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool IsNumber(const std::string& word) {
    return NumberFromText(word).has_value();
}

bool OneOf(const std::string& word, std::initializer_list<std::string_view> options) {
    for (std::string_view o : options) {
        if (word == o) {
            return true;
        }
    }
    return false;
}

// "" when the command's words are well formed, else why not.
std::string Check(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    const std::size_t n = w.size() - 1;
    std::size_t index = 0;
    auto count = [&](std::size_t want) {
        return n == want ? std::string() : fmt::format("{} takes {} argument(s)", c, want);
    };
    if (OneOf(c, {"add", "undo", "redo", "save", "press", "play", "quit"})) {
        return count(0);
    }
    if (OneOf(c, {"hero", "animation", "screenshot"})) {
        return count(1);
    }
    if (OneOf(c, {"seek", "advance"})) {
        if (!count(1).empty()) {
            return count(1);
        }
        return IsNumber(w[1]) ? "" : c + " needs a number of seconds";
    }
    if (c == "facing") {
        return n == 1 && OneOf(w[1], {"left", "right"}) ? "" : "facing takes left or right";
    }
    if (c == "answer") {
        return n == 1 && OneOf(w[1], {"save", "discard", "cancel"}) ? ""
                                                                    : "answer takes save, discard or cancel";
    }
    if (c == "delete") {
        return n == 1 && Index(w[1], index) ? "" : "delete takes an event index";
    }
    if (c == "move") {
        return n == 2 && Index(w[1], index) && IsNumber(w[2]) ? "" : "move takes an event index and seconds";
    }
    if (c == "set") {
        return n == 3 && Index(w[1], index) && EventFieldNamed(w[2])
                   ? ""
                   : "set takes an index, a field and a value";
    }
    if (c == "expect") {
        if (n == 0) {
            return "expect needs what to check";
        }
        const std::string& what = w[1];
        if (OneOf(what, {"hero", "animation"})) {
            return n == 2 ? "" : "expect " + what + " takes a name";
        }
        if (OneOf(what, {"events", "shown", "pending", "warnings"})) {
            return n == 2 && Index(w[2], index) ? "" : "expect " + what + " takes a count";
        }
        if (OneOf(what, {"dirty", "prompt"})) {
            return n == 2 && OneOf(w[2], {"yes", "no"}) ? "" : "expect " + what + " takes yes or no";
        }
        if (what == "event") {
            return n == 4 && Index(w[2], index) && EventFieldNamed(w[3])
                       ? ""
                       : "expect event takes an index, a field and a value";
        }
        if (what == "issue") {
            return n == 3 && Index(w[2], index) ? "" : "expect issue takes an index and none or a text";
        }
        if (what == "saved") {
            return n == 4 && Index(w[4], index) ? "" : "expect saved takes a hero, an animation and a count";
        }
        return "unknown check " + what;
    }
    return "unknown command " + c;
}

std::string Shown(const Data::AniEvt& e, EventField field) {
    switch (field) {
    case EventField::Time:
        return TimeText(e.timeStamp);
    case EventField::Effect:
        return e.evtId;
    case EventField::X:
        return fmt::format("{}", e.x);
    case EventField::Y:
        return fmt::format("{}", e.y);
    case EventField::ScaleX:
        return fmt::format("{}", e.scaleX);
    case EventField::ScaleY:
        return fmt::format("{}", e.scaleY);
    }
    return {};
}

bool SameShown(const std::string& shown, const std::string& want, EventField field) {
    if (field == EventField::Effect || field == EventField::Time) {
        return shown == want;
    }
    const auto a = NumberFromText(shown);
    const auto b = NumberFromText(want);
    return a && b && *a == *b;
}

StepResult Fail(std::string* message, std::string text) {
    *message = std::move(text);
    return StepResult::Failed;
}

StepResult Expect(SkillEditor& editor, const std::vector<std::string>& w, std::string* message) {
    const std::string& what = w[1];
    std::size_t n = 0;
    auto yes = [&](bool value) { return value == (w[2] == "yes"); };
    const std::vector<Data::AniEvt>* events = editor.Events();
    const std::size_t eventCount = events ? events->size() : 0;
    if (what == "hero" && editor.HeroName() != w[2]) {
        return Fail(message, fmt::format("the hero is \"{}\"", editor.HeroName()));
    }
    if (what == "animation" && editor.Animation() != w[2]) {
        return Fail(message, fmt::format("the animation is \"{}\"", editor.Animation()));
    }
    if (what == "events" && Index(w[2], n) && eventCount != n) {
        return Fail(message, fmt::format("{} events on {}", eventCount, editor.Animation()));
    }
    if (what == "shown" && Index(w[2], n) && editor.ShownEffects().size() != n) {
        return Fail(message, fmt::format("{} effects shown", editor.ShownEffects().size()));
    }
    if (what == "pending" && Index(w[2], n) && editor.PendingEffects() != n) {
        return Fail(message, fmt::format("{} effects pending", editor.PendingEffects()));
    }
    if (what == "warnings" && Index(w[2], n) && static_cast<std::size_t>(editor.WarningCount()) != n) {
        return Fail(message, fmt::format("{} warnings", editor.WarningCount()));
    }
    if (what == "dirty" && !yes(editor.Dirty())) {
        return Fail(message, editor.Dirty() ? "the document has unsaved changes" : "nothing is unsaved");
    }
    if (what == "prompt" && !yes(editor.Prompt().has_value())) {
        return Fail(message,
                    editor.Prompt() ? "a question is open: " + *editor.Prompt() : "no question is open");
    }
    if (what == "event") {
        Index(w[2], n);
        if (n >= eventCount) {
            return Fail(message, fmt::format("no event {} ({} events)", n, eventCount));
        }
        const EventField field = *EventFieldNamed(w[3]);
        const std::string shown = Shown((*events)[n], field);
        if (!SameShown(shown, w[4], field)) {
            return Fail(message, fmt::format("event {} {} is \"{}\"", n, w[3], shown));
        }
    }
    if (what == "issue") {
        Index(w[2], n);
        const std::string issue = editor.IssueOf(n);
        if (w[3] == "none" ? !issue.empty() : issue.find(w[3]) == std::string::npos) {
            return Fail(message, fmt::format("event {}: issue \"{}\"", n, issue));
        }
    }
    if (what == "saved") {
        // What the game reads from the saved file, with its own reader.
        std::ifstream in(editor.DocumentPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto map = Data::ParseSkillDataMap(text.str());
        if (!map) {
            return Fail(message, "the game's reader refuses " + editor.DocumentPath().string());
        }
        const auto hero = map->find(w[2]);
        const std::vector<Data::AniEvt>* list = nullptr;
        if (hero != map->end()) {
            list = hero->second.GetEvtLst(w[3]);
        }
        Index(w[4], n);
        const std::size_t saved = list ? list->size() : 0;
        if (saved != n) {
            return Fail(message, fmt::format("the saved file has {} events on {} {}", saved, w[2], w[3]));
        }
    }
    return StepResult::Done;
}

} // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> ParseEditorScript(std::string_view text) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++number;
        ScriptCommand command{number, {}};
        if (!Split(line, command.words)) {
            return ScriptError{number, "a quote is not closed"};
        }
        if (!command.words.empty()) {
            if (std::string why = Check(command.words); !why.empty()) {
                return ScriptError{number, why};
            }
            commands.push_back(std::move(command));
        }
        start = end + 1;
    }
    return commands;
}

StepResult RunEditorCommand(SkillEditor& editor, const ScriptCommand& command, std::string* message) {
    const std::vector<std::string>& w = command.words;
    const std::string& c = w[0];
    std::size_t index = 0;
    const int warnings = editor.WarningCount();
    // A command that the editor refused with a warning fails the script, naming the warning.
    auto done = [&](bool ok) {
        if (ok) {
            return StepResult::Done;
        }
        return Fail(message, editor.WarningCount() > warnings ? editor.Log().back() : c + " was refused");
    };
    if (c == "hero") {
        const auto entry = editor.HeroNamed(w[1]);
        if (!entry) {
            return Fail(message, "no hero template " + w[1]);
        }
        editor.ChooseHero(entry->path);
        return editor.WarningCount() > warnings ? done(false) : StepResult::Done; // asking is no failure
    }
    if (c == "animation") {
        return done(editor.ChooseAnimation(w[1]));
    }
    if (c == "seek") {
        const float length = editor.AnimationLength();
        editor.SetProgress(length > 0.f ? *NumberFromText(w[1]) / length : 0.f);
        return StepResult::Done;
    }
    if (c == "advance") {
        float left = *NumberFromText(w[1]);
        while (left > 0.f) {
            const float step = std::min(left, 1.f / 60.f);
            editor.Advance(step);
            left -= step;
        }
        return StepResult::Done;
    }
    if (c == "press") {
        editor.PressSlider();
        return StepResult::Done;
    }
    if (c == "play") {
        editor.Play();
        return StepResult::Done;
    }
    if (c == "facing") {
        editor.SetFacing(w[1] == "left" ? -1.f : 1.f);
        return StepResult::Done;
    }
    if (c == "add") {
        return done(editor.AddEvent());
    }
    if (c == "set" && Index(w[1], index)) {
        return done(editor.SetField(index, *EventFieldNamed(w[2]), w[3]));
    }
    if (c == "move" && Index(w[1], index)) {
        std::string why;
        const auto stamp = TimeStampFromText(w[2], &why);
        if (!stamp) {
            return Fail(message, why);
        }
        return done(editor.MoveEvent(index, *stamp));
    }
    if (c == "delete" && Index(w[1], index)) {
        return done(editor.DeleteEvent(index));
    }
    if (c == "undo") {
        return editor.Undo() ? StepResult::Done : Fail(message, "nothing to undo");
    }
    if (c == "redo") {
        return editor.Redo() ? StepResult::Done : Fail(message, "nothing to redo");
    }
    if (c == "save") {
        return done(editor.Save());
    }
    if (c == "answer") {
        if (!editor.Prompt()) {
            return Fail(message, "no question is open");
        }
        editor.Answer(w[1] == "save"      ? PromptAnswer::Save
                      : w[1] == "discard" ? PromptAnswer::Discard
                                          : PromptAnswer::Cancel);
        return editor.WarningCount() > warnings ? done(false) : StepResult::Done;
    }
    if (c == "screenshot") {
        *message = w[1];
        return StepResult::Screenshot;
    }
    if (c == "quit") {
        return editor.RequestQuit() ? StepResult::Quit : StepResult::Done;
    }
    if (c == "expect") {
        return Expect(editor, w, message);
    }
    return Fail(message, "unknown command " + c);
}

} // namespace Zarn::Editor
