// Steady animation frames do not touch the heap: sixty shipped figures fighting through their
// animations, twenty shipped effects playing and recycling themselves, and trigger areas passing
// each other.
#include "core/AssetNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/physics/TriggerArea2D.h"
#include "tests/support/AllocationCounter.h"
#include "util/ObjectPool.h"
#include "util/SkeletalAnimationHandler.h"
#include "util/UtilComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::SkeletalAnimationHandler;

const fs::path kActor = fs::path(ZARN_ASSET_DIR) / "AssetRaw" / "Actor";

// Skeleton files of the shipped package, read from the source tree.
bool ReadShipped(std::string_view name, std::string& text) {
    // The figure folder comes first, so a name found in both resolves to the figure's file. When
    // neither has it, text is left unchanged.
    for (const fs::path& dir : {kActor / "Skeleton", kActor / "Effect" / "Skeleton"}) {
        std::ifstream in(dir / (std::string(name) + ".json"), std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
            return true;
        }
    }
    return false;
}

// Drives a figure the way a combatant does: a decision every so often, one-shot actions that go
// back to idle when they end, runs and hits between them.
class Fighter final : public Engine::Component {
public:
    void Start() override {
        // The handler must already sit on the same object; the test adds it before the Fighter.
        handler_ = gameObject()->GetComponent<SkeletalAnimationHandler>();
        handler_->PlayAnimationLoop("idle");
        // Staggers the first decision between 0.3 and 0.6 seconds, so the sixty figures do not all
        // switch animation in the same frame.
        wait_ = 0.3f + 0.05f * static_cast<float>(seed % 7);
    }
    void Update() override {
        wait_ -= world().deltaTime();
        if (wait_ > 0.f) {
            return;
        }
        static constexpr const char* kActs[] = {"attack1", "run",     "skill1", "hit1",
                                                "idle",    "attack1", "skill2"};
        // Each figure walks the same seven acts from its own offset: seed 9 starts at index 2 with
        // skill1, then goes on to hit1, idle and round the list.
        const char* act = kActs[(seed + step_++) % 7];
        if (!handler_->HasAnimation(act)) {
            act = "attack1";
        }
        // Only run and idle start with these letters, so the first character separates loops from
        // one-shots. A loop is held for 0.8 seconds; a one-shot is held for its own duration,
        // which has to be read after PlayOneShot has made it the current animation.
        if (act[0] == 'r' || act[0] == 'i') {
            handler_->PlayAnimationLoop(act);
            wait_ = 0.8f;
        } else {
            handler_->PlayOneShot(act);
            wait_ = handler_->GetCurrentAniDuration();
        }
        // The layer moves through 0 to 19 as the steps advance, so changes of drawing order are
        // part of the measured work.
        handler_->SetSortingLayer(static_cast<int>(step_ % 20));
        ++acts;
    }
    // Sets the starting act and the first wait; the test assigns it before the world steps.
    int seed = 0;
    int acts = 0;

private:
    SkeletalAnimationHandler* handler_ = nullptr;
    float wait_ = 0.f;
    int step_ = 0;
};

// Moves its object back and forth across x = 0.
class Sweeper final : public Engine::Component {
public:
    void Update() override {
        Engine::Vec3 p = transform().localPosition();
        p.x += speed * world().deltaTime();
        // The position is not clamped, so the object overshoots by up to one step, about 0.046
        // units at the fastest speed of 2.75. The fixed clock makes the next step equally long,
        // which brings it back inside before the sign could flip again.
        if (p.x > 3.f || p.x < -3.f) {
            speed = -speed;
        }
        transform().SetLocalPosition(p);
    }
    float speed = 2.f;
};

// Counts trigger enters.
class Counter final : public Engine::Component, public Engine::ITriggerEnter2D {
public:
    void OnTriggerEnter2D(Engine::TriggerArea2D&, Engine::TriggerArea2D&) override { ++enters; }
    int enters = 0;
};

