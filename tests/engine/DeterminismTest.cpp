#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace {

// Wanders randomly, and sometimes starts a tween: the scene's state depends on every draw.
class Walker : public Component {
public:
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x += static_cast<float>(Random::Range(-5, 6)) * Time::deltaTime();
        p.y += Random::Range(-1.f, 1.f) * Time::deltaTime();
        transform().SetLocalPosition(p);
        if (Random::Range(0, 30) == 0) {
            Tweens::DoScale(transform(), Random::Range(0.5f, 2.f), 0.25f).SetEase(Ease::OutBack);
        }
    }
};

uint64_t Fnv(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ULL;
    }
    return h;
}

uint64_t RunScene(uint64_t seed) {
    Random::InitState(seed);
    World world; // fixed 1/60 s steps
    for (int i = 0; i < 50; ++i) {
        world.CreateObject("walker")->AddComponent<Walker>();
    }
    world.StepFrames(600);
    uint64_t h = 14695981039346656037ULL;
    for (Transform* t : world.Roots()) {
        h = Fnv(h, t->localPosition().x);
        h = Fnv(h, t->localPosition().y);
        h = Fnv(h, t->localScale().x);
    }
    return h;
}

} // namespace

TEST(Determinism, SameSeedReplaysTheSameScene) {
    const uint64_t a = RunScene(1234);
    EXPECT_EQ(a, RunScene(1234));
    EXPECT_NE(a, RunScene(1235));
}

// A change of results across builds, compilers or a change of the engine's random sources shows
// here. When a change of results is intended, record the new hash.
TEST(Determinism, SceneMatchesTheRecordedHash) {
    EXPECT_EQ(RunScene(1234), 0xa972882c27550a6bull) << std::hex << RunScene(1234);
}
