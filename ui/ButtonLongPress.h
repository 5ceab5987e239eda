// A button with a tap and a hold that repeats: a press released before holdTime is a tap
// (onClick); held longer, onLongPress fires at holdTime and then every 0.5 s while the press
// lasts. Leaving the button clears the hold, and the hold time counts again from the moment of
// leaving while the pointer is still down. Real time throughout.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Zarn::UI {

class ButtonLongPress final : public Engine::Component,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler,
                              public Engine::IPointerExitHandler {
public:
    static constexpr float kRepeatInterval = 0.5f;

    float holdTime = 1.f;
    Engine::UiEvent<> onClick;
    Engine::UiEvent<> onLongPress;

    bool Held() const { return _held; }
    // Ends the press now: no more repeats, and its release is no tap.
    void CancelPress();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Routine Repeat();
    void StopRepeat();

    bool _held = false;
    bool _isClick = false;
    bool _cancelled = false;
    float _timer = 0.f;
    Engine::RoutineHandle _routine;
};

} // namespace Zarn::UI
