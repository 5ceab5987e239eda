#include "engine/Random.h"

#include "engine/Context.h"

#include <chrono>

namespace Engine {

void Rng::Seed(uint64_t seed) {
    state_ = 0;
    // The low bit keeps the increment odd, which the generator needs for its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Rng::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32 into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Rng::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened first, since max - min can overflow int.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32u));
}

float Rng::Value() {
    return static_cast<float>(NextU32() >> 8u) * (1.f / 16777216.f);
}

float Rng::Range(float min, float max) {
    // Dividing by 2^24 - 1 lets t reach 1.
    const float t = static_cast<float>(NextU32() >> 8u) * (1.f / 16777215.f);
    return min + (max - min) * t;
}

namespace {
struct Sources {
    Rng shared;
    Rng generator{Random::TimeSeed()};
};
Sources& S() {
    return Context::Current().Get<Sources>();
}
} // namespace

Rng& Random::Shared() {
    return S().shared;
}

Rng& Random::Generator() {
    return S().generator;
}

void Random::SeedAll(uint64_t seed) {
    Sources& s = S();
    s.shared.Seed(seed);
    s.generator.Seed(seed);
}

void Random::SeedAllFromTime() {
    InitFromTime();
    Generator().Seed(TimeSeed());
}

uint64_t Random::TimeSeed() {
    const auto a = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto b = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return a ^ (b * 0x9E3779B97F4A7C15ULL);
}

void Random::InitFromTime() {
    Shared().Seed(TimeSeed());
}

} // namespace Engine
