#include "idle/LaySystem.h"

#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IAccountData.h"
#include "api/IAccountSystem.h"
#include "api/IBattleSystem.h"
#include "api/ICombatant.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "api/InitTrace.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "api/SaveRanges.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/Cached.h"
#include "idle/BattleRoad.h"
#include "util/CommonUti.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Zarn::Manager {

using Data::Consts;
using Data::LayRewardRules;
namespace SaveRange = Data::SaveRange;
using Uti::UtiGeneral;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// Timers a road of ten fighters has out at its busiest (actions, skill steps, effect events).
constexpr size_t kRoadTimers = 160;

// Cuts only at the top, so a caller must rule out large negative amounts itself: 3000000000
// becomes 2147483647, while 250 passes unchanged.
int FitInt(int64_t value) {
    return value > kIntMax ? kIntMax : static_cast<int>(value);
}

// The local time of a UTC instant, and the instant of a local time in the zone of now.
Engine::DateTime LocalOf(Engine::DateTime utc) {
    return {utc.ms + Engine::Clock::Source().LocalOffsetMs(static_cast<double>(utc.ms))};
}

Engine::DateTime UtcOfLocal(Engine::DateTime local) {
    Engine::IWallClock& source = Engine::Clock::Source();
    const int64_t guess = source.LocalOffsetMs(static_cast<double>(local.ms));
    return {local.ms - source.LocalOffsetMs(static_cast<double>(local.ms - guess))};
}

// Cancels a pending timer that this system holds (it has not fired: firing lets go of it).
void CancelPending(Engine::ObjectRef<ThirdPart::Utility::UniTimer>& timer, bool& pending) {
    if (ThirdPart::Utility::UniTimer* t = timer.Get(); pending && t != nullptr && !t->HasEnd()) {
        t->TimeOut();
    }
    // Reference and flag are dropped together even when the timer was already gone or had ended,
    // so a second cancel finds nothing to do.
    timer.Reset();
    pending = false;
}

// Takes every fighter of a roster off the road through its own Restore. Null entries and objects
// without a combatant are skipped, and the roster ends empty.
void RestoreAll(std::vector<Engine::Transform*>& roster) {
    // By copy: a combatant's removal may touch the roster.
    const std::vector<Engine::Transform*> fighters = roster;
    for (Engine::Transform* t : fighters) {
        if (auto* fighter = t != nullptr ? t->gameObject()->GetComponent<Game::ICombatant>() : nullptr) {
            fighter->Restore();
        }
    }
    // Entries that were skipped, or that Restore left in the roster, go here; otherwise the next
    // road would start with them.
    roster.clear();
}

} // namespace

// The clock and the counter are read before the level-select events are registered, so no handler
// runs on unloaded values.
void LaySystem::OnInit() {
    InitTrace::Note("LaySystem");
    LoadClockAndCounter();
    // Heard for the registry's life (the registry goes with the game).
    RegisterEvent<Event::ShowLevelSelectEvt>(
        [this](const Event::ShowLevelSelectEvt&) { OnShowLevelSelect(); });
    RegisterEvent<Event::HideLevelSelectEvt>(
        [this](const Event::HideLevelSelectEvt&) { OnHideLevelSelect(); });
}

// ---- registry look-ups, once each ----

Data::DataStorage& LaySystem::Storage() {
    return Framework::Cached(_storage, *this);
}

Data::IInventoryData& LaySystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

Data::IAccountData& LaySystem::GetAccountData() {
    return Framework::Cached(_accountData, *this);
}

Data::IGlobalCfg& LaySystem::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

IStageSystem& LaySystem::GetStageSys() {
    return Framework::Cached(_stageSystem, *this);
}

IAccountSystem& LaySystem::GetAccountSys() {
    return Framework::Cached(_accountSystem, *this);
}

IInventorySys& LaySystem::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}

IGameSystem& LaySystem::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}

IUIEventSystem& LaySystem::GetUIEventSys() {
    return Framework::Cached(_uiEventSystem, *this);
}

// ---- the clock and the counter ----

