// The start screen, on from the start of the scene (not a registered panel): a progress bar that
// creeps towards 0.9 while the tables load and fills once the game has started, when the start
// button appears; the button opens the main city.
#pragma once

#include "api/Events.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/PanelBase.h"

namespace Engine {
class Button;
class GameObject;
class Slider;
class Text;
} // namespace Engine

namespace Zarn::UI::Panel {

class StartPanel final : public PanelBase {
public:
    Engine::ObjectRef<Engine::GameObject> bgButton;
    Engine::ObjectRef<Engine::Button> btnStart;
    Engine::ObjectRef<Engine::Slider> sliderProgress; // 0..1
    Engine::ObjectRef<Engine::Text> txtLoaded;        // shown once loading is done

    void Start() override;
    // Switches this screen off and shows the main city.
    void OnClickStart();

private:
    void OnStartGame(const Event::StartGameEvt& evt);

    Engine::Tween creep_; // the 5-second tween towards 0.9
};

} // namespace Zarn::UI::Panel
