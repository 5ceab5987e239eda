// The idle battle road and its rewards: the road's wave state, points and rosters (what the
// stage battle and the combatants ask of it), its creation, removal and rebuilding, and the
// clock, counter and bank of idle rewards.
#pragma once

#include "api/LayReward.h"
#include "api/RewardRecords.h"
#include "core/Enums.h"
#include "engine/Clock.h"
#include "framework/BindableProperty.h"
#include "framework/Roles.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Zarn::Manager {

class ILaySystem : public Framework::ISystem {
public:
    // Ready (walking in), Start (fighting), End (wave over).
    virtual Data::WaveState WaveState() const = 0;
    virtual void SetWaveState(Data::WaveState state) = 0;
    // Spawn points of the current road, in child order (not owned).
    virtual const std::vector<Engine::Transform*>& CompanionPoints() const = 0;
    virtual void SetCompanionPoints(std::vector<Engine::Transform*> points) = 0;
    virtual const std::vector<Engine::Transform*>& EnemyPoints() const = 0;
    virtual void SetEnemyPoints(std::vector<Engine::Transform*> points) = 0;
    // Living companions and enemies of the road, in order of creation (not owned).
    virtual std::vector<Engine::Transform*>& CompanionTrans() = 0;
    virtual std::vector<Engine::Transform*>& EnemyTrans() = 0;
    // Continues the game, lets the interface camera draw the road's layer, takes the road from
    // the pool under parent and starts its first wave 0.1 s later (when the player owns a card).
    virtual void CreatBattleRoad(Engine::Transform* parent) = 0;
    // Cancels a pending wave start or rebuild, removes every fighter of the road and the road,
    // hides the road's layer and pauses the game.
    virtual void QuitBattleRoad() = 0;
    // Sends StartLayBattleEvt at once (delay <= 0) or after delay seconds of game time.
    virtual void StartBattleRoad(float delay) = 0;
    // QuitBattleRoad, then CreatBattleRoad under the game root: a new road with the current cards.
    virtual void RefreshBattleRoad() = 0;
    // RefreshBattleRoad after delay seconds of game time (the road's companions were wiped out).
    // Held by the idle system, not by the fighter that asked: it happens even when that fighter
    // is removed first, and it is cancelled with the road (a stage battle starting meanwhile).
    virtual void DelayRefreshBattleRoad(float delay) = 0;

    // ---- idle rewards ----
    // When idle rewards were last claimed (local time; saved under "LastReceiveTime" as
    // "yyyy-MM-dd HH:mm:ss" on every change, with the same instant in UTC under
    // "LastReceiveUtc") and the rolls banked since (saved under "LayRewardNum" on every change).
    // Loaded or created by OnInit. Spans are taken between UTC instants, so a daylight-saving
    // change or a zone switch never stretches or shrinks one; a local time set from outside is
    // read in the zone of the moment it is set.
    virtual Framework::BindableProperty<Engine::DateTime>& LastReceiveTime() = 0;
    virtual Framework::BindableProperty<int>& RewardNum() = 0;

    // The box rewards banked since the last claim (saved under "LayRewardData"). Loaded on first
    // use; the popup calls CheckLoadData when it is registered.
    virtual const Data::LayRewardData& BankedRewards() = 0;
    // Loads "LayRewardData", or stores the empty record when the store has none.
    virtual void CheckLoadData() = 0;
    virtual void SaveLayRewardData() = 0;
    // The time rewards of a span at the current stage's rates: card experience and coins as item
    // stacks into timeRewards (cleared first); returns the account experience (not paid here).
    // hasReward tells whether card experience or coins came of it.
    virtual int64_t CalculateExpAndGold(Engine::TimeSpan elapsed, Data::ItemList& timeRewards,
                                        bool& hasReward) = 0;
    // What the popup does when it is shown: reads the clock, banks the rolls not banked yet (one
    // roll of the current stage's boxes each), computes the time rewards, and saves the counter and
    // the banked boxes together. A clock that went back changes nothing.
    virtual Data::LayRewardGather GatherLayReward() = 0;
    // The claim button: banks what is still due, pays the account experience, the equipment and
    // then the item stacks (banked boxes plus card experience and coins) into the inventory, records
    // them as the global settings' ItemUseRes, restarts the clock and empties the bank; the profile
    // (inventory, account, clock, counter, bank) is saved in one transaction. When the clock reads
    // before the last claim, the bank is paid, the negative span pays nothing and the clock
    // restarts from now (it never waits for the clock to catch up).
    virtual Data::LayRewardClaim ReceiveLayReward() = 0;
};

} // namespace Zarn::Manager
