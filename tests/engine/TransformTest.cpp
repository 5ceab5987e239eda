#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

namespace {

// The world matrix from scratch, without anything the transforms keep: rectangle sizes and
// anchor offsets walked up the hierarchy, local matrices multiplied from the object up.
Vec2 ReferenceRectSize(const Transform& t) {
    const auto* rt = static_cast<const RectTransform*>(&t);
    const Vec2 ps = t.parent() != nullptr && t.parent()->isRect() ? ReferenceRectSize(*t.parent()) : Vec2{};
    const float w = ps.x * (rt->anchorMax().x - rt->anchorMin().x) + rt->sizeDelta().x;
    const float h = ps.y * (rt->anchorMax().y - rt->anchorMin().y) + rt->sizeDelta().y;
    return {w > 0.f ? w : 0.f, h > 0.f ? h : 0.f};
}

Vec3 ReferenceAnchorOffset(const Transform& t) {
    Vec3 offset;
    if (t.isRect() && t.parent() != nullptr && t.parent()->isRect()) {
        const auto* rt = static_cast<const RectTransform*>(&t);
        const auto* p = static_cast<const RectTransform*>(t.parent());
        const Vec2 ps = ReferenceRectSize(*p);
        const float ax = Lerp(rt->anchorMin().x, rt->anchorMax().x, rt->pivot().x);
        const float ay = Lerp(rt->anchorMin().y, rt->anchorMax().y, rt->pivot().y);
        offset = {ps.x * (ax - p->pivot().x), ps.y * (ay - p->pivot().y), 0.f};
    }
    return offset;
}

Mat4 ReferenceLocal(const Transform& t) {
    return Mat4::TRS(t.localPosition() + ReferenceAnchorOffset(t), t.localEulerAngles(), t.localScale());
}

Mat4 ReferenceWorld(const Transform& t) {
    Mat4 m = ReferenceLocal(t);
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        m = ReferenceLocal(*p) * m;
    }
    return m;
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (a.m[c][r] != b.m[c][r]) {
                return false;
            }
        }
    }
    return true;
}

// The world position from scratch: the parent's world matrix applied to the local position and
// the anchor offset.
Vec3 ReferencePosition(const Transform& t) {
    const Vec3 local = t.localPosition() + ReferenceAnchorOffset(t);
    return t.parent() != nullptr ? ReferenceWorld(*t.parent()).MultiplyPoint(local) : local;
}

// What an object keeps of its place in the world, against the same made from scratch.
void ExpectKeptPlacement(const Transform& t, const std::string& context) {
    EXPECT_TRUE(SameMatrix(t.LocalToWorldMatrix(), ReferenceWorld(t))) << context;
    EXPECT_TRUE(SameMatrix(t.WorldInverse(), ReferenceWorld(t).InverseAffine())) << context;
    const Vec3 p = t.position(), q = ReferencePosition(t);
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << context;
}

} // namespace

