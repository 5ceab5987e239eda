#include "api/LayReward.h"

#include "util/UtiGeneral.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zarn::Data {

namespace {
// The designers' 0.2 is a single-precision constant; its double value (0.20000000298023224) is what
// the roll count multiplies by.
constexpr float kPerMinute = 0.2f;
} // namespace

int LayRewardRules::GetRollCount(Engine::TimeSpan elapsed) {
    if (elapsed.ms <= 0) {
        return 0;
    }
    const double rolls = std::trunc(elapsed.TotalMinutes() * static_cast<double>(kPerMinute));
    return rolls >= MaxRollCount ? MaxRollCount : static_cast<int>(rolls);
}

int64_t LayRewardRules::GetTimeRewardAmount(Engine::TimeSpan elapsed, int ratePerMinute) {
    if (elapsed.ms <= 0 || ratePerMinute <= 0) {
        return 0;
    }
    // The factor in single precision, as the designers' rates were tuned with it.
    const float factor = static_cast<float>(ratePerMinute) * kPerMinute / 60.f;
    const double amount = std::trunc(elapsed.TotalSeconds() * static_cast<double>(factor));
    constexpr double kLimit = 9.2e18; // below the largest int64
    return amount >= kLimit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(amount);
}

std::string LayRewardRules::GetRateText(int ratePerMinute) {
    return Uti::UtiGeneral::DisplayNum(static_cast<float>(ratePerMinute) * kPerMinute);
}

std::string LayRewardRules::GetDurationText(Engine::TimeSpan elapsed) {
    std::string shown;
    if (elapsed.ms < MaxShownMs) {
        shown = Uti::UtiGeneral::GetColorfulStr(
            "#00AD43", Uti::UtiGeneral::GetTimeString(Engine::TimeSpan{std::max<int64_t>(elapsed.ms, 0)}));
    } else {
        shown = Uti::UtiGeneral::GetColorfulStr("#CE0000", "12:00:00");
    }
    return shown + "/12:00:00";
}

} // namespace Zarn::Data
