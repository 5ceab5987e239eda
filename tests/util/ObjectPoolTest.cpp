/*
 * Tests the pool that makes objects from named templates, switches them off when they are given
 * back and hands them out again. The fixture registers two templates and a world with two parents;
 * the Probe components on a slot write to a shared event list, from which the tests read who was
 * told what and in which order. Templates and sub-pools are static, so they are reset around each
 * test, before any template is added. The later tests add RecycleObj, which gives its own object
 * back after a wait, and step the world to find the frame on which that happens.
 */
#include "util/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "util/CommonUti.h"
#include "util/IReusable.h"
#include "util/RecycleObj.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Transform;
using ThirdPart::Utility::IReusable;
using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::RecycleObj;
using ThirdPart::Utility::SubPool;

namespace {

// Writes "<tag>+<object>" on spawn and "<tag>-<object>" on give-back.
class Probe final : public Engine::Component, public IReusable {
public:
    // The list is borrowed, not owned, and has to outlive the component.
    Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnSpawn() override { log_->push_back(tag_ + "+" + gameObject()->name()); }
    void OnUnSpawn() override { log_->push_back(tag_ + "-" + gameObject()->name()); }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// A component that is not an IReusable. It sits between the two probes on a slot, so notifying has
// to pass over it and go on to the second probe.
class Plain final : public Engine::Component {};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        // Has to come before the AddPrefab calls below. A name keeps its first template, so a Slot
        // left from an earlier test would go on running a factory that captured that test's
        // fixture.
        ObjectPool::ResetStatics();
        ThirdPart::Utility::TimerManager::ResetStatics();
        world_ = std::make_unique<Engine::World>();
        parent_ = world_->CreateObject("Panel");
        other_ = world_->CreateObject("OtherPanel");
        // A slot: a root with two receivers and a plain component, and a child.
        ObjectPool::AddPrefab("Slot", [this](Engine::World& w, Transform* parent) {
            // Notes the parent handed to the factory on each call, for the test that checks where
            // a new instance is made.
            factoryParents_.push_back(parent);
            GameObject* obj = w.CreateObject("Slot", parent);
            // A position other than zero, so that a spawn that reset the local placement would be
            // noticed.
            obj->transform().SetLocalPosition({3.f, 4.f, 0.f});
            obj->AddComponent<Probe>(&events_, "a");
            obj->AddComponent<Plain>();
            obj->AddComponent<Probe>(&events_, "b");
            w.CreateObject("Icon", &obj->transform());
            return obj;
        });
        ObjectPool::AddPrefab(
            "Bare", [](Engine::World& w, Transform* parent) { return w.CreateObject("Bare", parent); });
    }
    void TearDown() override {
        // The world goes first, while events_ still exists. Left to the destructor, the members
        // would go in reverse order and the probes would outlive the list they point to.
        world_.reset();
        ObjectPool::ResetStatics();
    }

    // The name is set after the spawn, so the spawn itself is logged under the name the object had
    // before; events from then on use the new one. Tests that compare the log therefore clear it
    // after calling this.
    GameObject* SpawnNamed(const std::string& name, Transform* where) {
        GameObject* obj = ObjectPool::Spawn("Slot", where);
        obj->SetName(name); // tells instances apart in the probes' log
        return obj;
    }

    std::unique_ptr<Engine::World> world_;
    GameObject* parent_ = nullptr;
    GameObject* other_ = nullptr;
    std::vector<std::string> events_;
    std::vector<Transform*> factoryParents_;
};

TEST_F(ObjectPoolTest, SpawnMakesANamedActiveInstanceWithItsTree) {
    GameObject* obj = ObjectPool::Spawn("Slot", &parent_->transform());
    ASSERT_NE(obj, nullptr);
    // The factory names the object Slot; the ending is added by the pool.
    EXPECT_EQ(obj->name(), "Slot(Clone)");
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(obj->transform().parent(), &parent_->transform());
    EXPECT_EQ(obj->transform().localPosition().x, 3.f); // local placement kept
    ASSERT_EQ(obj->transform().childCount(), 1);
    EXPECT_EQ(obj->transform().GetChild(0)->gameObject()->name(), "Icon");
    // Made under the sub-pool's first parent; both receivers heard the spawn, in order of adding.
    EXPECT_EQ(factoryParents_, (std::vector<Transform*>{&parent_->transform()}));
    // The logged name already ends in (Clone), so the pool has to rename the object before it
    // calls OnSpawn.
    EXPECT_EQ(events_, (std::vector<std::string>{"a+Slot(Clone)", "b+Slot(Clone)"}));
    ASSERT_NE(ObjectPool::GetSubPool("Slot"), nullptr);
    EXPECT_EQ(ObjectPool::GetSubPool("Slot")->Name(), "Slot");
    EXPECT_TRUE(ObjectPool::ContainObj("Slot"));
}