void LaySystem::LoadClockAndCounter() {
    Data::DataStorage& storage = Storage();
    auto batch = storage.BeginSave("idle reward clock"); // keys written because they are missing
    _lastReceiveUtc = Engine::Clock::UtcNow();
    _lastReceiveTime.SetValueWithoutEvent(LocalOf(_lastReceiveUtc));
    bool haveUtc = false;
    const bool utcMissing = !storage.HasKey(Consts::KLastReceiveUtc);
    if (!utcMissing) {
        if (auto text = storage.Load<std::string>(Consts::KLastReceiveUtc)) {
            if (auto stored = UtiGeneral::StringToDataTime(*text)) {
                _lastReceiveUtc = *stored;
                _lastReceiveTime.SetValueWithoutEvent(LocalOf(*stored));
                haveUtc = true;
            } else {
                Engine::Log::Warning("saved \"LastReceiveUtc\" is not a date and time (\"" + *text +
                                     "\"); the local claim time is used");
            }
        }
    }
    if (storage.HasKey(Consts::KLastReceiveTime)) {
        if (auto text = storage.Load<std::string>(Consts::KLastReceiveTime)) {
            if (auto stored = UtiGeneral::StringToDataTime(*text)) {
                _lastReceiveTime.SetValueWithoutEvent(*stored);
                if (!haveUtc) {
                    // A profile without the UTC instant: its local time is read in today's zone,
                    // once; the instant is kept from now on.
                    _lastReceiveUtc = UtcOfLocal(*stored);
                }
                if (utcMissing) {
                    storage.Save(Consts::KLastReceiveUtc, UtiGeneral::GetTimeString(_lastReceiveUtc));
                }
            } else {
                // Left in the store as it is until the next claim writes the clock; the instant
                // saved with it is not trusted either.
                _lastReceiveUtc = Engine::Clock::UtcNow();
                _lastReceiveTime.SetValueWithoutEvent(LocalOf(_lastReceiveUtc));
                Engine::Log::Warning("saved \"LastReceiveTime\" is not a date and time (\"" + *text +
                                     "\"); idle rewards count from now");
            }
        }
    } else {
        storage.Save(Consts::KLastReceiveTime, UtiGeneral::GetTimeString(_lastReceiveTime.Value()));
        storage.Save(Consts::KLastReceiveUtc, UtiGeneral::GetTimeString(_lastReceiveUtc));
    }
    if (storage.HasKey(Consts::KLayRewardNum)) {
        // A count outside 0..144 would pay rolls never banked (a negative one without end).
        if (auto num = storage.Load<int>(Consts::KLayRewardNum, [](int& v) {
                return SaveRange::Within(v, 0, LayRewardRules::MaxRollCount, 0);
            })) {
            _rewardNum.SetValueWithoutEvent(*num);
        }
    } else {
        storage.Save(Consts::KLayRewardNum, 0);
    }
    batch.Commit();
    _lastReceiveTime.Register([this](const Engine::DateTime& local) {
        if (!_settingClock) {
            _lastReceiveUtc = UtcOfLocal(local); // set from outside, in the zone of now
        }
        SaveClock();
    });
    _rewardNum.Register([this](const int& num) { Storage().Save(Consts::KLayRewardNum, num); });
}

void LaySystem::SetClock(Engine::DateTime utc) {
    _lastReceiveUtc = utc;
    const Engine::DateTime local = LocalOf(utc);
    if (local == _lastReceiveTime.Value()) {
        SaveClock(); // the same local time may be another instant (a zone switch)
        return;
    }
    _settingClock = true;
    _lastReceiveTime.SetValue(local);
    _settingClock = false;
}

void LaySystem::SaveClock() {
    // The local time and its instant land together.
    auto batch = Storage().BeginSave("idle reward clock");
    Storage().Save(Consts::KLastReceiveTime, UtiGeneral::GetTimeString(_lastReceiveTime.Value()));
    Storage().Save(Consts::KLastReceiveUtc, UtiGeneral::GetTimeString(_lastReceiveUtc));
    batch.Commit();
}

// ---- the bank ----

const Data::LayRewardData& LaySystem::BankedRewards() {
    // The bank is read at first need. Code that adds to it must pass through here first, or the
    // later load would overwrite what was added.
    if (!_bankLoaded) {
        CheckLoadData();
    }
    return _bankedRewards;
}

