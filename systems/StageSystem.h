// Stage rules. Stage rewards arrive with the stage-system issue.
#pragma once

#include "api/IStageSystem.h"

namespace Zarn::Manager {

class StageSystem final : public IStageSystem {
protected:
    void OnInit() override;
};

} // namespace Zarn::Manager
