#include "util/RecycleObj.h"

#include "engine/Time.h"
#include "util/ObjectPool.h"

namespace ThirdPart::Utility {

void RecycleObj::Awake() {
    // recycleWait would come from the animator's first clip on layer 0 (rounded to four
    // decimals); without an animator it stays as set.
    _timer = recycleWait;
}

void RecycleObj::Update() {
    _timer -= Engine::Time::deltaTime();
    if (_timer < 0.f) {
        _timer = recycleWait;
        ObjectPool::Recycle(gameObject());
    }
}

void RecycleObj::OnSpawn() {
    _timer = recycleWait;
}

void RecycleObj::OnUnSpawn() {
    _timer = recycleWait;
}

} // namespace ThirdPart::Utility
