// The main screen's world canvas ("UIRoot/WorldCanvas", drawn over the screens and beneath its
// own pop-up layer "PopUI"): it hosts the stage-selection layer, which shows while the stage page
// shows (ShowLevelSelectEvt / HideLevelSelectEvt) and carries the buttons to start a battle, to
// open the idle rewards and to switch language, and the parents of the idle road's status bars
// and damage numbers.
//
// Sibling order under the layer decides drawing: "SliderParent" first, then "DmgTextParent",
// then the buttons, so the bars draw beneath the numbers and both beneath the buttons. The two
// parents are made when the handler starts.
#pragma once

#include "api/Events.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
} // namespace Engine

namespace Zarn::UI {

class WorldCanvasHandler final : public UIBase {
public:
    // Authored with the scene.
    Engine::ObjectRef<Engine::GameObject> levelSelectUi;
    Engine::ObjectRef<Engine::Button> btnStartBattle, btnGetAward, btnLanguageLocal;

    // Hides the layer, makes the two parents, listens for the layer's events for the canvas's
    // life and wires the buttons.
    void Start() override;

    // Start battle: the stage layer goes, the formation screen opens and the main city hides.
    void OnClickStartBattle();
    // The idle-reward pop-up.
    void OnClickGetAward();
    // The next language (English, Thai, Chinese, ...).
    void OnClickLanguage();

    // Whether the stage-selection layer is shown.
    bool LevelSelectShown() const;
    // Made by Start (nullptr before).
    Engine::Transform* SliderParent() const;
    Engine::Transform* DmgTextParent() const;

private:
    void SetLayer(bool shown);
    // The idle road's bar and damage number while the layer shows. The status-bar and
    // damage-number widgets come with the battle screen; these two hand the events to them
    // (bars under SliderParent, numbers under DmgTextParent). Until they are wired, nothing is
    // made, which is what the road does while the layer is hidden too (a fighter without a bar
    // runs without one).
    void SpawnBar(const Event::SpawnStatusBarEvt& evt);
    void SpawnDmgText(const Event::SpawnDmgTextEvt& evt);

    Engine::ObjectRef<Engine::GameObject> _sliderParent;  // set by Start
    Engine::ObjectRef<Engine::GameObject> _dmgTextParent; // set by Start
};

} // namespace Zarn::UI