void LaySystem::CheckLoadData() {
    Data::DataStorage& storage = Storage();
    _bankLoaded = true;
    if (!storage.HasKey(Consts::KLayRewardData)) {
        SaveLayRewardData();
        return;
    }
    // A stored value that cannot be read is reported (and kept aside) by the store; the bank
    // starts empty.
    _bankedRewards = storage.Load<Data::LayRewardData>(Consts::KLayRewardData, &Data::SaveRange::Bank)
                         .value_or(Data::LayRewardData());
}

void LaySystem::SaveLayRewardData() {
    Storage().Save(Consts::KLayRewardData, _bankedRewards);
}

// Draws one stage reward for each roll not yet counted. With 3 banked and a count of 5 it draws
// two, for rolls 3 and 4; when the count is not above the banked number it draws none.
void LaySystem::BankRolls(int count, int banked) {
    for (int i = banked; i < count; ++i) {
        Data::LayRewardDataExpand::AddRewardData(_bankedRewards, GetStageSys().GetLayReward());
    }
}

// ---- time rewards ----

int64_t LaySystem::CalculateExpAndGold(Engine::TimeSpan elapsed, Data::ItemList& timeRewards,
                                       bool& hasReward) {
    // Both outputs are reset first, so nothing from the caller's earlier use remains.
    timeRewards.clear();
    hasReward = false;
    const std::array<int, 3> rates = GetStageSys().GetRewardsPerMinute();
    // The account experience is returned in 64 bits and is neither cut nor reflected in hasReward,
    // which speaks only of the two item stacks. A claim cuts it to int itself.
    const int64_t accountExp = LayRewardRules::GetTimeRewardAmount(elapsed, rates[0]);
    const struct {
        int itemId;
        int64_t amount;
    } stacks[] = {{Consts::ITEM_KJY_ID, LayRewardRules::GetTimeRewardAmount(elapsed, rates[1])},
                  {Consts::ITEM_COIN_ID, LayRewardRules::GetTimeRewardAmount(elapsed, rates[2])}};
    for (const auto& s : stacks) {
        // A span too short to earn an item leaves no stack of zero in the list, and hasReward
        // stays false if both amounts are zero.
        if (s.amount <= 0) {
            continue;
        }
        if (s.amount > kIntMax) {
            Engine::Log::Warning("idle reward of item " + std::to_string(s.itemId) + " (" +
                                 std::to_string(s.amount) + ") is cut to the largest count a stack holds");
        }
        Uti::CommonUti::AddItemData(timeRewards, GetInventoryData().GetItemData(s.itemId, FitInt(s.amount)));
        hasReward = true;
    }
    return accountExp;
}

// ---- the popup's show step and claim ----

Data::LayRewardGather LaySystem::GatherLayReward() {
    BankedRewards(); // loaded before anything is banked into it
    Data::LayRewardGather g;
    g.LastTime = _lastReceiveTime.Value();
    const Engine::TimeSpan span = Engine::Clock::UtcNow() - _lastReceiveUtc;
    g.Banked = _rewardNum.Value();
    g.Rates = GetStageSys().GetRewardsPerMinute();
    if (span.ms < 0) {
        // The clock was set back: nothing is banked and the counter keeps what it has, so the
        // rolls already banked are not banked a second time when the clock catches up.
        g.ClockWentBack = true;
        Engine::Log::Warning("idle rewards: the clock reads " +
                             UtiGeneral::GetTimeString(Engine::Clock::Now()) + ", before the last claim at " +
                             UtiGeneral::GetTimeString(g.LastTime) + "; nothing is banked");
        return g;
    }
    g.Elapsed = span;
    g.Count = LayRewardRules::GetRollCount(span);
    Uti::MyLog::Log("--->>>" + UtiGeneral::GetTimeString(g.LastTime) +
                    " lastNum:" + std::to_string(g.Banked) + " num:" + std::to_string(g.Count) +
                    " sub:" + std::to_string(g.Count - g.Banked));
    g.NewRolls = std::max(0, g.Count - g.Banked);
    {
        // The counter and the rolls it counts land together.
        auto batch = Storage().BeginSave("idle rewards");
        _rewardNum.SetValue(std::max(g.Count, g.Banked));
        BankRolls(g.Count, g.Banked);
        SaveLayRewardData();
        batch.Commit();
    }
    g.AccountExp = CalculateExpAndGold(span, g.TimeRewards, g.HasReward);
    return g;
}

