// Stage rules: the current chapter's stages and their map points, the card group's size, the enemy
// cards of a wave, paying a won stage, and the current stage's idle rewards. No state of its own
// beyond the last won stage's record.
#pragma once

#include "api/IStageSystem.h"
#include "config/Rows.h"

namespace Zarn::Manager {

class StageSystem final : public IStageSystem {
public:
    int GetNumberOfParticipants() override;
    Engine::Vec2 GetStageUIPos(int id) override;
    Data::StageList GetUnlockedStageLst() override;
    const Data::StageList& GetCurStageLst() override;
    Data::CardList GetCurMonsterWave() override;
    Data::CardList GetCurMonsterWave1() override;
    Data::CardList GetCurMonsterWave2() override;
    Data::CardList GetCurMonsterWave3() override;
    Data::CardList GetLayMonsterWave() override;
    void GetTrophy() override;
    const std::optional<Data::StageReward>& GetStageReward() const override { return lastReward_; }
    std::array<int, 3> GetRewardsPerMinute() override;
    Data::LayRewardData GetAllPossibleReward() override;
    Data::LayRewardData GetLayReward() override;

    // Five entries, slot 1 to 5: a new card (the slot's card row, a fresh attribute dictionary, the
    // slot's quality and level, star 0) where the slot's id is 1000 or more, else nothing. A missing
    // wave gives five empty entries; an id the card table lacks gives a card without a row.
    Data::CardList MonsterWaveToCardData(const cfg::monsterwave::MonsterWave* wave);

protected:
    void OnInit() override;

private:
    // The current stage's idle reward row; nullptr after a warning naming the stage.
    const cfg::layreward::LayReward* GetCurLayReward();

    std::optional<Data::StageReward> lastReward_;
};

} // namespace Zarn::Manager
