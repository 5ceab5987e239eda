// Idle rewards by the clock: the arithmetic of rolls and time rewards, the texts of the
// idle-reward popup, and the records that a gathering and a claim hand to it.
//
// One roll of the current stage's idle reward boxes is banked per full five minutes since the last
// claim, up to 144; account experience, card experience and coins grow with the whole span, capped
// at nothing. A span that is negative (the clock was set back) counts as zero.
#pragma once

#include "api/Forward.h"
#include "engine/Clock.h"

#include <array>
#include <cstdint>
#include <string>

namespace Zarn::Data {

struct LayRewardRules {
    static constexpr int MaxRollCount = 144;
    // Where the duration label stops counting: twelve hours.
    static constexpr int64_t MaxShownMs = int64_t{12} * 3600 * 1000;

    // The span's minutes (a double) times the single-precision 0.2, truncated toward zero, at most
    // 144. 0 for a negative span.
    static int GetRollCount(Engine::TimeSpan elapsed);
    // seconds x (rate x 0.2 / 60 in single precision), in double, truncated toward zero. 0 for a
    // negative span or rate.
    static int64_t GetTimeRewardAmount(Engine::TimeSpan elapsed, int ratePerMinute);
    // A rate label: rate x 0.2 (single precision) as a short number ("12", "16K").
    static std::string GetRateText(int ratePerMinute);
    // The duration label: "hh:mm:ss" in "#00AD43" under twelve hours, else "12:00:00" in
    // "#CE0000"; then "/12:00:00". A negative span shows "00:00:00".
    static std::string GetDurationText(Engine::TimeSpan elapsed);
};

// What the idle-reward popup's show step found (the system's GatherLayReward).
struct LayRewardGather {
    Engine::DateTime LastTime;         // LastReceiveTime as read
    Engine::TimeSpan Elapsed;          // now - LastTime; zero when the clock went back
    bool ClockWentBack = false;        // now was before LastTime: nothing banked, nothing changed
    int Count = 0;                     // the roll count of Elapsed
    int Banked = 0;                    // RewardNum before this gathering
    int NewRolls = 0;                  // rolls banked by this gathering
    std::array<int, 3> Rates{0, 0, 0}; // account experience, card experience, coins per minute
    int64_t AccountExp = 0;            // of Elapsed; paid only by a claim
    ItemList TimeRewards;              // card experience (1000004) and coins (1000001) of Elapsed
    bool HasReward = false;            // TimeRewards is not empty
};

// What a claim paid (the system's ReceiveLayReward).
struct LayRewardClaim {
    bool Claimed = false;       // the claim was made (the clock restarted from now)
    bool ClockWentBack = false; // now was before the last claim: only the bank was paid
    Engine::TimeSpan Since;     // from the last claim to now on UTC (negative when the clock went back)
    int Rolls = 0;              // rolls paid (banked before and now)
    int64_t AccountExp = 0;     // added to the account (at most the largest int)
    ItemList Items;             // every item stack paid: the banked boxes and the time rewards
    EquipList Equips;           // every equipment stack paid
    bool HasReward = false;     // card experience or coins came with it: the reward popup shows
};

} // namespace Zarn::Data
