// Trigger areas: one enter per newly overlapping pair, after the updates, with the other side's
// tag; leaving and coming back enters again; switched-off and destroyed areas leave their pairs.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/TriggerArea2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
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

namespace {

// Remembers every pair its object's area entered, as (self, other).
class PairLog final : public Component, public ITriggerEnter2D {
public:
    void OnTriggerEnter2D(TriggerArea2D& self, TriggerArea2D& other) override {
        log->emplace_back(&self, &other);
    }
    std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>>* log = nullptr;
};

// One area of the edge tests: its shape, size, turn and scale.
struct AreaKind {
    TriggerShape shape;
    Vec2 size;
    float radius;
    Vec3 euler;
    Vec3 scale;
};

// An object with an area of that kind that logs its enters into `log`.
TriggerArea2D* MakeArea(World& world, const AreaKind& k, const std::string& name, Vec2 offset,
                        std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>>& log) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetLocalEulerAngles(k.euler);
    o->transform().SetLocalScale(k.scale);
    auto* area = o->AddComponent<TriggerArea2D>();
    area->SetShape(k.shape);
    area->SetSize(k.size);
    area->SetRadius(k.radius);
    area->SetOffset(offset);
    o->AddComponent<PairLog>()->log = &log;
    return area;
}

} // namespace

// The step skips the pair tests of areas whose bounds lie far apart; what it reports must be
// exactly what the pair tests say, also for edges that touch, miss by an ulp or by about the
// rounding of the tests, far from the origin, mirrored, scaled, turned and degenerate.
TEST(TriggerArea, EntersAreExactlyThePairTestsNearTheEdgesAndFar) {
    World world;
    std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>> log;
    const std::vector<AreaKind> kinds{
        {TriggerShape::Box, {2.f, 2.f}, 0.f, {}, {1.f, 1.f, 1.f}},
        {TriggerShape::Box, {150.f, 220.f}, 0.f, {}, {1.2f, 1.2f, 1.f}},
        {TriggerShape::Box, {2.f, 2.f}, 0.f, {0.f, 180.f, 0.f}, {1.f, 1.f, 1.f}},
        {TriggerShape::Box, {3.f, 1.f}, 0.f, {0.f, 0.f, 30.f}, {1.f, 1.f, 1.f}},
        {TriggerShape::Box, {0.f, 0.f}, 0.f, {}, {1.f, 1.f, 1.f}},
        {TriggerShape::Box, {2.f, 2.f}, 0.f, {}, {-1.f, 0.7f, 1.f}},
        {TriggerShape::Circle, {}, 1.f, {}, {1.f, 1.f, 1.f}},
        {TriggerShape::Circle, {}, 0.5f, {}, {1.2f, 1.2f, 1.f}},
        {TriggerShape::Circle, {}, 0.f, {}, {1.f, 1.f, 1.f}},
    };
    std::vector<TriggerArea2D*> areas;
    for (size_t i = 0; i < 2 * kinds.size(); ++i) {
        const AreaKind& k = kinds[i % kinds.size()];
        areas.push_back(
            MakeArea(world, k, "area" + std::to_string(i), i % 3 == 0 ? Vec2{0.25f, -0.5f} : Vec2{}, log));
    }
    // Centres on a lattice whose steps make edges meet, nudged by nothing, an ulp, or about the
    // relative rounding of the tests, near the origin and far from it.
    std::mt19937 random(7);
    const std::vector<float> bases{0.f, -740.f, 1000.f, 3.0e5f};
    const std::vector<float> lattice{0.f, 1.f, 2.f, 2.2f, 2.4f, 3.f, 4.f, 180.f, 182.f, 240.f};
    const std::vector<float> nudges{0.f, 1e-6f, 5e-6f, 1e-5f, 2e-5f, 1e-4f, 1e-2f};
    auto pick = [&random](const auto& values) { return values[random() % values.size()]; };
    auto coordinate = [&](float base) {
        float v = base + pick(lattice) * (random() % 2 == 0 ? 1.f : -1.f);
        switch (random() % 3) {
        case 0:
            break;
        case 1:
            v = std::nextafter(v, random() % 2 == 0 ? INFINITY : -INFINITY);
            break;
        default:
            v += pick(nudges) * (1.f + std::fabs(v)) * (random() % 2 == 0 ? 1.f : -1.f);
        }
        return v;
    };
    using Pair = std::pair<TriggerArea2D*, TriggerArea2D*>;
    auto ordered = [](TriggerArea2D* a, TriggerArea2D* b) { return a < b ? Pair{a, b} : Pair{b, a}; };
    std::set<Pair> before;
    size_t overlaps = 0, enters = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const float base = bases[static_cast<size_t>(frame) % bases.size()];
        for (TriggerArea2D* area : areas) {
            area->gameObject()->transform().SetLocalPosition({coordinate(base), coordinate(0.f), 0.f});
        }
        std::set<Pair> now, expected;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (TriggerArea2D::Overlap(*areas[i], *areas[j])) {
                    now.insert(ordered(areas[i], areas[j]));
                }
            }
        }
        for (const Pair& p : now) {
            if (!before.contains(p)) {
                expected.insert(p);
            }
        }
        log.clear();
        world.Step();
        std::set<Pair> entered;
        for (const auto& [self, other] : log) {
            entered.insert(ordered(self, other));
        }
        ASSERT_EQ(entered, expected) << "frame " << frame;
        overlaps += now.size();
        enters += expected.size();
        before = now;
    }
    // The lattice makes both verdicts common.
    EXPECT_GT(overlaps, 1000u);
    EXPECT_GT(enters, 500u);
}