Data::LayRewardClaim LaySystem::ReceiveLayReward() {
    BankedRewards();
    Data::LayRewardClaim claim;
    const Engine::DateTime last = _lastReceiveTime.Value();
    const Engine::DateTime now = Engine::Clock::Now();
    const Engine::DateTime nowUtc = Engine::Clock::UtcNow();
    Engine::TimeSpan span = nowUtc - _lastReceiveUtc;
    claim.Since = span;
    if (span.ms < 0) {
        // A claim time later than now (a clock that was ahead, then put right) must not lock the
        // rewards until it catches up: the bank is paid, the negative span pays nothing, and the
        // clock restarts from now.
        claim.ClockWentBack = true;
        Engine::Log::Warning("idle rewards: the clock reads " + UtiGeneral::GetTimeString(now) +
                             ", before the last claim at " + UtiGeneral::GetTimeString(last) +
                             "; what is banked is paid and the idle clock restarts from now");
        span = Engine::TimeSpan{};
    }
    const int count = LayRewardRules::GetRollCount(span);
    const int banked = _rewardNum.Value();
    Uti::MyLog::Log("--->>>lastNum:" + std::to_string(banked) + " num:" + std::to_string(count) +
                    " sub:" + std::to_string(count - banked));
    BankRolls(count, banked);
    claim.Claimed = true;
    claim.Rolls = std::max(count, banked);

    Data::ItemList timeRewards;
    claim.AccountExp = CalculateExpAndGold(span, timeRewards, claim.HasReward);
    claim.AccountExp = std::min<int64_t>(claim.AccountExp, kIntMax);

    // Everything of the claim is saved in one transaction: a crash leaves the rewards either
    // unclaimed or claimed and paid, never claimed and lost.
    auto batch = Storage().BeginSave("idle reward claim");
    GetAccountSys().AddExp(static_cast<int>(claim.AccountExp));
    Uti::CommonUti::AddItemDataLst(_bankedRewards.RewardItemLst, timeRewards);
    // The inventory gets copies: stacking changes the stacks it is given, and the reward popup
    // shows what was claimed.
    for (const auto& piece : _bankedRewards.RewardEquipLst) {
        if (piece) {
            GetInventorySys().AddEquipToPkg(std::make_shared<Data::EquipData>(*piece));
        }
    }
    Data::ItemList copies;
    copies.reserve(_bankedRewards.RewardItemLst.size());
    for (const auto& stack : _bankedRewards.RewardItemLst) {
        if (stack) {
            copies.push_back(std::make_shared<Data::ItemData>(*stack));
        }
    }
    GetInventorySys().AddItemToPkg(copies);
    claim.Items = std::move(_bankedRewards.RewardItemLst);
    claim.Equips = std::move(_bankedRewards.RewardEquipLst);
    GetGlobalCfg().SetItemUseRes(
        std::make_shared<Data::ItemUseResult>(claim.Items, Data::CardList{}, claim.Equips));
    SetClock(nowUtc);
    _rewardNum.SetValue(0);
    _bankedRewards.Clear();
    SaveLayRewardData();
    GetInventoryData().SaveData();
    GetAccountData().SaveData();
    batch.Commit();
    return claim;
}

// ---- the road ----

Game::BattleRoad* LaySystem::Road() const {
    // Gives null when no road is out, when its object is gone, or when the object has no road
    // component.
    Engine::GameObject* obj = _battleRoad.Get();
    return _hasSpawnBattleRoad && obj != nullptr ? obj->GetComponent<Game::BattleRoad>() : nullptr;
}

void LaySystem::CreatBattleRoad(Engine::Transform* parent) {
    if (_hasSpawnBattleRoad) {
        // One road at a time: the old one's fighters and pending clocks go first.
        QuitBattleRoad();
    }
    GetGameSys().ContinueGame();
    GetUIEventSys().OpenMask(0);
    // The road fights for hours: timers enough for its busiest moments are made now.
    ThirdPart::Utility::TimerManager::Reserve(kRoadTimers);
    Engine::GameObject* obj = ThirdPart::Utility::ObjectPool::Spawn(Consts::BattleRoad, parent);
    auto* road = obj != nullptr ? obj->GetComponent<Game::BattleRoad>() : nullptr;
    if (road == nullptr) {
        Engine::Log::Warning(
            "LaySystem: the template \"BattleRoad\" has no battle road; there is no idle road");
        if (obj != nullptr) {
            ThirdPart::Utility::ObjectPool::Recycle(obj);
        }
        return;
    }
    // The road is recorded before it is initialised, because InitBattleRoad calls back into this
    // system to set the points and start the first wave.
    _battleRoad = obj;
    _hasSpawnBattleRoad = true;
    // A pooled road may still carry the flag from its last use, and InitCompanion returns at once
    // when it is set, leaving the road without heroes.
    road->hasInitCompanion = false;
    road->InitBattleRoad();
}

