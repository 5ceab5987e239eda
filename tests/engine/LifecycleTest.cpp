#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records every hook it hears, prefixed with its tag.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) { log_->push_back(tag_ + ":" + what); }
    // Not owned, and shared between probes so that hooks of different objects fall into one order.
    std::vector<std::string>* log_;
    std::string tag_;
};

using Log = std::vector<std::string>;

} // namespace

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
    Log log; // outlives the world, whose teardown still logs
    World world;
    GameObject* a = world.CreateObject("a");
    a->AddComponent<Probe>(&log, "a");
    // No step has run yet: AddComponent itself calls both hooks on an active object.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    Log log; // outlives the world, whose teardown still logs
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>(&log, "c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    world.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    // Again without a step: switching the parent on wakes the child within the call.
    EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"c:OnDisable"}));
}

TEST(Lifecycle, ComponentsUpdateInCreationOrderAndNewOnesStartNextFrame) {
    Log log; // outlives the world, whose teardown still logs
    World world;
    struct Spawner : Component {
        World* w;
        Log* log;
        bool done = false;
        Spawner(World* w_, Log* l) : w(w_), log(l) {}
        void Update() override {
            log->push_back("spawner");
            if (!done) {
                done = true;
                // The new object wakes inside this call, in the middle of the spawner's update,
                // which is why its two entries come between "spawner" and b:Start.
                w->CreateObject("late")->AddComponent<Probe>(log, "late");
            }
        }
    };
    world.CreateObject("first")->AddComponent<Spawner>(&world, &log);
    world.CreateObject("second")->AddComponent<Probe>(&log, "b");
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"spawner", "late:Awake", "late:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
    log.clear();
    world.Step();
    // Start comes directly before a component's own first Update and not in a pass of its own:
    // late:Start follows b:Update. The spawner logs in Update alone, so it has no LateUpdate
    // entry.
    EXPECT_EQ(log,
              (Log{"spawner", "b:Update", "late:Start", "late:Update", "b:LateUpdate", "late:LateUpdate"}));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    Log log; // outlives the world, whose teardown still logs
    World world;
    GameObject* victim = world.CreateObject("victim");
    GameObject* child = world.CreateObject("child", &victim->transform());
    victim->AddComponent<Probe>(&log, "v");
    child->AddComponent<Probe>(&log, "c");
    struct Killer : Component {
        GameObject* target;
        explicit Killer(GameObject* t) : target(t) {}
        // Called from an update, while the world is going through its components; the target stays
        // alive until the frame is over.
        void Update() override { world().Destroy(target); }
    };
    world.CreateObject("killer")->AddComponent<Killer>(victim);
    ObjectRef<GameObject> ref = victim;
    world.Step();      // victim updated before the killer runs; freed at the end of the frame
    EXPECT_FALSE(ref); // freed already
    EXPECT_EQ(world.Find("victim"), nullptr);
    // Disable hooks first, children before parent for destruction.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (Log{"v:OnDisable", "c:OnDisable", "c:OnDestroy", "v:OnDestroy"}));
}

TEST(Lifecycle, ObjectRefTurnsNullAndSlotReuseDoesNotRevive) {
    World world;
    GameObject* a = world.CreateObject("a");
    ObjectRef<GameObject> ref = a;
    EXPECT_EQ(ref.Get(), a);
    world.Destroy(a);
    world.Destroy(a); // twice is fine
    EXPECT_EQ(ref.Get(), a) << "still alive until the frame ends";
    world.Step();
    EXPECT_EQ(ref.Get(), nullptr);
    GameObject* b = world.CreateObject("b"); // may take the same slot
    // Even if b now occupies the old slot, the reference must not take it for a.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(ObjectRef<GameObject>(b).Get(), nullptr);
}

// Holders of references may skip their checks while the count of freed objects stays the same;
// so it must move after an object is gone, never before (a check made during the object's own
// teardown would otherwise keep a dangling pointer).
TEST(Lifecycle, FreedObjectsAreCountedOnceGone) {
    World world;
    GameObject* victim = world.CreateObject("victim");
    GameObject* child = world.CreateObject("child", &victim->transform());
    world.CreateObject("bystander");
    struct Watcher : Component {
        uint64_t* seen;
        explicit Watcher(uint64_t* s) : seen(s) {}
        void OnDestroy() override { *seen = world().objectsFreed(); }
    };
    uint64_t seenByVictim = 99;
    uint64_t seenByChild = 99;
    victim->AddComponent<Watcher>(&seenByVictim);
    child->AddComponent<Watcher>(&seenByChild);
    world.Destroy(victim);
    EXPECT_EQ(world.objectsFreed(), 0u) << "nothing is freed before the end of the frame";
    world.Step();
    EXPECT_EQ(seenByChild, 0u) << "the child still lived in its own teardown";
    EXPECT_EQ(seenByVictim, 1u) << "its child was gone, the victim itself not yet";
    EXPECT_EQ(world.objectsFreed(), 2u);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Lifecycle, DestroyAndDisableListenersFireOnce) {
    World world;
    GameObject* a = world.CreateObject("a");
    int disabled = 0, destroyed = 0, removed = 0;
    a->AddDisableListener([&] { ++disabled; });
    a->AddDestroyListener([&] { ++destroyed; });
    const int id = a->AddDestroyListener([&] { ++removed; });
    a->RemoveListener(id);
    a->SetActive(false);
    a->SetActive(true);
    a->SetActive(false);
    // Two switches off, one call: a listener is used up when it fires.
    EXPECT_EQ(disabled, 1);
    a->SetActive(true);
    world.Destroy(a);
    world.Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(removed, 0);
}

