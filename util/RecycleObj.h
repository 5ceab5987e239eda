// Gives its pooled object back by itself once it has been out for recycleWait seconds of game
// time (the scaled frame step: it stays out while the game is paused).
#pragma once

#include "engine/Component.h"
#include "util/IReusable.h"

namespace ThirdPart::Utility {

class RecycleObj final : public Engine::Component, public IReusable {
public:
    // Seconds out before going back. Meant to be the length of the clip the object's animator
    // plays; the engine has no animator yet, so it keeps its default unless set.
    float recycleWait = 1.f;

    void Awake() override;
    void Update() override;
    void OnSpawn() override;
    void OnUnSpawn() override;

    // Seconds left before going back.
    float TimeLeft() const { return _timer; }

private:
    float _timer = 0.f;
};

} // namespace ThirdPart::Utility