// Timers go first so none can fire for a road that is leaving, then the fighters, then the road
// itself. With no road out it still cancels the timers, empties the rosters, closes the mask and
// pauses the game.
void LaySystem::QuitBattleRoad() {
    CancelPending(_startBattleTimer, _hasStartBattleTimer);
    CancelPending(_refreshTimer, _hasRefreshTimer);
    RestoreAll(companionTrans_);
    RestoreAll(enemyTrans_);
    if (_hasSpawnBattleRoad) {
        if (Game::BattleRoad* road = Road()) {
            road->OnQuit();
        }
        if (Engine::GameObject* obj = _battleRoad.Get()) {
            ThirdPart::Utility::ObjectPool::Recycle(obj);
        }
        _battleRoad.Reset();
        _hasSpawnBattleRoad = false;
    }
    GetUIEventSys().CloseMask(0);
    GetGameSys().PauseGame();
}

// Without a delay the event is sent inside this call. Otherwise one timer is held, and asking
// again replaces it, so two delayed requests start a single wave.
void LaySystem::StartBattleRoad(float delay) {
    if (delay <= 0.f) {
        SendEvent<Event::StartLayBattleEvt>();
        return;
    }
    CancelPending(_startBattleTimer, _hasStartBattleTimer);
    ThirdPart::Utility::UniTimer* timer = ThirdPart::Utility::TimerManager::QuickTimer(
        delay, [this] { OnStartBattleTimer(); }, false);
    _startBattleTimer = timer;
    // The flag follows the result: if no timer was given, nothing counts as pending.
    _hasStartBattleTimer = timer != nullptr;
}

void LaySystem::OnStartBattleTimer() {
    // The timer ends after this callback; let go of it first.
    _startBattleTimer.Reset();
    _hasStartBattleTimer = false;
    // An active road answers by placing its companions if needed and running its between-waves
    // routine from the start.
    SendEvent<Event::StartLayBattleEvt>();
}

// Quitting pauses the game and closes the mask; creating the new road continues the game and opens
// the mask again, so the order matters.
void LaySystem::RefreshBattleRoad() {
    QuitBattleRoad();
    CreatBattleRoad(GetGlobalCfg().GameRoot());
}

// Requests do not add up: a new one cancels the waiting refresh and counts its own delay from now.
void LaySystem::DelayRefreshBattleRoad(float delay) {
    CancelPending(_refreshTimer, _hasRefreshTimer);
    ThirdPart::Utility::UniTimer* timer = ThirdPart::Utility::TimerManager::QuickTimer(
        delay, [this] { OnRefreshTimer(); }, false);
    _refreshTimer = timer;
    _hasRefreshTimer = timer != nullptr;
}

void LaySystem::OnRefreshTimer() {
    // Must come before the refresh, because QuitBattleRoad cancels a pending refresh timer and
    // would otherwise end the very timer whose callback is running.
    _refreshTimer.Reset();
    _hasRefreshTimer = false;
    RefreshBattleRoad();
}

void LaySystem::OnShowLevelSelect() {
    // Only the first show builds a road here. Later shows find the one in place and just open the
    // mask and let the game run on.
    if (!_levelSelectShown) {
        _levelSelectShown = true;
        CreatBattleRoad(GetGlobalCfg().GameRoot());
    }
    GetUIEventSys().OpenMask(0);
    GetGameSys().ContinueGame();
}

// Hiding leaves the road and its fighters where they are, with the game paused, so showing the
// level select again resumes the same fight.
void LaySystem::OnHideLevelSelect() {
    GetGameSys().PauseGame();
    GetUIEventSys().CloseMask(0);
}

} // namespace Zarn::Manager
