// Layout fixers for screen shapes: each acts once, when its object first runs (RebuildTrans each
// time its object is switched on). The adaptive rate is (screen height / screen width) / (16 / 9).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
}

namespace Zarn::UI {

// Stands midway between two markers and is as tall as the distance between them.
class AdaptiveByTopDown final : public Engine::Component {
public:
    Engine::ObjectRef<Engine::GameObject> top, bottom;
    void Start() override;
};

// Moves to the target's world position.
class AdaptiveByTrans final : public Engine::Component {
public:
    Engine::ObjectRef<Engine::GameObject> targetTrans;
    void Start() override;
};

// Scale times the adaptive rate.
class AdaptiveUIScale final : public Engine::Component {
public:
    void Start() override;
};

// Size times the adaptive rate.
class AdaptiveUiSize final : public Engine::Component {
public:
    void Start() override;
};

// Rebuilds the layout of its first child 0.05 s (real time) after each switch-on.
class RebuildTrans final : public Engine::Component {
public:
    static constexpr float kDelay = 0.05f;
    void OnEnable() override;

private:
    Engine::Routine Rebuild();
};

} // namespace Zarn::UI

namespace Zarn::Uti {

// Scale times screen width / 1080.
class AdaptiveSceneSize final : public Engine::Component {
public:
    void Start() override;
};

} // namespace Zarn::Uti