TEST_F(ObjectPoolTest, TheLastInactiveInstanceIsReusedFirst) {
    Transform* p = &parent_->transform();
    GameObject* first = SpawnNamed("first", p);
    GameObject* second = SpawnNamed("second", p);
    GameObject* third = SpawnNamed("third", p);
    SubPool* pool = ObjectPool::GetSubPool("Slot");
    ASSERT_EQ(pool->Count(), 3u);

    ObjectPool::Recycle(second);
    EXPECT_FALSE(second->activeSelf());
    // First and third are still out, so second is the single candidate.
    EXPECT_EQ(ObjectPool::Spawn("Slot", p), second);

    ObjectPool::Recycle(first);
    ObjectPool::Recycle(second);
    // Two instances are off now. Second was both made later and given back later than first, so it
    // comes out ahead of it.
    EXPECT_EQ(ObjectPool::Spawn("Slot", p), second);
    EXPECT_EQ(ObjectPool::Spawn("Slot", p), first);
    // All out: a new one, and the sub-pool never shrinks.
    GameObject* fourth = ObjectPool::Spawn("Slot", p);
    EXPECT_TRUE(fourth != first && fourth != second && fourth != third);
    EXPECT_EQ(pool->Count(), 4u);
    ObjectPool::RecycleAll();
    // Giving everything back switches instances off but keeps their entries, so the count stays at
    // 4.
    EXPECT_EQ(pool->Count(), 4u);
}

TEST_F(ObjectPoolTest, SpawnedInstanceIsTheLastChildAndGivenBackStaysPut) {
    Transform* p = &parent_->transform();
    Transform* q = &other_->transform();
    GameObject* a = SpawnNamed("a", p);
    GameObject* b = SpawnNamed("b", p);
    ObjectPool::Recycle(a);
    EXPECT_EQ(a->transform().parent(), p); // given back: stays where it was
    EXPECT_EQ(p->GetChild(0), &a->transform());

    // Reuse under another parent moves the object there; giving it back afterwards does not return
    // it to its former parent.
    EXPECT_EQ(ObjectPool::Spawn("Slot", q), a);
    EXPECT_EQ(a->transform().parent(), q);
    ObjectPool::Recycle(a);
    EXPECT_EQ(a->transform().parent(), q);

    // Spawned again under its old parent: after b, in spawn order.
    EXPECT_EQ(ObjectPool::Spawn("Slot", p), a);
    // While a was under q, p had b as its one child. Coming back puts a behind it, giving b, a.
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->GetChild(0), &b->transform());
    EXPECT_EQ(p->GetChild(1), &a->transform());
    // Also when it is already the parent's child: moved to the end.
    ObjectPool::Recycle(b);
    // The order was b, a and b never left p. The spawn still has to move it, giving a, b, or
    // reused rows would show up in an old order.
    EXPECT_EQ(ObjectPool::Spawn("Slot", p), b);
    EXPECT_EQ(p->GetChild(1), &b->transform());
}

TEST_F(ObjectPoolTest, NotificationsReachEveryReceiver) {
    Transform* p = &parent_->transform();
    GameObject* x = SpawnNamed("x", p);
    // Drops the two spawn events, which were logged before the object was named x.
    events_.clear();
    ObjectPool::Recycle(x);
    EXPECT_EQ(events_, (std::vector<std::string>{"a-x", "b-x"}));
    events_.clear();
    ObjectPool::Spawn("Slot", p);
    EXPECT_EQ(events_, (std::vector<std::string>{"a+x", "b+x"}));
    // An object without receivers is fine.
    GameObject* bare = ObjectPool::Spawn("Bare", p);
    ASSERT_NE(bare, nullptr);
    ObjectPool::Recycle(bare);
    EXPECT_FALSE(bare->activeSelf());
}