// Where the pair test's verdict turns, found ulp by ulp for boxes and circles meeting along
// each axis: a step reports the enter on every side of that point just as the pair test says.
TEST(TriggerArea, EntersFollowThePairTestUlpByUlpAtTheEdge) {
    World world;
    std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>> log;
    const std::vector<AreaKind> kinds{
        {TriggerShape::Box, {150.f, 220.f}, 0.f, {}, {1.2f, 1.2f, 1.f}},
        {TriggerShape::Box, {2.2f, 2.6f}, 0.f, {0.f, 180.f, 0.f}, {0.7f, 0.7f, 1.f}},
        {TriggerShape::Box, {80.f, 60.f}, 0.f, {}, {-1.f, 1.1f, 1.f}},
        {TriggerShape::Circle, {}, 0.6f, {}, {1.2f, 1.2f, 1.f}},
    };
    auto make = [&](const AreaKind& k, const char* name) {
        return MakeArea(world, k, name, {0.3f, -0.7f}, log);
    };
    size_t probes = 0, overlapping = 0;
    for (const AreaKind& ka : kinds) {
        for (const AreaKind& kb : kinds) {
            TriggerArea2D* a = make(ka, "a");
            TriggerArea2D* b = make(kb, "b");
            Transform& tb = b->gameObject()->transform();
            for (const float base : {0.f, -740.f, 3.0e5f}) {
                const Vec3 centre{base + 0.37f, -base, 0.f};
                a->gameObject()->transform().SetLocalPosition(centre);
                for (int axis = 0; axis < 2; ++axis) {
                    auto place = [&](float v) {
                        Vec3 p = centre;
                        (axis == 0 ? p.x : p.y) = v;
                        tb.SetLocalPosition(p);
                    };
                    for (const float side : {1.f, -1.f}) {
                        // The coordinate where the verdict turns: overlapping at `in`, apart at
                        // the next float `out`.
                        float in = axis == 0 ? centre.x : centre.y;
                        float out = in + side * 1000.f;
                        for (;;) {
                            const float mid = in + (out - in) * 0.5f;
                            if (mid == in || mid == out) {
                                break;
                            }
                            place(mid);
                            (TriggerArea2D::Overlap(*a, *b) ? in : out) = mid;
                        }
                        std::vector<float> at;
                        float toward = in, away = out;
                        for (int k = 0; k < 4; ++k) {
                            at.push_back(toward);
                            at.push_back(away);
                            toward = std::nextafter(toward, -side * INFINITY);
                            away = std::nextafter(away, side * INFINITY);
                        }
                        for (const float rel : {5e-6f, 1e-5f, 2e-5f}) {
                            at.push_back(out + side * rel * (1.f + std::fabs(out)));
                        }
                        for (const float v : at) {
                            place(v + side * 1.0e4f); // far off: the pair ends
                            world.Step();
                            place(v);
                            const bool expected = TriggerArea2D::Overlap(*a, *b);
                            log.clear();
                            world.Step();
                            EXPECT_EQ(log.size(), expected ? 2u : 0u)
                                << "at " << v << " along axis " << axis << ", base " << base;
                            ++probes;
                            overlapping += expected ? 1 : 0;
                        }
                    }
                }
            }
            world.Destroy(a->gameObject());
            world.Destroy(b->gameObject());
            world.Step();
        }
    }
    EXPECT_GT(overlapping, probes / 4) << "both verdicts on every edge";
}

