// The idle battle road. Its OnInit loads or creates the saved idle-reward clock and counter once the save
// store exists (idle issue).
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