// Every change anywhere above an object reaches the world matrix it keeps, bit for bit the
// matrix made from scratch; asking in between (which fills what is kept) changes nothing.
TEST(Transform, KeptWorldMatricesFollowEveryChangeAbove) {
    World world;
    GameObject* canvas = world.CreateUIObject("canvas");
    GameObject* panel = world.CreateUIObject("panel", &canvas->transform());
    GameObject* plain = world.CreateObject("plain", &panel->transform());
    GameObject* icon = world.CreateUIObject("icon", &plain->transform());
    GameObject* label = world.CreateUIObject("label", &panel->transform());
    GameObject* mark = world.CreateUIObject("mark", &label->transform());
    GameObject* other = world.CreateUIObject("other");
    auto rect = [](GameObject* o) { return o->rectTransform(); };
    const std::vector<GameObject*> all{canvas, panel, plain, icon, label, mark, other};
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"canvas size",
         [&] {
             rect(canvas)->SetSizeDelta({540, 960});
         }},
        {"panel stretches",
         [&] {
             rect(panel)->SetAnchors({0, 0}, {1, 1});
         }},
        {"label anchors",
         [&] {
             rect(label)->SetAnchors({0, 1}, {0.5f, 1});
         }},
        {"label pivot",
         [&] {
             rect(label)->SetPivot({0, 1});
         }},
        {"mark placed",
         [&] {
             rect(mark)->SetAnchoredPosition({4, -3});
         }},
        {"canvas moves",
         [&] {
             canvas->transform().SetLocalPosition({270, 480, 0});
         }},
        {"panel scales",
         [&] {
             panel->transform().SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"plain turns",
         [&] {
             plain->transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"panel shrinks",
         [&] {
             rect(panel)->SetSizeDelta({-40, -100});
         }},
        {"canvas pivot",
         [&] {
             rect(canvas)->SetPivot({0, 0});
         }},
        {"label sized by axis", [&] { rect(label)->SetSizeWithCurrentAnchors(1, 44.f); }},
        {"mark to other", [&] { mark->transform().SetParent(&other->transform(), false); }},
        {"other size",
         [&] {
             rect(other)->SetSizeDelta({10, 20});
         }},
        {"label to other, world kept", [&] { label->transform().SetParent(&other->transform(), true); }},
        {"other mirrored",
         [&] {
             other->transform().SetLocalEulerAngles({0, 180, 0});
         }},
        {"icon set in the world",
         [&] {
             icon->transform().SetPosition({1, 2, 0});
         }},
        {"panel to root", [&] { panel->transform().SetParent(nullptr, true); }},
    };
    // What is asked in between: the world matrix, the world position or the inverse (each kept
    // on its own).
    const std::vector<std::function<void(const Transform&)>> asks{
        [](const Transform& t) { t.WorldMatrix(); },
        [](const Transform& t) { t.position(); },
        [](const Transform& t) { t.WorldInverse(); },
    };
    for (size_t ask = 0; ask < asks.size(); ++ask) {
        for (size_t asked = 0; asked <= all.size(); ++asked) {
            for (const Change& change : changes) {
                change.apply();
                // Ask some of them (filling what is kept) before the next change, the rest after.
                for (size_t i = 0; i < asked; ++i) {
                    asks[ask](all[i]->transform());
                }
            }
            for (GameObject* o : all) {
                ExpectKeptPlacement(o->transform(), o->name() + " after asking " + std::to_string(asked) +
                                                        " by way " + std::to_string(ask));
            }
        }
    }
    for (const Change& change : changes) {
        change.apply();
        for (GameObject* o : all) {
            ExpectKeptPlacement(o->transform(), o->name() + " after " + change.what);
        }
    }
}

// No trigonometry at zero angles, with the same bits as with it (a zero of either sign).
TEST(Transform, ZeroAnglesGiveTheSameMatrixAsTheTrigonometry) {
    for (const Vec3 e :
         {Vec3{0.f, 0.f, 0.f}, Vec3{-0.f, 0.f, -0.f}, Vec3{0.f, 180.f, 0.f}, Vec3{0.f, 0.f, 90.f}}) {
        const Mat4 fast = Mat4::TRS({1.5f, -2.f, 0.f}, e, {2.f, 3.f, 1.f});
        const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
        const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
        const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
        EXPECT_EQ(std::signbit(fast.m[2][1]), std::signbit(-sx * 1.f));
        EXPECT_EQ(fast.m[0][0], (cy * cz + sy * sx * sz) * 2.f);
        EXPECT_EQ(fast.m[1][0], (-cy * sz + sy * sx * cz) * 3.f);
        EXPECT_EQ(std::signbit(fast.m[1][0]), std::signbit((-cy * sz + sy * sx * cz) * 3.f));
        EXPECT_EQ(fast.m[0][2], (-sy * cz + cy * sx * sz) * 2.f);
        EXPECT_EQ(fast.m[2][0], sy * cx);
    }
}
