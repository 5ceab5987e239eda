// The relay that lets an animation clip call back into code: an Animator on the same object that
// reaches a clip event named "OnTriggerEvt" calls OnTriggerEvt(), which invokes every listener of
// Handle (a tip ends itself this way).
#pragma once

#include "engine/Component.h"
#include "engine/anim/Animator.h"
#include "framework/Signal.h"

#include <string_view>

namespace ThirdPart::Utility {

class AnimationEvent final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr std::string_view kFunction = "OnTriggerEvt";

    // Listeners without arguments; they may change the list while it is being invoked.
    Framework::Signal<> Handle;

    // Invokes every listener (nothing when there is none).
    void OnTriggerEvt() { Handle.Invoke(); }

    bool OnAnimationEvent(std::string_view function) override {
        if (function != kFunction) {
            return false;
        }
        OnTriggerEvt();
        return true;
    }
};

} // namespace ThirdPart::Utility
