// Scripts of the skill-event editor: one command a line ('#' starts a comment), run against a
// SkillEditor, so that the tool is tested end to end without a window.
//
//   hero NAME                       choose a hero template (name or full path)
//   animation NAME                  play an animation of the figure
//   seek SECONDS                    move the play position (the slider)
//   advance SECONDS                 let the clock run (1/60 s steps)
//   press | play                    freeze the figure and the clock | run them again
//   facing left|right
//   add                             an event at the play position
//   set INDEX FIELD VALUE           FIELD: time, effect, x, y, scaleX, scaleY
//   move INDEX SECONDS              retime an event (as the timeline's drag does)
//   delete INDEX
//   undo | redo | save
//   answer save|discard|cancel      answer the question about unsaved changes
//   screenshot FILE                 (the window's part: draws the frame to a PNG)
//   quit                            close (asks first with unsaved changes)
//   expect hero NAME | animation NAME | events N | dirty yes|no | prompt yes|no
//   expect event INDEX FIELD VALUE  the event's field as the row shows it
//   expect issue INDEX none|"TEXT"  the validator's message for the event (contains TEXT)
//   expect shown N | pending N      effects on show, effect spawns still to come
//   expect warnings N               numbered warnings so far
//   expect saved HERO ANIMATION N   the saved file, read by the game's reader, has N events there
// Values with blanks are quoted ("..."). A script that does not parse is refused before it runs.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zarn::Editor {

class SkillEditor;

struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// The commands, or the first line that is not one (unknown, wrong argument count or kind).
std::variant<std::vector<ScriptCommand>, ScriptError> ParseEditorScript(std::string_view text);

enum class StepResult {
    Done,       // carried out
    Failed,     // an expect did not hold or the command was refused; the message says why
    Screenshot, // the caller draws the frame to the file named in the message
    Quit,       // the editor may close
};

// Runs one command; *message is set for Failed and Screenshot.
StepResult RunEditorCommand(SkillEditor& editor, const ScriptCommand& command, std::string* message);

} // namespace Zarn::Editor
