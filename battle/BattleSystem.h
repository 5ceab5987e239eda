// The stage battle. The battle flow (waves, companions, hero points, the claw machine's dolls)
// arrives with the battle issue; until then the claw machine's requests change nothing.
#pragma once

#include "api/IBattleSystem.h"

namespace Zarn::Manager {

class BattleSystem final : public IBattleSystem {
public:
    void SpawnCompanion(std::string_view charName) override;
    void PauseReduceHeroPoint() override;
    void SpawnDoll(Engine::Transform* parent) override;

protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
