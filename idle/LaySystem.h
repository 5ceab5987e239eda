// The idle system: the idle battle road, and the clock and roll counter of idle rewards with the
// rewards banked between claims. What the stage battle and the combatants ask of the road is
// answered here; the road itself (BattleRoad, its waves and rebuilding) comes with the road's own
// change; the rewards are here in full.
#pragma once

#include "api/ILaySystem.h"

namespace Zarn::Data {
class DataStorage;
class IAccountData;
class IGlobalCfg;
class IInventoryData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IAccountSystem;
class IInventorySys;
class IStageSystem;

class LaySystem final : public ILaySystem {
public:
    Data::WaveState WaveState() const override { return waveState_; }
    void SetWaveState(Data::WaveState state) override { waveState_ = state; }
    std::vector<Engine::Transform*>& CompanionTrans() override { return companionTrans_; }
    std::vector<Engine::Transform*>& EnemyTrans() override { return enemyTrans_; }
    // Until the road exists: continues the game, as creating the road does.
    void CreatBattleRoad(Engine::Transform* parent) override;
    // Until the road exists: removes its combatants (none yet) and pauses the game.
    void QuitBattleRoad() override;
    // The road itself comes with the idle road's change; until then there is no road to rebuild.
    void RefreshBattleRoad() override {}

    Framework::BindableProperty<Engine::DateTime>& LastReceiveTime() override { return _lastReceiveTime; }
    Framework::BindableProperty<int>& RewardNum() override { return _rewardNum; }
    const Data::LayRewardData& BankedRewards() override;
    void CheckLoadData() override;
    void SaveLayRewardData() override;
    int64_t CalculateExpAndGold(Engine::TimeSpan elapsed, Data::ItemList& timeRewards,
                                bool& hasReward) override;
    Data::LayRewardGather GatherLayReward() override;
    Data::LayRewardClaim ReceiveLayReward() override;

protected:
    // Loads the clock and the counter, or stores the current time and 0 when the store lacks them;
    // from then on every change of either is saved at once.
    void OnInit() override;

private:
    Data::WaveState waveState_ = Data::WaveState::Ready;
    std::vector<Engine::Transform*> companionTrans_;
    std::vector<Engine::Transform*> enemyTrans_;
    void LoadClockAndCounter();
    // Rolls the current stage's boxes count - banked times into the bank (none when not positive).
    void BankRolls(int count, int banked);

    Data::DataStorage& Storage();
    Data::IInventoryData& GetInventoryData();
    Data::IAccountData& GetAccountData();
    Data::IGlobalCfg& GetGlobalCfg();
    IStageSystem& GetStageSys();
    IAccountSystem& GetAccountSys();
    IInventorySys& GetInventorySys();

    Framework::BindableProperty<Engine::DateTime> _lastReceiveTime;
    Framework::BindableProperty<int> _rewardNum{0};
    Data::LayRewardData _bankedRewards;
    bool _bankLoaded = false; // CheckLoadData has run

    Data::DataStorage* _storage = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    Data::IAccountData* _accountData = nullptr;
    Data::IGlobalCfg* _globalCfg = nullptr;
    IStageSystem* _stageSystem = nullptr;
    IAccountSystem* _accountSystem = nullptr;
    IInventorySys* _inventorySys = nullptr;
};

} // namespace Zarn::Manager
