// A button's click bound to a screen that may be gone by the time the click comes: the handler
// runs only while the owner lives.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Zarn::UI {

template <class C, class Fn> void OnClick(Engine::Button* button, C* owner, Fn fn) {
    if (button == nullptr) {
        return;
    }
    const Engine::ObjectRef<C> self(owner);
    button->onClick().AddListener([self, fn] {
        if (C* c = self.Get()) {
            fn(*c);
        }
    });
}

} // namespace Zarn::UI
