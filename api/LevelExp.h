// A level with the experience gathered inside it and what rising from it costs.
#pragma once

namespace Zarn::Data {

struct LevelExp {
    int Level = 0;
    int Exp = 0;
    int ExpRequire = 0;

    LevelExp() = default;
    LevelExp(int level, int exp, int expRequire) : Level(level), Exp(exp), ExpRequire(expRequire) {}

    // Exp / ExpRequire as a float; 0 when nothing is required (an empty record).
    float GetExpPercent() const {
        return ExpRequire != 0 ? static_cast<float>(Exp) / static_cast<float>(ExpRequire) : 0.f;
    }
    bool operator==(const LevelExp&) const = default;
};

} // namespace Zarn::Data
