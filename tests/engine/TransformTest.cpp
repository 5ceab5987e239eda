/*
 * Checks how a transform's local values combine with its parents into world values, and how the
 * hierarchy reacts when children are re-parented, reordered, looked up by path or switched off.
 * Each test builds its own World, arranges a few objects in it and reads the results straight back
 * without stepping a frame.
 */
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Compares axis by axis with a tolerance of 1e-4, since floats that went through scale and
// rotation need not match exactly.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, WorldPositionComposesParents) {
    World world;
    GameObject* p = world.CreateObject("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* c = world.CreateObject("c", &p->transform());
    c->transform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 * 1 = 12 and 0 + 2 * 1 = 2.
    ExpectNear(c->transform().position(), {12, 2, 0});
    // Setting a world position solves back for the local one: (0 - 10) / 2 = -5 on x.
    c->transform().SetPosition({0, 0, 0});
    ExpectNear(c->transform().localPosition(), {-5, 0, 0});
}

TEST(Transform, HalfTurnAboutYMirrorsX) {
    World world;
    GameObject* p = world.CreateObject("enemy");
    p->transform().SetLocalEulerAngles({0, 180, 0});
    GameObject* c = world.CreateObject("weapon", &p->transform());
    c->transform().SetLocalPosition({3, 1, 0});
    ExpectNear(c->transform().position(), {-3, 1, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    World world;
    GameObject* p = world.CreateObject("p");
    p->transform().SetLocalPosition({5, 5, 0});
    GameObject* a = world.CreateObject("a");
    a->transform().SetLocalPosition({1, 0, 0});
    // With true the world place stays and the local one is recomputed: 1 - 5 = -4 and 0 - 5 = -5.
    a->transform().SetParent(&p->transform(), true);
    ExpectNear(a->transform().position(), {1, 0, 0});
    ExpectNear(a->transform().localPosition(), {-4, -5, 0});
    GameObject* b = world.CreateObject("b");
    b->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay, so the object jumps in the world to 5 + 1 = 6 and 5 + 0 =
    // 5.
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 0, 0});
    ExpectNear(b->transform().position(), {6, 5, 0});
}

TEST(Transform, SiblingOrderAndFind) {
    World world;
    GameObject* root = world.CreateObject("root");
    Transform& r = root->transform();
    GameObject* a = world.CreateObject("a", &r);
    GameObject* b = world.CreateObject("b", &r);
    GameObject* c = world.CreateObject("c", &r);
    world.CreateObject("deep", &b->transform());
    // The order goes from a, b, c to b, c, a.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(r.GetChild(0), &b->transform());
    EXPECT_EQ(r.GetChild(2), &a->transform());
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0), &c->transform());
    b->transform().SetSiblingIndex(99); // clamped to the last place
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(r.GetChild(3), nullptr);
    EXPECT_EQ(r.Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(r.Find("b/none"), nullptr);
    EXPECT_EQ(world.Find("root/b/deep"), r.Find("b/deep")->gameObject());
}

TEST(Transform, RefusesCyclesAndMovesActivity) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", &a->transform());
    // b is already a's child, so this would close a loop; the call leaves a without a parent.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    GameObject* off = world.CreateObject("off");
    off->SetActive(false);
    // b's effective activity follows its new parent, and detaching it below brings it back without
    // a SetActive call on b.
    b->transform().SetParent(&off->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    b->transform().SetParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
}
