// The stage battle: from the fight button to the closing of the win or lose screen. Also answers
// the combatants' questions for both kinds of battle (rosters by BattleType: the character model
// in a stage battle, the idle system on the road).
//
// Clocks: the hero-point countdown (3 s) and the dolls' 30 s run on game time; the next wave (2 s
// after a clear), the win (3.3 s after the last kill) and the slow motion run on real time. The
// battle holds the next-wave and win delays and cancels them when it is quit or restarted.
// A battle is decided once: after BattleWin or BattleFail the other, the next wave and a second
// verdict do nothing, and the slow motion stops (it would otherwise bring the time scale back
// under a paused result screen).
#pragma once

#include "api/IBattleSystem.h"
#include "engine/Object.h"
#include "engine/Tween.h"

#include <string>
#include <vector>

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Zarn::Data {
class ICharacterData;
class IGlobalCfg;
class IInventoryData;
class IStageData;
} // namespace Zarn::Data

namespace Zarn::Game {
class BattleRoom;
}

namespace Zarn::Manager {

class IGameSystem;
class ILaySystem;
class IStageSystem;

class BattleSystem final : public IBattleSystem {
public:
    Data::BattleType BattleType() const override { return battleType_; }
    void SetBattleType(Data::BattleType type) override { battleType_ = type; }
    bool IsTypeNormal() const override { return battleType_ == Data::BattleType::Normal; }
    bool IsTypeLay() const override { return battleType_ == Data::BattleType::Lay; }
    void StartBattle() override;
    void QuickStartBattle() override;
    void QuitBattle() override;
    void WaveEnd() override;
    void BattleWin() override;
    void BattleFail() override;
    void BulletTime() override;
    void SetCharacter(Game::Character& character, const Data::CardDataPtr& card) override;
    void SpawnCompanion(std::string_view charaName) override;
    void SpawnEnemy(std::string_view enemyName, int wave = 1) override;
    void SpawnEnemyWave() override;
    void SpawnEnemyWaveAfter(float delay) override;
    void BattleWinAfter(float delay) override;
    void SpawnDoll(Engine::Transform* parent) override;
    void RecycleAllDoll() override;
    void SpawnStatusBar(Game::Character& character) override;
    void SpawnDmgText(int dmg, Data::DmgType type, Engine::Vec3 worldPos) override;
    void ShowLiHui(std::string_view name) override;
    void HideSlider(bool hide = true) override;
    bool CheckEffectiveCatch() override;
    int GetRemainCompanionNum() override;
    int GetRemainEnemyNum() override;
    void ReduceHeroPointAsync() override;
    void PauseReduceHeroPoint() override;
    void SetEnemyPoint(int point) override;
    bool HasCompanion() override;
    bool HasEnemy() override;
    Engine::Transform* GetNearestCompanion(Engine::Vec3 position) override;
    Engine::Transform* GetNearestEnemy(Engine::Vec3 position) override;
    void GetSameNameCompanion(const Data::CardData& cardData, std::vector<Game::Character*>& out) override;
    Game::Character* SpawnCharacter(const Data::CardDataPtr& card, Engine::Transform* point,
                                    Data::CampType camp) override;

    // ---- not in the interface ----
    void InitBatData();
    void CreatBattleRoom(Engine::Transform* parent);
    // Cancels every doll timer.
    void RestoreTimer();
    // Cancels the hero-point countdown.
    void ResetReduceHeroPoint();
    void SetHeroPoint(int point);
    // Doll names (isUI) or hero names of the non-empty entries, in order.
    static std::vector<std::string> CardDatLstToStrLst(const Data::CardList& cards, bool isUI);

    // A battle has started and is not yet decided (won or lost).
    bool IsFighting() const { return fighting_; }
    // The battlefield of the running battle (nullptr when none is set up).
    Game::BattleRoom* Room() const;
    // Seconds left on the hero-point countdown's current tick; 0 when none runs.
    float HeroPointTimeLeft() const;
    bool HasReduceTask() const { return _hasReduceTask; }
    size_t DollTimerCount() const { return _spawnTimerLst.size(); }
    // The next-wave or the win delay is pending.
    bool HasNextWaveTimer() const { return nextWaveTimer_.Get() != nullptr; }
    bool HasWinTimer() const { return winTimer_.Get() != nullptr; }

protected:
    void OnInit() override;

private:
    struct DollTimer {
        Engine::ObjectRef<ThirdPart::Utility::UniTimer> timer;
        Engine::ObjectRef<Engine::GameObject> doll;
    };

    Game::Character* CreateCombatant(std::string_view templateName, const Data::CardDataPtr& card,
                                     Engine::Transform* point, Data::CampType camp);
    void StartReduceTimer();
    void OnReduceHeroPoint();
    void OnDollTimer(ThirdPart::Utility::UniTimer* timer);
    // Gives a doll back to its pool under the belt it was spawned on, wherever a catch took it.
    void RecycleDoll(Engine::GameObject& doll);
    void StopBulletTime();
    // Ends a pending next-wave or win delay without its action.
    static void CancelTimer(Engine::ObjectRef<ThirdPart::Utility::UniTimer>& timer);
    std::vector<Engine::Transform*>& CompanionRoster();
    std::vector<Engine::Transform*>& EnemyRoster();

    Data::IGlobalCfg& GetGlobalCfg();
    Data::IInventoryData& GetInventoryData();
    Data::ICharacterData& GetCharacterData();
    Data::IStageData& GetStageData();
    IGameSystem& GetGameSys();
    IStageSystem& GetStageSys();
    ILaySystem& GetLaySys();

    Data::BattleType battleType_ = Data::BattleType::Normal;
    Engine::ObjectRef<Engine::GameObject> _battleRoom;
    std::vector<DollTimer> _spawnTimerLst;
    // Where dolls are spawned. Recycled dolls wait there, so that the children of the claw's
    // drop-off point are only the dolls being delivered, not every doll ever caught: a list that
    // grew with each battle's catches allocated again in a battle fought before.
    Engine::ObjectRef<Engine::GameObject> dollBelt_;
    bool _hasReduceTask = false;
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> _reduceHeroPoint;
    // Real-time delays of this battle; each callback lets go of its reference first, because an
    // ended timer goes back to the pool and may be handed to someone else.
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> nextWaveTimer_;
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> winTimer_;
    bool fighting_ = false;
    Engine::Tween slowDown_;
    Engine::Tween speedUp_;

    Data::IGlobalCfg* _globalCfg = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    Data::ICharacterData* _characterData = nullptr;
    Data::IStageData* _stageData = nullptr;
    IGameSystem* _gameSystem = nullptr;
    IStageSystem* _stageSystem = nullptr;
    ILaySystem* _laySystem = nullptr;
};

} // namespace Zarn::Manager
