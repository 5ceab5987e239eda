// Stage rules: which stages the current chapter holds and where their icons stand, how many heroes
// are in the card group, which enemy cards make up a wave, paying a won stage, and the current
// stage's idle rewards.
#pragma once

#include "api/Forward.h"
#include "api/IStageData.h"
#include "api/RewardRecords.h"
#include "engine/Math.h"
#include "framework/Roles.h"

#include <array>
#include <optional>

namespace Zarn::Manager {

class IStageSystem : public Framework::ISystem {
public:
    // The cards of the card package that stand in the card group (IsOn).
    virtual int GetNumberOfParticipants() = 0;
    // The stage's map position (the first stage's for an id without a stage).
    virtual Engine::Vec2 GetStageUIPos(int id) = 0;
    // The first CurStageNum stages of the current chapter, as a new list.
    virtual Data::StageList GetUnlockedStageLst() = 0;
    virtual const Data::StageList& GetCurStageLst() = 0;
    // Five entries, one per wave slot; an entry is a new card or nothing (an empty slot). A wave
    // id that names no wave gives five empty entries.
    // Wave CurWaveNum: 2 -> wave 2, 3 -> wave 3, any other value -> wave 1.
    virtual Data::CardList GetCurMonsterWave() = 0;
    virtual Data::CardList GetCurMonsterWave1() = 0;
    virtual Data::CardList GetCurMonsterWave2() = 0;
    virtual Data::CardList GetCurMonsterWave3() = 0;
    // The idle road's enemies: wave 2 of the current stage.
    virtual Data::CardList GetLayMonsterWave() = 0;
    // Pays the current stage's reward: its experience to the account, the rolled items and
    // equipment into the inventory (as copies), and keeps what was paid for the win screen.
    virtual void GetTrophy() = 0;
    // What the last won stage paid; nothing before the first win.
    virtual const std::optional<Data::StageReward>& GetStageReward() const = 0;

    // ---- idle rewards: the idle reward row of the current stage (id = CurStageId + 10000) ----
    // Its countexp, exp and gold: account experience, card experience and coins per minute.
    // {0, 0, 0}, with a warning, when the stage has no idle reward row.
    virtual std::array<int, 3> GetRewardsPerMinute() = 0;
    // Every entry of the row's boxes that can pay out (the popup's preview); empty without a row.
    virtual Data::LayRewardData GetAllPossibleReward() = 0;
    // One roll of the row's three boxes; empty without a row.
    virtual Data::LayRewardData GetLayReward() = 0;
};

} // namespace Zarn::Manager
