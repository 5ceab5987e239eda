// The idle battle road. The road, and the idle-reward clock and counter its OnInit loads or creates
// in the save store, come with the idle issue.
#pragma once

#include "api/ILaySystem.h"

namespace Zarn::Manager {

class LaySystem final : public ILaySystem {
public:
    // The road itself comes with the idle issue; until then there is no road to rebuild.
    void RefreshBattleRoad() override {}

protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