// Areas are placed again only when they or their object's world matrix change: every such
// change between two steps, on the area, its object or a parent, is seen at the next step.
TEST(TriggerArea, PlacementFollowsChangesOfTheAreaAndOfEveryParent) {
    World world;
    std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>> log;
    GameObject* belt = world.CreateObject("Belt");
    GameObject* holder = world.CreateObject("Holder", &belt->transform());
    GameObject* doll = world.CreateObject("Doll", &holder->transform());
    GameObject* tip = world.CreateObject("Tip");
    auto* dollArea = doll->AddComponent<TriggerArea2D>();
    auto* tipArea = tip->AddComponent<TriggerArea2D>();
    doll->AddComponent<PairLog>()->log = &log;
    doll->transform().SetLocalPosition({5.f, 0.f, 0.f});
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool overlapAfter;
    };
    const std::vector<Change> changes{
        {"apart at first", [] {}, false},
        {"box grows to the tip",
         [&] {
             dollArea->SetSize({9.f, 1.f});
         },
         true},
        {"box shrinks",
         [&] {
             dollArea->SetSize({1.f, 1.f});
         },
         false},
        {"offset to the tip",
         [&] {
             dollArea->SetOffset({-4.5f, 0.f});
         },
         true},
        {"offset back", [&] { dollArea->SetOffset({}); }, false},
        {"a large circle", [&] { dollArea->SetShape(TriggerShape::Circle), dollArea->SetRadius(4.8f); },
         true},
        {"a small circle", [&] { dollArea->SetRadius(0.5f); }, false},
        {"belt moves it over",
         [&] {
             belt->transform().SetLocalPosition({-5.f, 0.f, 0.f});
         },
         true},
        {"holder moves it off",
         [&] {
             holder->transform().SetLocalPosition({0.f, 3.f, 0.f});
         },
         false},
        {"belt squeezes it down",
         [&] {
             belt->transform().SetLocalScale({1.f, 0.1f, 1.f});
         },
         true},
        {"the tip leaves",
         [&] {
             tip->transform().SetLocalPosition({0.f, -4.f, 0.f});
         },
         false},
        {"the tip's box grows",
         [&] {
             tipArea->SetSize({1.f, 9.f});
         },
         true},
    };
    bool before = false;
    for (const Change& change : changes) {
        change.apply();
        ASSERT_EQ(TriggerArea2D::Overlap(*dollArea, *tipArea), change.overlapAfter) << change.what;
        log.clear();
        world.Step();
        EXPECT_EQ(log.size(), change.overlapAfter && !before ? 1u : 0u) << change.what;
        before = change.overlapAfter;
    }
}

namespace {

// A box or circle for the flat-shape cases, its object placed at `at`; `squashed` hangs it,
// turned 45 degrees, under a parent that flattens y: a box whose edges all have length but lie
// on one line.
struct FlatCaseArea {
    TriggerShape shape;
    Vec2 size;
    float radius;
    Vec2 at;
    bool squashed = false;
};

TriggerArea2D* MakeFlatCaseArea(World& world, const FlatCaseArea& k, const std::string& name,
                                std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>>& log) {
    Transform* parent = nullptr;
    if (k.squashed) {
        GameObject* p = world.CreateObject(name + "Parent");
        p->transform().SetLocalScale({1.f, 0.f, 1.f});
        p->transform().SetLocalPosition({k.at.x, k.at.y, 0.f});
        parent = &p->transform();
    }
    GameObject* o = world.CreateObject(name, parent);
    if (k.squashed) {
        o->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    } else {
        o->transform().SetLocalPosition({k.at.x, k.at.y, 0.f});
    }
    auto* area = o->AddComponent<TriggerArea2D>();
    area->SetShape(k.shape);
    area->SetSize(k.size);
    area->SetRadius(k.radius);
    o->AddComponent<PairLog>()->log = &log;
    return area;
}

} // namespace

