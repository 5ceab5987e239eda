// The editor's window: the ImGui panels over the SkillEditor (hero chooser, animation and play
// controls, the timeline, the event rows, warnings and checks, the question about unsaved edits)
// and the figure with its effects, drawn by the engine's skeleton drawing.
#pragma once

#include "editor/SkillEditor.h"
#include "engine/Geometry.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class SkeletonAnimation;
}

namespace Zarn::Editor {

// The figure and the effects on show, posed as the editor's clock says.
class FigureView {
public:
    FigureView();
    // Draws into `area` (output pixels) of the backend.
    void Draw(SkillEditor& editor, Engine::RenderBackend& backend, Engine::IRect area);

private:
    Engine::SkeletonAnimation* Figure(std::size_t index);

    Engine::World world_;
    std::vector<Engine::SkeletonAnimation*> figures_; // 0: the hero; then one per effect on show
    Engine::TextureAtlas atlas_;
    Engine::DrawList list_;
};

class EditorView {
public:
    // Builds this frame's panels (between ImGui's NewFrame and Render).
    void Build(SkillEditor& editor);
    // The preview's area in output pixels, as laid out by the last Build.
    Engine::IRect PreviewArea() const { return preview_; }
    // The window's title (hero and the unsaved marker).
    std::string Title(const SkillEditor& editor) const;

private:
    void HeroPanel(SkillEditor& editor);
    void Toolbar(SkillEditor& editor);
    void Timeline(SkillEditor& editor);
    void EventRows(SkillEditor& editor);
    void LogPanel(SkillEditor& editor);
    void PromptPopup(SkillEditor& editor);
    void Shortcuts(SkillEditor& editor);
    // A text field that shows `value` and commits what was typed when the field is left or Enter is
    // pressed; true with the text in *typed then.
    bool Field(const char* id, const std::string& value, std::string* typed, float width);

    std::string heroQuery_;
    std::string effectQuery_;
    std::map<unsigned, std::string> buffers_; // by ImGui id, while a field is being edited
    int dragEvent_ = -1;
    int dragId_ = 0;
    Engine::IRect preview_;
};

} // namespace Zarn::Editor
