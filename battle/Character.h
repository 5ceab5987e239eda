// A combatant's values that its hero template presets (the battle's combatant component; the
// state machine, skills and damage join it with the battle). Templates set:
//   characterId, safeDistance, moveSpeed, roundIntervalTime, charAni (the figure's handler),
//   effRoot (where skill effects appear)
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "util/SkeletalAnimationHandler.h"

namespace Zarn::Game {

class Character final : public Engine::Component {
public:
    int characterId = 0;
    // Attack reach of a melee fighter and the unit of formation offsets (world units).
    float safeDistance = 1.f;
    // World units per second.
    float moveSpeed = 1.f;
    // Seconds between two decisions while idle.
    float roundIntervalTime = 1.f;
    Engine::ObjectRef<ThirdPart::Utility::SkeletalAnimationHandler> charAni;
    Engine::ObjectRef<Engine::GameObject> effRoot;
};

} // namespace Zarn::Game
