// Trigger areas: one enter per newly overlapping pair, after the updates, with the other side's
// tag; leaving and coming back enters again; switched-off and destroyed areas leave their pairs.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/TriggerArea2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Remembers the tags of the areas that entered its object's area.
class Toucher final : public Component, public ITriggerEnter2D {
public:
    void OnTriggerEnter2D(TriggerArea2D& self, TriggerArea2D& other) override {
        EXPECT_EQ(self.gameObject(), gameObject());
        tags.push_back(other.gameObject()->tag());
        if (switchOffOther) {
            other.SetEnabled(false);
        }
    }
    std::vector<std::string> tags;
    bool switchOffOther = false;
};

// Moves its object right every update.
class Mover final : public Component {
public:
    void Update() override {
        Vec3 p = transform().localPosition();
        transform().SetLocalPosition({p.x + step, p.y, p.z});
    }
    float step = 1.f;
};

struct Scene {
    World world;
    GameObject* claw = world.CreateObject("Tip");
    GameObject* doll = world.CreateObject("Ailier_DollUi");
    TriggerArea2D* clawArea = claw->AddComponent<TriggerArea2D>();
    TriggerArea2D* dollArea = doll->AddComponent<TriggerArea2D>();
    Toucher* clawHears = claw->AddComponent<Toucher>();
    Toucher* dollHears = doll->AddComponent<Toucher>();

    Scene() {
        claw->SetTag("Grapple");
        doll->SetTag("Doll");
        clawArea->SetSize({2.f, 2.f});
        dollArea->SetShape(TriggerShape::Circle);
        dollArea->SetRadius(0.5f);
        doll->transform().SetLocalPosition({5.f, 0.f, 0.f});
    }
    void PlaceDoll(float x, float y = 0.f) { doll->transform().SetLocalPosition({x, y, 0.f}); }
};

} // namespace

TEST(TriggerArea, EnterOncePerOverlapWithTheOtherSidesTag) {
    Scene s;
    s.world.Step();
    EXPECT_TRUE(s.clawHears->tags.empty());

    s.PlaceDoll(1.4f); // the circle reaches 0.9 < the box's edge at 1: overlap
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags, (std::vector<std::string>{"Doll"}));
    EXPECT_EQ(s.dollHears->tags, (std::vector<std::string>{"Grapple"}));

    s.PlaceDoll(0.f);
    s.world.StepFrames(5);
    EXPECT_EQ(s.clawHears->tags.size(), 1u) << "no repeat while overlapping";

    s.PlaceDoll(1.6f); // just clear of the edge
    s.world.Step();
    s.PlaceDoll(0.5f);
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), 2u) << "leaving and coming back enters again";
    EXPECT_EQ(s.dollHears->tags.size(), 2u);
}

TEST(TriggerArea, SwitchedOffDeactivatedAndDestroyedAreasLeaveTheirPairs) {
    Scene s;
    s.PlaceDoll(0.f);
    s.world.Step();
    ASSERT_EQ(s.clawHears->tags.size(), 1u);

    s.dollArea->SetEnabled(false);
    s.world.Step();
    s.dollArea->SetEnabled(true);
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), 2u) << "a comeback while overlapping is a new enter";

    s.doll->SetActive(false);
    s.world.StepFrames(2);
    s.doll->SetActive(true);
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), 3u);

    s.world.Destroy(s.doll);
    s.world.StepFrames(2);
    EXPECT_EQ(s.clawHears->tags.size(), 3u);
    const TriggerSystem* system = TriggerSystem::Find(s.world);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->AreaCount(), 1u) << "the destroyed doll's area is gone";
    s.clawArea->SetEnabled(false);
    EXPECT_EQ(TriggerSystem::Find(s.world), nullptr) << "no areas, no system";
    s.world.Step();
    s.clawArea->SetEnabled(true);
    EXPECT_EQ(TriggerSystem::Find(s.world)->AreaCount(), 1u);
}

TEST(TriggerArea, ComputedAfterTheUpdatesOfTheFrame) {
    Scene s;
    s.PlaceDoll(-3.f);
    auto* mover = s.doll->AddComponent<Mover>();
    mover->step = 1.6f;
    s.world.Step(); // this frame's update moves the doll to -1.4: the circle crosses the box's edge
    EXPECT_EQ(s.clawHears->tags.size(), 1u) << "seen in the frame the update moved it";
}

TEST(TriggerArea, TransformedShapesAndReceiversThatSwitchTheOtherOff) {
    Scene s;
    // The box turned 45 degrees: its corner reaches sqrt(2) along x.
    s.claw->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    s.dollArea->SetRadius(0.05f);
    s.PlaceDoll(1.3f);
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), 1u);
    s.PlaceDoll(0.9f, 0.9f); // beyond the turned box's edge, inside the unturned one
    s.world.Step();
    s.PlaceDoll(1.3f);
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), 2u);

    // A scaled parent scales the areas; a switched-off receiver stops the other side's notice.
    GameObject* parent = s.world.CreateObject("Belt");
    parent->transform().SetLocalScale({3.f, 3.f, 1.f});
    GameObject* far = s.world.CreateObject("Far", &parent->transform());
    far->SetTag("Doll");
    far->transform().SetLocalPosition({3.f, 0.f, 0.f}); // at 9 in the world
    auto* farArea = far->AddComponent<TriggerArea2D>();
    farArea->SetShape(TriggerShape::Circle);
    farArea->SetRadius(0.5f); // 1.5 in the world
    auto* farHears = far->AddComponent<Toucher>();
    s.claw->transform().SetLocalEulerAngles({});
    s.claw->transform().SetLocalPosition({7.f, 0.f, 0.f}); // box edge at 8; the circle reaches 7.5
    s.clawHears->switchOffOther = true;
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.back(), "Doll");
    EXPECT_FALSE(farArea->enabled());
    EXPECT_TRUE(farHears->tags.empty()) << "an area switched off in the claw's notice hears nothing";

    // Two areas of one object never pair.
    auto* second = s.claw->AddComponent<TriggerArea2D>();
    second->SetShape(TriggerShape::Circle);
    const size_t before = s.clawHears->tags.size();
    s.world.Step();
    EXPECT_EQ(s.clawHears->tags.size(), before);
}
