#include "ui/ButtonLongPress.h"

#include "engine/Time.h"

namespace Zarn::UI {

void ButtonLongPress::OnPointerDown(Engine::PointerEventData& /*e*/) {
    _isClick = true;
    _cancelled = false;
    _timer = 0.f;
    _held = false;
    StopRepeat();
}

void ButtonLongPress::OnPointerUp(Engine::PointerEventData& /*e*/) {
    _isClick = false;
    if (!_held && !_cancelled) {
        onClick.Invoke();
    }
    _cancelled = false;
    _timer = 0.f;
    _held = false;
    StopRepeat();
}

void ButtonLongPress::OnPointerExit(Engine::PointerEventData& /*e*/) {
    _timer = 0.f;
    _held = false;
    StopRepeat();
}

void ButtonLongPress::Update() {
    if (!_isClick) {
        return;
    }
    _timer += Engine::Time::unscaledDeltaTime();
    if (_timer > holdTime) {
        _timer = 0.f;
        // Disarmed here so that one press starts Repeat once; otherwise the timer would fill again
        // and restart it after each further holdTime.
        _isClick = false;
        _held = true;
        StopRepeat();
        _routine = StartCoroutine(Repeat());
    }
}

void ButtonLongPress::OnDisable() {
    // The routine ends with the component's activity; the press does too.
    _isClick = false;
    _held = false;
    _timer = 0.f;
    _routine = {};
}

Engine::Routine ButtonLongPress::Repeat() {
    while (_held) {
        onLongPress.Invoke();
        co_await Engine::WaitForSecondsRealtime{kRepeatInterval};
    }
}

void ButtonLongPress::CancelPress() {
    // Called from a repeat too: the routine sees _held false after its wait and ends by itself.
    _isClick = false;
    _held = false;
    _timer = 0.f;
    _cancelled = true;
}

void ButtonLongPress::StopRepeat() {
    if (_routine) {
        StopCoroutine(_routine);
        _routine = {};
    }
}

} // namespace Zarn::UI