TEST(AnimationAllocation, SixtyFiguresAndTwentyEffectsSteadyFramesDoNotAllocate) {
    // The log switch, the object pool and the skeleton library are process-wide, so they are set
    // to a known state before the scene is built.
    Engine::Log::SetQuiet(true);
    ObjectPool::ResetStatics();
    Engine::SkeletonDataLibrary::Clear();
    Engine::SkeletonDataLibrary::SetLoader(&ReadShipped);
    ThirdPart::Utility::RegisterUtilComponents();
    // The fixed clock makes each step 1/60 second, so the number of acts does not depend on the
    // machine's speed.
    Engine::World world(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));

    // Sixty figures: three of every hero.
    GameObject* field = world.CreateObject("Battlefield");
    std::vector<Fighter*> fighters;
    std::vector<Engine::SkeletonAnimation*> figures;
    const auto& heroes = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
    for (int i = 0; i < 60; ++i) {
        GameObject* go = world.CreateObject("Fighter", &field->transform());
        // A grid of ten columns and six rows; the integer division happens before the cast. Figure
        // 37 stands at x 7, y 1.5.
        go->transform().SetLocalPosition(
            {static_cast<float>(i % 10), static_cast<float>(i / 10) * 0.5f, 0.f});
        auto* figure = go->AddComponent<Engine::SkeletonAnimation>();
        figure->SetSkeletonDataName(std::string(heroes[static_cast<size_t>(i) % heroes.size()]) +
                                    "_Skeleton");
        // A figure without skeleton data would have nothing to animate, and a count of zero
        // allocations would then prove little.
        ASSERT_NE(figure->skeletonData(), nullptr);
        go->AddComponent<SkeletalAnimationHandler>();
        auto* f = go->AddComponent<Fighter>();
        f->seed = i;
        fighters.push_back(f);
        figures.push_back(figure);
    }

    // Twenty effects from the shipped templates, sent out again whenever they come back.
    GameObject* effects = world.CreateObject("EffectParent");
    const auto& names = Ovra::Data::effect_prefabPathArr::effect_prefabArr;
    for (std::string_view name : names) {
        std::string error;
        Engine::PrefabPtr p =
            Engine::PrefabTemplate::Load(kActor / "Effect" / (std::string(name) + ".prefab"), &error);
        ASSERT_NE(p, nullptr) << error;
        // Registered under the prefab's own name, while Spawn asks by the name in the list, so the
        // two must agree.
        ObjectPool::AddPrefab(p->name(), Engine::PrefabTemplate::AsFactory(p));
    }
    std::vector<GameObject*> out;
    for (size_t i = 0; i < 20; ++i) {
        // out[i] and names[i] belong together, so a slot is refilled with the same effect each
        // time. The list must hold at least twenty names.
        out.push_back(ObjectPool::Spawn(names[i], &effects->transform()));
        ASSERT_NE(out.back(), nullptr);
    }

    // Trigger areas: a claw and eight dolls sweeping through it.
    GameObject* claw = world.CreateObject("Claw");
    claw->AddComponent<Engine::TriggerArea2D>();
    auto* touches = claw->AddComponent<Counter>();
    for (int i = 0; i < 8; ++i) {
        GameObject* doll = world.CreateObject("Doll");
        doll->SetTag("Doll");
        // The dolls start 0.7 apart, from -3 to 1.9, and their speeds run from 1 to 2.75, so they
        // cross the middle at different times.
        doll->transform().SetLocalPosition({-3.f + 0.7f * static_cast<float>(i), 0.f, 0.f});
        auto* area = doll->AddComponent<Engine::TriggerArea2D>();
        area->SetShape(Engine::TriggerShape::Circle);
        area->SetRadius(0.3f);
        doll->AddComponent<Sweeper>()->speed = 1.f + 0.25f * static_cast<float>(i);
    }

    auto refill = [&] {
        for (size_t i = 0; i < out.size(); ++i) {
            // An inactive object counts as finished and returned, so its slot is filled by a new
            // spawn.
            if (!out[i]->activeSelf()) {
                out[i] = ObjectPool::Spawn(names[i], &effects->transform());
            }
        }
    };
    // Warm up: every buffer and pool reaches its steady size.
    for (int i = 0; i < 180; ++i) {
        // 180 steps are three simulated seconds. Refilling after each one makes respawning part of
        // the warm-up as well.
        world.Step();
        refill();
    }
    // The counts so far are noted so that the checks at the end cover only the measured frames.
    int actsBefore = 0;
    for (Fighter* f : fighters) {
        actsBefore += f->acts;
    }
    const int touchesBefore = touches->enters;
    int recycled = 0;

    // Everything from here to the two reads below is measured, the respawning of effects included.
    TestSupport::AllocationScope scope;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        world.Step();
        for (size_t k = 0; k < out.size(); ++k) {
            if (!out[k]->activeSelf()) {
                ++recycled;
                out[k] = ObjectPool::Spawn(names[k], &effects->transform());
            }
        }
    }
    // Both counters are read into locals before the expectations, since the test framework may
    // allocate while it checks and reports.
    const long news = scope.Allocations();
    const long frees = scope.Frees();

    EXPECT_EQ(news, 0) << "heap allocations in " << kFrames << " steady frames";
    // Checked separately because giving back a buffer from the warm-up would show up here without
    // any new allocation.
    EXPECT_EQ(frees, 0);
    // The scene did its work meanwhile.
    int acts = 0;
    for (Fighter* f : fighters) {
        acts += f->acts;
    }
    // 600 frames are ten simulated seconds; the bound asks for more than five acts per figure on
    // average.
    EXPECT_GT(acts - actsBefore, 60 * 5) << "every figure kept acting";
    EXPECT_GT(recycled, 20 * 5) << "every effect came back and went out again, several times";
    EXPECT_GT(touches->enters - touchesBefore, 8);
    for (Engine::SkeletonAnimation* f : figures) {
        ASSERT_FALSE(f->Pose().bones.empty());
    }
    // The shared state is put back while the world still exists, so the next test does not inherit
    // this loader or these pools.
    ObjectPool::ResetStatics();
    Engine::SkeletonDataLibrary::SetLoader(nullptr);
    Engine::SkeletonDataLibrary::Clear();
    Engine::Log::SetQuiet(false);
}

} // namespace