TEST_F(ObjectPoolTest, UnknownTemplateWarnsAndMakesNoSubPool) {
    Engine::LogCapture log;
    EXPECT_EQ(ObjectPool::Spawn("Nope", &parent_->transform()), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "找不到预制体:Nope！"), 1);
    // The failed spawn must not leave an empty entry behind, or later lookups would take the name
    // for a known one.
    EXPECT_FALSE(ObjectPool::ContainObj("Nope"));
    // Clears the warning from Spawn so the next count covers GetSubPool alone.
    log.Clear();
    EXPECT_EQ(ObjectPool::GetSubPool("Nope"), nullptr);
    EXPECT_EQ(log.Count("查无此池:Nope"), 1);
    EXPECT_EQ(parent_->transform().childCount(), 0);
}

TEST_F(ObjectPoolTest, ForeignObjectsAreLeftAlone) {
    Transform* p = &parent_->transform();
    GameObject* slot = ObjectPool::Spawn("Slot", p);
    GameObject* bare = ObjectPool::Spawn("Bare", p);
    GameObject* stranger = world_->CreateObject("Stranger", p);
    // No sub-pool made this object, so the call has to leave it on. Switching it off would hide
    // something the pool could never hand out again.
    ObjectPool::Recycle(stranger);
    ObjectPool::Recycle(nullptr);
    EXPECT_TRUE(stranger->activeSelf());
    events_.clear();
    // UnSpawn checks that the object belongs to its own sub-pool before touching it: the slot
    // stays on and its probes hear nothing.
    ObjectPool::GetSubPool("Bare")->UnSpawn(slot); // another sub-pool's instance
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(ObjectPool::GetSubPool("Slot")->Contain(slot));
    EXPECT_FALSE(ObjectPool::GetSubPool("Slot")->Contain(bare));
}

TEST_F(ObjectPoolTest, UnSpawnAllGivesBackActiveInstancesInOrderOfMaking) {
    Transform* p = &parent_->transform();
    SpawnNamed("one", p);
    GameObject* two = SpawnNamed("two", p);
    SpawnNamed("three", p);
    // Two is already off when UnSpawnAll runs, so it must be skipped. A second give-back would
    // show as a-two and b-two in the log.
    ObjectPool::Recycle(two);
    events_.clear();
    ObjectPool::GetSubPool("Slot")->UnSpawnAll();
    EXPECT_EQ(events_, (std::vector<std::string>{"a-one", "b-one", "a-three", "b-three"}));
}

TEST_F(ObjectPoolTest, ResetAllGivesBackAndForgetsTheSubPools) {
    Transform* p = &parent_->transform();
    GameObject* old = ObjectPool::Spawn("Slot", p);
    // Gives the instances back and then drops the sub-pools. The old object is off and still in
    // the scene, but no pool knows it, so the next Spawn makes a new one instead of reusing it.
    ObjectPool::ResetAll();
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(old->transform().parent(), p); // still in the scene
    Engine::LogCapture log;
    EXPECT_EQ(ObjectPool::GetSubPool("Slot"), nullptr);
    GameObject* fresh = ObjectPool::Spawn("Slot", p);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(ObjectPool::GetSubPool("Slot")->Count(), 1u);
}

TEST_F(ObjectPoolTest, ANewWorldForgetsTheSubPoolsButKeepsTheTemplates) {
    ObjectPool::Spawn("Slot", &parent_->transform());
    // From here parent_ and other_ point into a world that is gone, which is why the spawn below
    // passes no parent.
    world_.reset();
    world_ = std::make_unique<Engine::World>();
    // The sub-pool held instances of the destroyed world, so it has to be forgotten; handing one
    // out would return a dangling pointer.
    EXPECT_EQ(ObjectPool::GetSubPool("Slot"), nullptr);
    // ContainObj answers for templates too: it is true here although no sub-pool exists at this
    // moment.
    EXPECT_TRUE(ObjectPool::ContainObj("Slot"));
    GameObject* obj = ObjectPool::Spawn("Slot", nullptr);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(&obj->world(), world_.get());
    EXPECT_EQ(ObjectPool::GetSubPool("Slot")->Count(), 1u);
}

TEST_F(ObjectPoolTest, AFreedInstanceIsNotReused) {
    Transform* p = &parent_->transform();
    GameObject* a = ObjectPool::Spawn("Slot", p);
    ObjectPool::Recycle(a);
    // The instance is off and would be the first choice for the next spawn, so the pool has to
    // notice that it no longer exists.
    world_->Destroy(a);
    world_->Step();
    GameObject* b = ObjectPool::Spawn("Slot", p);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeSelf());
    // The freed instance still counts, so 2 shows that b was added as a new entry. Comparing b
    // with a would prove nothing, since a new object may get the old address.
    EXPECT_EQ(ObjectPool::GetSubPool("Slot")->Count(), 2u);
}

