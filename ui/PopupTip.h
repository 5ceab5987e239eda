// The floating tip messages every part of the game uses to tell the player something short.
//
// ShowTip queues at most three texts; while the panel is on, a waiting text becomes a pooled
// "Tip_Bg" under "TipParent" at most once per 0.9 s of real time, and each tip lives as long as its
// own animation, whose end event (through the tip's AnimationEvent relay) gives it back. The panel
// is switched on by the first waiting tip and off when its last tip ends. The queue is static: the
// game has one tip panel.
#pragma once

#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <deque>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Zarn::UI {

class PopupTip final : public PanelBase {
public:
    static constexpr int MAX_TIP_COUNT = 3;
    static constexpr float INTERVAL = 0.9f; // seconds of real time between two tips appearing
    static constexpr std::string_view TipTemplate = "Tip_Bg";

    // Queues a tip (the oldest waiting one is dropped when more than three wait); the first
    // waiting tip shows the panel on the pop-up layer.
    static void ShowTip(std::string_view tipStr, bool hasBg = true);
    // Forgets every request and switches off every tip under "TipParent" (they go back to the pool
    // as inactive instances). The default clean-up of every panel.
    static void HideTip();

    // The waiting tips, text and style in step, oldest first.
    static const std::deque<std::string>& TipStrQueue();
    static const std::deque<bool>& TipHasBgQueue();
    // Tips requested and not yet finished (waiting or on screen).
    static int Task();
    // The container the tips appear in (nullptr before the panel is registered).
    static Engine::GameObject* TipParent();

    void Init() override;
    void InitWnd() override;
    void ClearWnd() override;
    void Update() override;

private:
    // Makes the next waiting tip.
    void ShowNext();

    Engine::ObjectRef<Engine::Text> _txtTip; // the text of the tip being filled
    float _timer = INTERVAL;                 // seconds since the last tip appeared
};

} // namespace Zarn::UI
