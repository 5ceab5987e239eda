// The three-step beginner guide, shown by the main city while NeedGuide is true. Its starting
// look (only btnGuideSummon visible) is authored with the panel; which step comes next lives in
// the buttons' visibility during one run.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

namespace Engine {
class Button;
}

namespace Zarn::UI {

class GuidanceForBeginners final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Button> btnGuideSummon;
    Engine::ObjectRef<Engine::Button> btnGuideCard;
    Engine::ObjectRef<Engine::Button> btnGuideBattle;

    // Step 1: the summon screen opens and the main city goes.
    void OnClickGuideSummon();
    // Step 2: the main city's hero page.
    void OnClickGuideCard();
    // Step 3: the stage page; the guide is done (NeedGuide false, saved).
    void OnClickGuideBattle();

    // Connects the three buttons (when the panel first becomes active).
    void Awake() override;
};

} // namespace Zarn::UI
