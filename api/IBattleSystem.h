// The stage battle: what the claw machine's commands and the battle room ask of it.
#pragma once

#include "framework/Roles.h"

#include <string_view>

namespace Engine {
class Transform;
}

namespace Zarn::Manager {

class IBattleSystem : public Framework::ISystem {
public:
    // Sends the named hero onto the battlefield as a companion.
    virtual void SpawnCompanion(std::string_view charName) = 0;
    // Stops the hero-point countdown while a companion lives.
    virtual void PauseReduceHeroPoint() = 0;
    // Puts a new doll on the claw machine's belt under parent.
    virtual void SpawnDoll(Engine::Transform* parent) = 0;
};

} // namespace Zarn::Manager