TEST_F(ObjectPoolTest, AKnownTemplateNameKeepsItsFirstTemplate) {
    EXPECT_FALSE(ObjectPool::AddPrefab(
        "Bare", [](Engine::World& w, Transform* parent) { return w.CreateObject("Impostor", parent); }));
    // Still Slot and Bare: the refused call neither adds a template nor replaces one.
    EXPECT_EQ(ObjectPool::Prefabs().size(), 2u);
    EXPECT_EQ(ObjectPool::Spawn("Bare", nullptr)->transform().childCount(), 0);
    ASSERT_NE(ObjectPool::GetPrefab("Bare"), nullptr);
}

TEST_F(ObjectPoolTest, ClearReusableObjLstGivesBackInListOrder) {
    using Zarn::Uti::CommonUti;
    Transform* p = &parent_->transform();
    // Elements in a braced list are evaluated from left to right, so s1 is spawned before s2.
    std::vector<GameObject*> lst{SpawnNamed("s1", p), SpawnNamed("s2", p)};
    GameObject* stranger = world_->CreateObject("Stranger", p);
    lst.push_back(stranger);
    events_.clear();
    // Gives back the pooled objects, empties the list and returns the same list, so a caller can
    // refill it at once. The stranger leaves the list as well but stays on, because no pool owns
    // it.
    std::vector<GameObject*>& same = CommonUti::ClearReusableObjLst(lst);
    EXPECT_EQ(&same, &lst);
    EXPECT_TRUE(lst.empty());
    EXPECT_EQ(events_, (std::vector<std::string>{"a-s1", "b-s1", "a-s2", "b-s2"}));
    EXPECT_TRUE(stranger->activeSelf());

    // The pointer form accepts null and answers with an empty list.
    EXPECT_TRUE(CommonUti::ClearReusableObjLst(nullptr).empty());
    std::vector<GameObject*> more{SpawnNamed("s3", p)};
    events_.clear();
    EXPECT_TRUE(CommonUti::ClearReusableObjLst(&more).empty());
    EXPECT_TRUE(more.empty());
    // One object with two probes gives two events.
    EXPECT_EQ(events_.size(), 2u);
}

struct RecycleCase {
    const char* label;
    float step;
    float timeScale;
    int backOnFrame; // 0: stays out
};

// Takes the pool fixture as it is and adds a frame step, a time scale and the expected frame as
// parameters.
class RecycleObjTest : public ObjectPoolTest, public ::testing::WithParamInterface<RecycleCase> {};

