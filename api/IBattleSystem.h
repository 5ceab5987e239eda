// The stage battle, and the questions combatants ask of the battle they stand in (for both kinds
// of battle: a stage battle, and the idle road, which sets BattleType to Lay). Rosters, points and
// counts come from ICharacterData in a stage battle and from ILaySystem on the road.
#pragma once

#include "api/Forward.h"
#include "core/Enums.h"
#include "engine/Math.h"
#include "framework/Roles.h"

#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

namespace Zarn::Manager {

class IBattleSystem : public Framework::ISystem {
public:
    virtual Data::BattleType BattleType() const = 0;
    virtual void SetBattleType(Data::BattleType type) = 0;
    virtual bool IsTypeNormal() const = 0;
    virtual bool IsTypeLay() const = 0;
    // Removes the idle road, continues the game, sends StartBattleEvt, resets hero points, wave and
    // catch energy and sets up the battlefield with the card group and the first wave.
    virtual void StartBattle() = 0;
    virtual void QuickStartBattle() = 0;
    // Every combatant and doll back to the pool, the room too; pauses, sends QuitBattleEvt and
    // brings the idle road back. Does nothing when no battlefield is set up.
    virtual void QuitBattle() = 0;
    // Sends WaveEndEvt (companions walk back to their places).
    virtual void WaveEnd() = 0;
    // Pauses, pays the stage reward and opens the win screen; once per battle.
    virtual void BattleWin() = 0;
    // Pauses and opens the lose screen; once per battle.
    virtual void BattleFail() = 0;
    // Time scale to 0.1 in 1.5 s and back to 1 in 1.5 s, on real time.
    virtual void BulletTime() = 0;
    // Gives a combatant its values from the card (a new EntityCharacter, its skill data).
    virtual void SetCharacter(Game::Character& character, const Data::CardDataPtr& card) = 0;
    // A caught hero joins: the card of the card group with that hero name, on the last empty
    // companion point (or its own). Nothing when the group has no such hero.
    virtual void SpawnCompanion(std::string_view charaName) = 0;
    // One enemy of the named template at a random point, with the card of that slot of the wave.
    virtual void SpawnEnemy(std::string_view enemyName, int wave = 1) = 0;
    // The enemies of the current wave on their points.
    virtual void SpawnEnemyWave() = 0;
    // SpawnEnemyWave `delay` seconds of real time from now (after a clear), and BattleWin `delay`
    // seconds of real time from now (after the last kill). The battle owns both delays: QuitBattle
    // and the next StartBattle cancel them, so a delay of one battle never reaches the next.
    virtual void SpawnEnemyWaveAfter(float delay) = 0;
    virtual void BattleWinAfter(float delay) = 0;
    // A random doll of the formation on the claw machine's belt under parent, for 30 s.
    virtual void SpawnDoll(Engine::Transform* parent) = 0;
    virtual void RecycleAllDoll() = 0;
    virtual void SpawnStatusBar(Game::Character& character) = 0;
    virtual void SpawnDmgText(int dmg, Data::DmgType type, Engine::Vec3 worldPos) = 0;
    // name: the combatant's hero name (its object name without "(Clone)").
    virtual void ShowLiHui(std::string_view name) = 0;
    virtual void HideSlider(bool hide = true) = 0;
    // Pays a catch (100 energy) when one is affordable.
    virtual bool CheckEffectiveCatch() = 0;
    virtual int GetRemainCompanionNum() = 0;
    virtual int GetRemainEnemyNum() = 0;
    // Starts the hero-point countdown, or resumes it where it was paused.
    virtual void ReduceHeroPointAsync() = 0;
    virtual void PauseReduceHeroPoint() = 0;
    virtual void SetEnemyPoint(int point) = 0;
    virtual bool HasCompanion() = 0;
    virtual bool HasEnemy() = 0;
    // The nearest living combatant of that side (the first of equals); nullptr when the roster
    // is empty.
    virtual Engine::Transform* GetNearestCompanion(Engine::Vec3 position) = 0;
    virtual Engine::Transform* GetNearestEnemy(Engine::Vec3 position) = 0;
    // The stage companions of the same hero, in roster order, into `out` (cleared first; the
    // caller keeps the list so that asking allocates nothing).
    virtual void GetSameNameCompanion(const Data::CardData& cardData, std::vector<Game::Character*>& out) = 0;

    // A combatant of the card on the point, on the side given (the creation every battlefield
    // shares: the battle room, a caught hero, the waves and the idle road). It joins the roster of
    // the current kind of battle. nullptr, with a warning, when the card's template is missing.
    virtual Game::Character* SpawnCharacter(const Data::CardDataPtr& card, Engine::Transform* point,
                                            Data::CampType camp) = 0;
};

} // namespace Zarn::Manager