// A listener that registers the next one (as a handle tied to an object's activity does): the new
// one waits for the next time, and listeners of the other kind stay in place meanwhile.
TEST(Lifecycle, ListenerAddedWhileFiringWaitsForTheNextTime) {
    World world;
    GameObject* a = world.CreateObject("a");
    std::vector<int> order;
    int destroyed = 0;
    a->AddDestroyListener([&] { ++destroyed; });
    std::function<void()> rearm = [&] {
        // Logs the length of the list so far, so the number also tells the position: 0 on the
        // first switch-off, then 100 from the other listener, and 2 on the second.
        order.push_back(static_cast<int>(order.size()));
        a->AddDisableListener(rearm);
    };
    a->AddDisableListener(rearm);
    a->AddDisableListener([&] { order.push_back(100); });
    a->SetActive(false);
    EXPECT_EQ(order, (std::vector<int>{0, 100}));
    a->SetActive(true);
    a->SetActive(false);
    // No second 100: that listener was spent the first time, while rearm had registered itself
    // again.
    EXPECT_EQ(order, (std::vector<int>{0, 100, 2}));
    world.Destroy(a);
    world.Step();
    EXPECT_EQ(destroyed, 1);
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButObjectStaysActive) {
    Log log; // outlives the world, whose teardown still logs
    World world;
    auto* p = world.CreateObject("a")->AddComponent<Probe>(&log, "a");
    p->SetEnabled(false);
    // Drops the entries from waking and switching off, so what follows shows that Awake is not
    // repeated and that Start has waited for the first enabled frame.
    log.clear();
    world.Step();
    EXPECT_TRUE(log.empty());
    p->SetEnabled(true);
    world.Step();
    EXPECT_EQ(log, (Log{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ApplicationPauseReachesActiveObjectsOnly) {
    World world;
    struct Listener : Component {
        std::vector<bool> heard;
        void OnApplicationPause(bool p) override { heard.push_back(p); }
    };
    auto* on = world.CreateObject("on")->AddComponent<Listener>();
    GameObject* offObj = world.CreateObject("off");
    auto* off = offObj->AddComponent<Listener>();
    offObj->SetActive(false);
    // No step is needed; the notices go out within the call.
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_EQ(on->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->heard.empty());
}

TEST(Lifecycle, WorldDestructionFreesEverythingWithHooks) {
    Log log;
    // Declared outside the inner scope, as the log is, so both can be examined after the world is
    // gone.
    ObjectRef<GameObject> ref;
    {
        World world;
        GameObject* a = world.CreateObject("a");
        a->AddComponent<Probe>(&log, "a");
        world.CreateObject("b", &a->transform())->AddComponent<Probe>(&log, "b");
        ref = a;
        log.clear();
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (Log{"a:OnDisable", "b:OnDisable", "b:OnDestroy", "a:OnDestroy"}));
    EXPECT_EQ(World::Current(), nullptr);
}

// The frame loop visits only enabled components, in creation order, while updates switch others
// on and off: one made later and switched on during the frame updates in it, one made earlier
// waits for the next frame, and switching off and on again keeps the creation order.
TEST(Lifecycle, SwitchingComponentsDuringAFrameKeepsCreationOrder) {
    Log log;
    World world;
    struct Switcher : Component {
        Log* log;
        Component* target = nullptr;
        bool on = true;
        explicit Switcher(Log* l) : log(l) {}
        void Update() override {
            log->push_back(on ? "switch on" : "switch off");
            target->SetEnabled(on);
            on = !on;
        }
    };
    Probe* early = world.CreateObject("early")->AddComponent<Probe>(&log, "early");
    Switcher* first = world.CreateObject("s1")->AddComponent<Switcher>(&log);
    Switcher* second = world.CreateObject("s2")->AddComponent<Switcher>(&log);
    Probe* late = world.CreateObject("late")->AddComponent<Probe>(&log, "late");
    early->SetEnabled(false);
    late->SetEnabled(false);
    first->target = early;
    second->target = late;
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"switch on", "early:OnEnable", "switch on", "late:OnEnable", "late:Start",
                        "late:Update", "late:LateUpdate"}));
    log.clear();
    world.Step(); // both off again, early after its update
    EXPECT_EQ(log, (Log{"early:Start", "early:Update", "switch off", "early:OnDisable", "switch off",
                        "late:OnDisable"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"switch on", "early:OnEnable", "switch on", "late:OnEnable", "late:Update",
                        "early:LateUpdate", "late:LateUpdate"}));
}

// A component without an Update of its own still starts before the frame it would first update
// in, and one with only a LateUpdate gets it every frame.
TEST(Lifecycle, ComponentsWithoutUpdateStillStartAndLateUpdate) {
    Log log;
    World world;
    struct StartOnly : Component {
        Log* log;
        explicit StartOnly(Log* l) : log(l) {}
        void Start() override { log->push_back("start"); }
    };
    struct LateOnly : Component {
        Log* log;
        explicit LateOnly(Log* l) : log(l) {}
        void LateUpdate() override { log->push_back("late"); }
    };
    GameObject* obj = world.CreateObject("o");
    obj->AddComponent<StartOnly>(&log);
    obj->AddComponent<LateOnly>(&log);
    world.StepFrames(3);
    EXPECT_EQ(log, (Log{"start", "late", "late", "late"}));
    obj->SetActive(false);
    obj->SetActive(true);
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"late"}));
}
