// Products of the game's rules are computed in single precision and rounded to the nearest whole
// number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
#pragma once

#include <cmath>
#include <limits>

namespace Zarn::Data {

// value rounded halves-to-even; beyond the int range it saturates, and NaN gives 0 (a float
// outside the range must never be converted).
inline int RoundToEven(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const float whole = std::nearbyint(value); // the default rounding mode sends halves to even
    if (whole >= 2147483648.f) {
        return std::numeric_limits<int>::max();
    }
    if (whole < -2147483648.f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(whole);
}

} // namespace Zarn::Data
