// The idle system: the idle battle road (its wave state, points and rosters, the road object
// BattleRoad with the pending start of its next wave and a pending rebuild), and the clock and
// roll counter of idle rewards with the rewards banked between claims.
//
// The road's clocks (the next wave 3 s after a clear, the rebuild 0.5 s after a wipe-out, the
// first wave 0.1 s after creation) run on game time: a pause stops them, slow motion stretches
// them, removing the road cancels them.
//
// The idle system does the stage-selection page's part for the road, in this one place: the first
// showing of the page (ShowLevelSelectEvt) creates the road; every showing draws the road's layer
// and runs the game clock, every hiding (HideLevelSelectEvt) pauses it and hides the layer. (The
// page itself draws the stage map and slides its road picture when a wave starts.)
#pragma once

#include "api/ILaySystem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Zarn::Data {
class DataStorage;
class IAccountData;
class IGlobalCfg;
class IInventoryData;
} // namespace Zarn::Data

namespace Zarn::Game {
class BattleRoad;
}

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Zarn::Manager {

class IAccountSystem;
class IGameSystem;
class IInventorySys;
class IStageSystem;
class IUIEventSystem;

class LaySystem final : public ILaySystem {
public:
    Data::WaveState WaveState() const override { return waveState_; }
    void SetWaveState(Data::WaveState state) override { waveState_ = state; }
    const std::vector<Engine::Transform*>& CompanionPoints() const override { return companionPoints_; }
    void SetCompanionPoints(std::vector<Engine::Transform*> points) override {
        companionPoints_ = std::move(points);
    }
    const std::vector<Engine::Transform*>& EnemyPoints() const override { return enemyPoints_; }
    void SetEnemyPoints(std::vector<Engine::Transform*> points) override { enemyPoints_ = std::move(points); }
    std::vector<Engine::Transform*>& CompanionTrans() override { return companionTrans_; }
    std::vector<Engine::Transform*>& EnemyTrans() override { return enemyTrans_; }
    // A road that still exists is removed first.
    void CreatBattleRoad(Engine::Transform* parent) override;
    void QuitBattleRoad() override;
    // A wave start still pending is replaced (one start at a time).
    void StartBattleRoad(float delay) override;
    void RefreshBattleRoad() override;
    void DelayRefreshBattleRoad(float delay) override;

    // ---- the road, for the game's tests and tools ----
    // The current road (nullptr when none exists).
    Game::BattleRoad* Road() const;
    bool HasSpawnBattleRoad() const { return _hasSpawnBattleRoad; }
    bool HasStartBattleTimer() const { return _hasStartBattleTimer; }
    bool HasPendingRefresh() const { return _hasRefreshTimer; }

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
    // Restarts the idle clock at a UTC instant; its local time follows.
    void SetClock(Engine::DateTime utc);
    void SaveClock();
    void OnStartBattleTimer();
    void OnRefreshTimer();
    // The stage-selection page's part for the road (see the top of this file).
    void OnShowLevelSelect();
    void OnHideLevelSelect();
    // Rolls the current stage's boxes count - banked times into the bank (none when not positive).
    void BankRolls(int count, int banked);

    Data::DataStorage& Storage();
    Data::IInventoryData& GetInventoryData();
    Data::IAccountData& GetAccountData();
    Data::IGlobalCfg& GetGlobalCfg();
    IStageSystem& GetStageSys();
    IAccountSystem& GetAccountSys();
    IInventorySys& GetInventorySys();
    IGameSystem& GetGameSys();
    IUIEventSystem& GetUIEventSys();

    std::vector<Engine::Transform*> companionPoints_;
    std::vector<Engine::Transform*> enemyPoints_;
    Engine::ObjectRef<Engine::GameObject> _battleRoad;
    bool _hasSpawnBattleRoad = false;
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> _startBattleTimer;
    bool _hasStartBattleTimer = false;
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> _refreshTimer;
    bool _hasRefreshTimer = false;
    bool _levelSelectShown = false; // the page has been shown once (the road was made then)

    Framework::BindableProperty<Engine::DateTime> _lastReceiveTime;
    Framework::BindableProperty<int> _rewardNum{0};
    Engine::DateTime _lastReceiveUtc; // the instant of _lastReceiveTime on UTC; spans start here
    bool _settingClock = false;       // SetClock is setting both
    Data::LayRewardData _bankedRewards;
    bool _bankLoaded = false; // CheckLoadData has run

    Data::DataStorage* _storage = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    Data::IAccountData* _accountData = nullptr;
    Data::IGlobalCfg* _globalCfg = nullptr;
    IStageSystem* _stageSystem = nullptr;
    IAccountSystem* _accountSystem = nullptr;
    IInventorySys* _inventorySys = nullptr;
    IGameSystem* _gameSystem = nullptr;
    IUIEventSystem* _uiEventSystem = nullptr;
};

} // namespace Zarn::Manager
