// Seedable random sources. Play seeds them from the clock; tests and the simulator seed them
// with fixed numbers so that battles and draws repeat exactly.
#pragma once

#include <cstdint>

namespace Engine {

// PCG32: small, fast and the same sequence on every compiler and library.
class Rng {
public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max] (floats include the upper bound, as the engine's range does).
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The session's random sources, kept in the session context: the engine's shared range (what
// gameplay calls "the engine's random range") and the game's shared generator. A new source goes
// here, so that SeedAll reaches it.
class Random {
public:
    static void InitState(uint64_t seed) { Shared().Seed(seed); }
    // Seeds the shared range from the steady and wall clocks; called once at start of play.
    static void InitFromTime();
    // Every source of the session from one seed (--seed, a replay, a test)...
    static void SeedAll(uint64_t seed);
    // ...or each from the clocks.
    static void SeedAllFromTime();
    static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float Value() { return Shared().Value(); }
    static Rng& Shared();
    // The game's shared generator: seeded from the clocks until a seed is given.
    static Rng& Generator();
    // A seed made from the clocks, for generators that the game seeds "by time".
    static uint64_t TimeSeed();
};

} // namespace Engine
