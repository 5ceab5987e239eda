// A stage battle without the interface: what the battle screen does for a battle, and a driver
// that prepares the player's side, fights one battle with a claw policy and reports it. The
// simulator (zarn-sim battle), the tests and the benchmarks use it on a StartScene.
//
//   HeadlessBattleScreen  the battle screen on a scene without the interface: the real battle
//                         screen (BattlePanel: the 180-s countdown, the marks, the bars) opened
//                         with the battle, the claw machine active with it, and the verdict the
//                         battle asks to show
//   HeadlessBattle        stage, formation, seed and claw policy in; a summary out
//
// What the interface root and the formation screen do for the battle screen, on a scene without
// them; nothing is drawn.
#pragma once

#include "api/ICombatant.h"
#include "api/ZarnBase.h"
#include "core/AssetNames.h"
#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zarn::Data {
class IStageData;
}

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Engine {
class Slider;
class World;
} // namespace Engine

namespace Zarn::Game {
class Character;
class Grapple;
} // namespace Zarn::Game

namespace Zarn::UI {
class BattlePanel;
}

namespace Zarn {

class HeadlessBattleScreen final : public Engine::Component, public ZarnController {
public:
    // The battle screen and the claw machine's screen, from their templates (made by Awake).
    void Awake() override;

    // The claw machine (nullptr when its template is missing).
    Game::Grapple* Machine() const;
    // The screen the battle asked to show last (BattleWinPanel or BattleLosePanel), if any.
    const std::optional<Data::PanelEnum>& Verdict() const { return verdict_; }
    void ClearVerdict() { verdict_.reset(); }
    bool CountdownExpired() const;
    // Seconds left of the battle countdown (180 at the start).
    float CountdownLeft() const;

private:
    void OnStartBattle();
    void OnQuitBattle();

    Engine::ObjectRef<Engine::GameObject> machineHolder_;
    Engine::ObjectRef<Game::Grapple> machine_;
    Engine::ObjectRef<UI::BattlePanel> panel_;
    std::optional<Data::PanelEnum> verdict_;
};

// How the player uses the claw: never; whenever a catch is affordable (and the claw is idle);
// or a press every N seconds of game time (a press while the claw moves does nothing).
struct CatchPolicy {
    enum class Kind { Never, Affordable, Every };
    Kind kind = Kind::Affordable;
    float everySeconds = 0.f;
};

struct CombatantReport {
    std::string hero;
    Data::CampType camp = Data::CampType::Companion;
    long long damageDealt = 0;
    long long damageTaken = 0;
    bool died = false;
};

struct BattleEvent {
    double gameTime = 0.0; // seconds of game time since the battle started
    double realTime = 0.0; // seconds of real time since the battle started
    std::string what;
};

struct BattleSummary {
    int stage = 0;
    uint64_t seed = 0;
    bool won = false;
    // "waves cleared", "hero points", "countdown", or "undecided" (the run's frame cap).
    std::string reason;
    double gameTime = 0.0;
    double realTime = 0.0;
    int64_t frames = 0;
    int wavesCleared = 0;
    int heroPoints = 0;
    int catchesTried = 0;
    int catchesEffective = 0;
    std::vector<CombatantReport> combatants; // in order of arrival
    std::vector<BattleEvent> events;

    // One JSON object; the same summary always gives the same text.
    std::string ToJson() const;
    // Lines for people.
    std::string ToText() const;
};

// Drives one battle on a started scene. Construct after StartScene::StepUntilStarted succeeded.
class HeadlessBattle {
public:
    // report false: no summary is kept (no events, no combatant figures), so that the run itself
    // allocates nothing once the battle's pools are warm (the steady-frame tests).
    explicit HeadlessBattle(Engine::World& world, bool report = true);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // Gives a profile without cards the first-run cards (1001, 1002, 1005, 1006, 1008), as the
    // main city's first run does.
    static void GrantFirstRunCards();
    // The current stage; "" or why not (no such stage).
    std::string SetStage(int stageId);
    // The formation: the named heroes (at most five, each once, owned); an empty list takes the
    // saved card group, or the first-run cards when it is empty. "" or why not.
    std::string SetRoster(const std::vector<std::string>& heroes);
    // The heroes now in the formation, in order.
    std::vector<std::string> Roster() const;

    // Seeds the engine's range and the game's shared generator (and the summary says which seed).
    void Seed(uint64_t seed);

    // Starts the battle (BattleSystem.StartBattle) and steps until it is decided, applying the
    // policy before every frame; maxGameSeconds bounds a battle that never ends.
    BattleSummary Run(CatchPolicy policy, double maxGameSeconds = 600.0);

    // The pieces, for tests that step on their own.
    void Start();
    // Applies the policy and steps one frame.
    void Step(CatchPolicy policy);
    bool Decided() const;
    BattleSummary Summary() const;
    HeadlessBattleScreen& Screen() const { return *screen_; }
    Game::Grapple* Machine() const;
    // The combatants seen so far with their current figures.
    const std::vector<CombatantReport>& Combatants() const { return combatants_; }

private:
    struct Tracked {
        Game::Character* character = nullptr;
        uint32_t life = 0;
        size_t report = 0;
    };
    void Sample();
    void Note(std::string what);
    bool Press();

    Engine::World& world_;
    HeadlessBattleScreen* screen_ = nullptr;
    std::vector<Tracked> tracked_;
    std::vector<CombatantReport> combatants_;
    std::vector<BattleEvent> events_;
    double startGame_ = 0.0;
    double startReal_ = 0.0;
    int64_t startFrame_ = 0;
    double nextPress_ = 0.0;
    int wavesCleared_ = 0;
    int catchesTried_ = 0;
    int catchesEffective_ = 0;
    bool started_ = false;
    bool settingUp_ = false;
    std::vector<Framework::UnRegisterHandle> handles_;
    // The stage model, looked up when the battle starts rather than every frame.
    Data::IStageData* stageData_ = nullptr;
    int stage_ = 0;
    uint64_t seed_ = 0;
    bool report_ = true;
};

} // namespace Zarn