// A box without area is the point or segment it covers: it overlaps what that point or segment
// touches (touching counts, as for other shapes), and nothing beyond it.
TEST(TriggerArea, FlatBoxesOverlapWhatTheirPointOrSegmentTouches) {
    const auto point = [](Vec2 at) { return FlatCaseArea{TriggerShape::Box, {0.f, 0.f}, 0.f, at}; };
    // From -1 to 1 along x, or along y.
    const auto alongX = [](Vec2 at) { return FlatCaseArea{TriggerShape::Box, {2.f, 0.f}, 0.f, at}; };
    const auto alongY = [](Vec2 at) { return FlatCaseArea{TriggerShape::Box, {0.f, 2.f}, 0.f, at}; };
    const auto box = [](Vec2 at) { return FlatCaseArea{TriggerShape::Box, {2.f, 2.f}, 0.f, at}; };
    const auto circle = [](Vec2 at, float r) { return FlatCaseArea{TriggerShape::Circle, {}, r, at}; };
    // Squashed onto x: from -sqrt(2) to sqrt(2).
    const auto squashed = [](Vec2 at) { return FlatCaseArea{TriggerShape::Box, {2.f, 2.f}, 0.f, at, true}; };
    struct Case {
        const char* what;
        FlatCaseArea a, b;
        bool overlap;
    };
    const std::vector<Case> cases{
        {"point far from a point", point({0.f, 0.f}), point({300.f, -40.f}), false},
        {"point on a point", point({2.f, 3.f}), point({2.f, 3.f}), true},
        {"point far from a box", point({100.f, 100.f}), box({0.f, 0.f}), false},
        {"point on a box's corner", point({1.f, 1.f}), box({0.f, 0.f}), true},
        {"point inside a box", point({0.3f, -0.4f}), box({0.f, 0.f}), true},
        {"point far from a circle", point({50.f, 0.f}), circle({0.f, 0.f}, 1.f), false},
        {"point on a circle's rim", point({1.f, 0.f}), circle({0.f, 0.f}, 1.f), true},
        {"point inside a circle", point({0.3f, 0.2f}), circle({0.f, 0.f}, 1.f), true},
        {"point on a segment's line, beyond it", point({5.f, 0.f}), alongX({0.f, 0.f}), false},
        {"point on a segment's end", point({1.f, 0.f}), alongX({0.f, 0.f}), true},
        {"point on a segment", point({0.5f, 0.f}), alongX({0.f, 0.f}), true},
        {"point beside a segment", point({0.5f, 0.1f}), alongX({0.f, 0.f}), false},
        {"segment crossing a box", FlatCaseArea{TriggerShape::Box, {4.f, 0.f}, 0.f, {0.f, 0.5f}},
         box({0.f, 0.f}), true},
        {"segment missing a box", alongX({0.f, 1.5f}), box({0.f, 0.f}), false},
        {"segment on a box's edge", alongX({1.5f, 1.f}), box({0.f, 0.f}), true},
        {"segment crossing a segment", alongX({0.f, 0.f}), alongY({0.2f, 0.3f}), true},
        {"segment missing a segment", alongX({0.f, 0.f}), alongY({3.f, 0.f}), false},
        {"segment far along its line from another", alongX({0.f, 0.f}), alongX({10.f, 0.f}), false},
        {"segment meeting another end to end", alongX({0.f, 0.f}), alongX({2.f, 0.f}), true},
        {"segment along another", alongX({0.f, 0.f}), alongX({1.f, 0.f}), true},
        {"segment crossing a circle", alongX({0.f, 0.f}), circle({0.f, 0.4f}, 0.5f), true},
        {"segment touching a circle", alongX({0.f, 0.f}), circle({0.f, 0.5f}, 0.5f), true},
        {"segment missing a circle", alongX({0.f, 0.f}), circle({0.f, 0.6f}, 0.5f), false},
        {"circle far along a segment's line", alongX({0.f, 0.f}), circle({5.f, 0.f}, 0.5f), false},
        {"circle far along a point's lines", point({0.f, 0.f}), circle({0.f, -80.f}, 0.5f), false},
        {"circle around a segment", alongY({0.f, 0.f}), circle({0.1f, 0.f}, 3.f), true},
        {"circle around a point", point({0.f, 0.f}), circle({1.f, 1.f}, 3.f), true},
        {"squashed box far along its line from a point", squashed({0.f, 0.f}), point({5.f, 0.f}), false},
        {"squashed box over a point", squashed({0.f, 0.f}), point({1.f, 0.f}), true},
        {"squashed box far along its line from a circle", squashed({0.f, 0.f}), circle({5.f, 0.f}, 0.5f),
         false},
        {"squashed box crossing a circle", squashed({0.f, 0.f}), circle({1.f, 0.3f}, 0.5f), true},
        {"squashed box far along its line from a segment", squashed({0.f, 2.f}), alongX({9.f, 2.f}), false},
        {"squashed box along a segment", squashed({0.f, 2.f}), alongX({2.f, 2.f}), true},
        {"squashed box crossing a box", squashed({0.f, 0.f}), box({1.f, 0.5f}), true},
        {"squashed box missing a box", squashed({0.f, 0.f}), box({4.f, 0.f}), false},
        // Not flat however long its edges: the centre of a small circle is inside.
        {"circle inside a box of long edges", FlatCaseArea{TriggerShape::Box, {2e19f, 2e19f}, 0.f, {}},
         circle({3.f, 0.f}, 1.f), true},
    };
    for (const Case& c : cases) {
        World world;
        std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>> log;
        TriggerArea2D* a = MakeFlatCaseArea(world, c.a, "a", log);
        TriggerArea2D* b = MakeFlatCaseArea(world, c.b, "b", log);
        EXPECT_EQ(TriggerArea2D::Overlap(*a, *b), c.overlap) << c.what;
        EXPECT_EQ(TriggerArea2D::Overlap(*b, *a), c.overlap) << c.what << ", the other way round";
        world.Step();
        EXPECT_EQ(log.size(), c.overlap ? 2u : 0u) << c.what << ": the step's enters";
    }
}
