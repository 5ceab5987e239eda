/*
 * Counts down the time its object has been out and gives the object back to the pool at the end.
 * Awake and OnSpawn both start the count and note the frame, which Update then skips.
 */
#include "util/RecycleObj.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"

namespace ThirdPart::Utility {

using Zarn::Uti::UtiGeneral;

void RecycleObj::Awake() {
    if (const auto* animator = gameObject()->GetComponent<Engine::Animator>()) {
        if (animator->CurrentClip() != nullptr) {
            recycleWait = UtiGeneral::Keep4DecimalPlace(UtiGeneral::GetCurrentAniLength(*animator));
        }
    }
    _timer = recycleWait;
    // Made in this frame: its first step is the next frame's.
    _spawnFrame = Engine::Time::frameCount();
}

void RecycleObj::Update() {
    if (Engine::Time::frameCount() == _spawnFrame) {
        return;
    }
    _timer -= Engine::Time::deltaTime();
    if (_timer < 0.f) {
        // Refilled before the object is given back; if no sub-pool contains it, Recycle does
        // nothing and the countdown simply starts over.
        _timer = recycleWait;
        ObjectPool::Recycle(gameObject());
    }
}

void RecycleObj::OnSpawn() {
    _timer = recycleWait;
    _spawnFrame = Engine::Time::frameCount();
}

void RecycleObj::OnUnSpawn() {
    _timer = recycleWait;
}

} // namespace ThirdPart::Utility
