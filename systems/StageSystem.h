// Stage rules: paying a won stage. The stage questions of the battle and the screens come with
// the battle's stage system.
#pragma once

#include "api/IStageSystem.h"

namespace Zarn::Manager {

class StageSystem final : public IStageSystem {
public:
    void GetTrophy() override;
    const std::optional<Data::StageReward>& GetStageReward() const override { return lastReward_; }

protected:
    void OnInit() override;

private:
    std::optional<Data::StageReward> lastReward_;
};

} // namespace Zarn::Manager
