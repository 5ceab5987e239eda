// A simulated player of the campaign, on a started game (the real package, battle and reward
// code): fights the next stage with the best formation it owns; after a loss it spends what it
// holds by its policy (idle rewards claimed, bags opened, shards used, summons, equipment, levels,
// star-ups and evolutions), and when that did not make the team stronger it waits an hour of idle
// time and claims again, then tries again. One game serves the whole campaign: each battle ends
// through the battle's QuitBattle, which returns the combatants to the pool.
#pragma once

#include "api/Forward.h"
#include "boot/HeadlessBattle.h"
#include "engine/Clock.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Sim {

// How the player spends (the policy is part of the report: its numbers hold for it).
struct CampaignPolicy {
    std::string name;
    std::string description;
    bool summonTickets = true;    // draws with every summon ticket held
    bool summonDiamonds = true;   // draws ten at a time with diamonds while they pay a ten-draw
    bool summonLikability = true; // draws with likability points where a pool takes them
};

// balanced (the default), tickets, nosummon.
const std::vector<CampaignPolicy>& CampaignPolicies();
const CampaignPolicy* FindPolicy(std::string_view name);

struct WaveSlot {
    std::string hero;
    int quality = 0;
    int level = 0;
};

// What the player holds, by currency (coins, diamonds, cardExp, likability, the tickets, stones,
// shards) and the count of cards and of equipment pieces in the bag.
using Holdings = std::map<std::string, int64_t>;

struct StageResult {
    int id = 0;
    int chapter = 0;
    int stage = 0;
    bool boss = false;
    std::array<std::vector<WaveSlot>, 3> waves;
    bool won = false;
    int attempts = 0;           // battles fought at this stage
    double idleHours = 0.0;     // idle time waited at this stage before it was won
    double playHours = 0.0;     // play time from the start of the campaign to the end of this stage
    double teamLevel = 0.0;     // mean stored level of the formation that fought last
    double teamPower = 0.0;     // its power (config/Balance.h), equipment included
    double teamPowerBare = 0.0; // the same formation's power without its equipment
    double equipAtkGain = 0.0;  // what the worn pieces add to the formation's attack (0.1 = 10 %)
    double equipHpGain = 0.0;   // and to its hit points
    // The share of the team's power that heroes beyond the first-run five bring (summoned or got
    // from debris): 1 minus the power of its first-run members alone over the team's.
    double summonShare = 0.0;
    // The best equipment quality owned so far, and what a whole set of it (for each hero's career)
    // would add to the formation's attack and hit points, on the mean of its heroes.
    int bestEquipQuality = 0;
    double bestSetAtkGain = 0.0;
    double bestSetHpGain = 0.0;
    double enemyPower = 0.0; // the stage's power
    std::vector<std::string> team;
    std::string lastLoss; // why the last lost battle here was lost ("" when none was)
    Holdings held;        // after the stage
};

class CampaignPlayer {
public:
    // The clock is the wall clock the game reads (installed as Engine::Clock's source); battles
    // and idle waits move it.
    CampaignPlayer(Engine::World& world, Engine::ManualWallClock& clock, const CampaignPolicy& policy,
                   uint64_t seed);
    ~CampaignPlayer();
    CampaignPlayer(const CampaignPlayer&) = delete;
    CampaignPlayer& operator=(const CampaignPlayer&) = delete;

    // The first-run grant on a new profile (the main city's) and a first round of spending.
    void Begin();
    // How long the player stays away when it must wait for idle rewards: 1 hour for a player who
    // looks in every hour (the default), 12 for one who plays twice a day.
    void SetSessionHours(double hours) { sessionHours_ = hours; }
    // Plays the current stage until it is won, or until maxIdleHours of idle time at it did not win
    // it (won false: the campaign stops there).
    StageResult PlayStage(double maxIdleHours);
    // The current stage (the next to fight), and whether the last stage has been won.
    int CurrentStage() const;
    bool Finished() const { return finished_; }

    // The first time the player had to wait for idle rewards: the stage, the stages won before it
    // and the play time until then (none while every loss could be mended by spending).
    struct FirstWait {
        bool happened = false;
        int stage = 0;
        int stagesWon = 0;
        double playHours = 0.0;
    };
    const FirstWait& FirstForcedWait() const { return firstWait_; }

    int Battles() const { return battles_; }
    double PlayHours() const { return playSeconds_ / 3600.0; }

    // ---- steps of spending, each on its own (Spend runs them in turn; tests call them) ----------
    // Fields the five owned heroes that add most to the side's power (one copy of each hero) as the
    // card group, with IsOn set on them alone.
    void ChooseFormation();
    // One growth step of the card (level-up, star-up or evolution): taken, not paid for (coins or
    // card experience short), or blocked (at its cap, or a star-up or evolution whose materials
    // the player does not hold, such as a copy of the hero).
    enum class Growth { Grown, CannotPay, Blocked };
    Growth GrowOnce(const Zarn::Data::CardDataPtr& card);
    // The spare worth growing in place of a blocked member: the strongest hero outside the
    // formation not tried yet in this round of spending that can grow past the blocked member's
    // level with what is held and is at least as strong as the member at its level and quality;
    // null when none.
    Zarn::Data::CardDataPtr SpareFor(const Zarn::Data::CardDataPtr& blocked,
                                     const std::set<const Zarn::Data::CardData*>& tried);
    // Grows the formation while any step can be paid, fielding a spare in place of a blocked member
    // once the spare is the stronger.
    void Grow();

private:
    struct TeamFigures {
        double level = 0.0;
        double power = 0.0;
        double powerBare = 0.0;
        double equipAtkGain = 0.0;
        double equipHpGain = 0.0;
        double summonShare = 0.0;
        int bestEquipQuality = 0;
        double bestSetAtkGain = 0.0;
        double bestSetHpGain = 0.0;
        std::vector<std::string> names;
    };

    void Spend();
    void ClaimIdle();
    void OpenBags();
    void UseShards();
    void Summon();
    void Equip();
    bool ChooseMaterials(const Zarn::Data::CardDataPtr& card, bool evolution);
    TeamFigures Team();
    double StagePower();
    Holdings Held();
    void Wait(double hours);

    Engine::World& world_;
    Engine::ManualWallClock& clock_;
    CampaignPolicy policy_;
    std::unique_ptr<Zarn::HeadlessBattle> battle_;
    double playSeconds_ = 0.0;
    double sessionHours_ = 1.0;
    int battles_ = 0;
    int stagesWon_ = 0;
    int bestEquipQuality_ = 0;
    // The spare being grown to replace a blocked member: never spent as growth material.
    Zarn::Data::CardDataPtr spare_;
    FirstWait firstWait_;
    bool finished_ = false;
};

} // namespace Sim
