// Strength as the designer's campaign report, the content generator (tools/contentgen, which
// writes the same formula in Python) and the validator measure it.
//
// Damage is attack per hit and nothing heals, so a fight between two sides follows the square
// law: a side's fighting worth is (sum of attack) x (sum of hit points), and the winner keeps the
// root of the difference of the two. A stage's three waves come one after another against the same
// team, so the team must outlast the sum of the three waves' worths:
//
//   power of a side     sqrt(sum atk x sum hp)
//   power of a stage    sqrt(sum over its waves of (sum atk x sum hp))
//
// Both are in one unit (a team of power P beats a stage of power below P, claw companions aside),
// grow linearly with levels, and compare across the campaign.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace cfg::balance {

struct Fighter {
    int64_t atk = 0;
    int64_t hp = 0;
};

// The worth of fighters fighting together: (sum atk) x (sum hp).
inline double SideWorth(std::span<const Fighter> side) {
    double atk = 0.0;
    double hp = 0.0;
    for (const Fighter& f : side) {
        atk += static_cast<double>(f.atk);
        hp += static_cast<double>(f.hp);
    }
    return atk * hp;
}

inline double SidePower(std::span<const Fighter> side) {
    return std::sqrt(SideWorth(side));
}

inline double StagePower(std::span<const std::vector<Fighter>> waves) {
    double worth = 0.0;
    for (const auto& wave : waves) {
        worth += SideWorth(wave);
    }
    return std::sqrt(worth);
}

} // namespace cfg::balance