// Back on the first frame on which 0.8 s of game time have passed since the spawn.
TEST_P(RecycleObjTest, GoesBackAfterItsWaitOnGameTime) {
    const RecycleCase& c = GetParam();
    ObjectPool::AddPrefab("Fx", [](Engine::World& w, Transform* parent) {
        GameObject* obj = w.CreateObject("Fx", parent);
        // There is no animator on this object, so the 0.8 s set here is kept as the wait.
        obj->AddComponent<RecycleObj>()->recycleWait = 0.8f;
        return obj;
    });
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(c.step));
    Engine::Time::SetTimeScale(c.timeScale);
    for (int round = 0; round < 2; ++round) { // a second spawn starts a fresh wait
        SCOPED_TRACE(round);
        GameObject* fx = ObjectPool::Spawn("Fx", &parent_->transform());
        int backOn = 0;
        // Frame 1 is the first step after the spawn. With steps of 0.25 s at half speed each frame
        // adds 0.125 s: six frames make 0.75 s, too short, and the seventh makes 0.875 s. The
        // limit of 100 lets the paused case end with backOn still 0.
        for (int frame = 1; frame <= 100 && backOn == 0; ++frame) {
            world_->Step();
            if (!fx->activeSelf()) {
                backOn = frame;
            }
        }
        EXPECT_EQ(backOn, c.backOnFrame);
        // A paused effect is never given back, so there is no reuse to test in a second round.
        if (c.backOnFrame == 0) {
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, RecycleObjTest,
                         ::testing::Values(RecycleCase{"Step030", 0.3f, 1.f, 3},     // 0.9 s
                                           RecycleCase{"Step025", 0.25f, 1.f, 4},    // 1.0 s
                                           RecycleCase{"HalfSpeed", 0.25f, 0.5f, 7}, // 0.875 s
                                           RecycleCase{"Paused", 0.3f, 0.f, 0}),
                         [](const ::testing::TestParamInfo<RecycleCase>& p) {
                             // The label becomes part of the test's name, so it may contain
                             // letters, digits and underscores but no spaces.
                             return std::string(p.param.label);
                         });

TEST_F(ObjectPoolTest, RecycleObjWaitsOneSecondByDefault) {
    GameObject* obj = world_->CreateObject("Loose");
    auto* r = obj->AddComponent<RecycleObj>();
    EXPECT_FLOAT_EQ(r->recycleWait, 1.f);
    // Nothing has been stepped yet, so the whole wait is still left.
    EXPECT_FLOAT_EQ(r->TimeLeft(), 1.f);
}

// An effect whose animator plays a clip of `length` seconds and that gives itself back.
void AddEffect(const char* name, float length) {
    ObjectPool::AddPrefab(name, [name, length](Engine::World& w, Transform* parent) {
        GameObject* obj = w.CreateObject(name, parent);
        obj->SetActive(false); // built off, like a template instance
        // std::to_string writes six decimals, so 0.123456 reaches the clip uncut and the rounding
        // to four is left to RecycleObj.
        obj->AddComponent<Engine::Animator>()->SetControllerJson(
            std::string(R"({"states": [{"name": "Play", "clip": {"name": "fx", "length": )") +
            std::to_string(length) + "}}]}");
        obj->AddComponent<RecycleObj>();
        // Comes last, so the object first turns active with its clip and its RecycleObj in place.
        obj->SetActive(true);
        return obj;
    });
}

// Spawns one effect in its update on a chosen frame (it updates before the effects it spawns).
class Caster final : public Engine::Component {
public:
    void Update() override {
        // Compares with one exact frame, so the effect is spawned once per value of castOn.
        if (world().frameCount() == castOn) {
            fx = ObjectPool::Spawn("Fx_Clip", where);
        }
    }
    int64_t castOn = -1;
    Transform* where = nullptr;
    GameObject* fx = nullptr;
};

TEST_F(ObjectPoolTest, RecycleObjWaitsTheAnimatorClipRoundedToFourDecimals) {
    AddEffect("Fx_Long", 0.123456f);
    GameObject* fx = ObjectPool::Spawn("Fx_Long", &parent_->transform());
    // Rounded, not cut: 0.123456 becomes 0.1235, where cutting would give 0.1234.
    EXPECT_FLOAT_EQ(fx->GetComponent<RecycleObj>()->recycleWait, 0.1235f);
    ObjectPool::AddPrefab("Fx_NoClip", [](Engine::World& w, Transform* parent) {
        GameObject* obj = w.CreateObject("Fx_NoClip", parent);
        obj->AddComponent<Engine::Animator>()->SetControllerJson(R"({"states": [{"name": "Empty"}]})");
        obj->AddComponent<RecycleObj>();
        return obj;
    });
    EXPECT_FLOAT_EQ(ObjectPool::Spawn("Fx_NoClip", nullptr)->GetComponent<RecycleObj>()->recycleWait, 1.f)
        << "a state without a clip keeps the default";
}

// The wait starts at the spawn, for a new instance and for a reused one spawned during the update
// phase by a component that updates before it (whose own update then runs in the spawn frame).
TEST_F(ObjectPoolTest, RecycleObjCountsFromTheSpawnWhateverTheUpdateOrder) {
    world_->SetFrameClock(std::make_unique<Engine::FixedStepClock>(0.125f));
    // Made before any effect, so it updates ahead of them; the effect it spawns can then still get
    // its own update in the same frame.
    auto* caster = world_->CreateObject("Caster")->AddComponent<Caster>();
    caster->where = &parent_->transform();
    AddEffect("Fx_Clip", 0.3f); // back on the third frame after the spawn: 0.375 s > 0.3 s
    for (const char* round : {"new", "reused"}) {
        SCOPED_TRACE(round);
        // The step raises the frame count before the updates run, so the cast falls inside the
        // next Step.
        caster->castOn = world_->frameCount() + 1;
        world_->Step();
        GameObject* fx = caster->fx;
        ASSERT_NE(fx, nullptr);
        ASSERT_TRUE(fx->activeSelf());
        int64_t backAfter = 0;
        for (int frame = 1; frame <= 20 && backAfter == 0; ++frame) {
            world_->Step();
            if (!fx->activeSelf()) {
                backAfter = frame;
            }
        }
        // Counted from the step after the cast: 0.125, 0.25, 0.375 s. If the effect's update in
        // the spawn frame also used up a step, it would be back after 2.
        EXPECT_EQ(backAfter, 3);
    }
}

} // namespace
