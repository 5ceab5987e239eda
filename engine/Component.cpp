#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (gameObject_ != nullptr) {
        gameObject_->world().TouchStructure();
    }
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        world().ActivateComponent(this);
    } else {
        world().DeactivateComponent(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Coroutine couldn't be started because \"" + gameObject_->name() + "\" is inactive");
        return {};
    }
    return world().StartRoutine(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    world().StopRoutinesOf(this);
}

} // namespace Engine
