// Gives its pooled object back by itself once it has been out for recycleWait seconds of game
// time (the scaled frame step: it stays out while the game is paused).
//
// The wait starts at the spawn: the frame in which the object is spawned is not counted, whatever
// the order of updates (its step is time that passed before the spawn), for new and reused
// instances alike.
#pragma once

#include "engine/Component.h"
#include "util/IReusable.h"

#include <cstdint>

namespace ThirdPart::Utility {

class RecycleObj final : public Engine::Component, public IReusable {
public:
    // Seconds out before going back: when the object is created, the length of the clip its
    // animator plays (layer 0) rounded to four decimals; 1 without an animator or clip.
    float recycleWait = 1.f;

    void Awake() override;
    void Update() override;
    void OnSpawn() override;
    void OnUnSpawn() override;

    // Seconds left before going back.
    float TimeLeft() const { return _timer; }

private:
    float _timer = 0.f;
    int64_t _spawnFrame = -1; // the frame of the last spawn, whose step does not count
};

} // namespace ThirdPart::Utility
