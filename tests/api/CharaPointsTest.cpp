// The spawn points of a battlefield: the children of its two roots in order, room on every point
// and in both rosters, and no points for a root that is gone.
#include "api/CharaPoints.h"

#include "engine/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Transform;

// Keeps points and rosters the way the character data and the idle road do.
struct Sides {
    std::vector<Transform*> companionPoints, enemyPoints, companions, enemies;
    void SetCompanionPoints(std::vector<Transform*> points) { companionPoints = std::move(points); }
    void SetEnemyPoints(std::vector<Transform*> points) { enemyPoints = std::move(points); }
    const std::vector<Transform*>& CompanionPoints() const { return companionPoints; }
    const std::vector<Transform*>& EnemyPoints() const { return enemyPoints; }
    std::vector<Transform*>& CompanionTrans() { return companions; }
    std::vector<Transform*>& EnemyTrans() { return enemies; }
};

TEST(CharaPoints, ThePointsAreTheRootsChildrenInOrderWithRoomOnEachAndInTheRosters) {
    Engine::World world;
    Engine::GameObject* left = world.CreateObject("left");
    Engine::GameObject* right = world.CreateObject("right");
    std::vector<Transform*> leftPoints, rightPoints;
    for (const char* name : {"c0", "c1", "c2"}) {
        leftPoints.push_back(&world.CreateObject(name, &left->transform())->transform());
    }
    rightPoints.push_back(&world.CreateObject("e0", &right->transform())->transform());

    Sides sides;
    Zarn::Game::InitCharaPoints(sides, left, right);
    EXPECT_EQ(sides.companionPoints, leftPoints);
    EXPECT_EQ(sides.enemyPoints, rightPoints);
    for (const Transform* point : leftPoints) {
        EXPECT_GE(point->Children().capacity(), Zarn::Game::kFightRoom) << point->gameObject()->name();
    }
    EXPECT_GE(rightPoints[0]->Children().capacity(), Zarn::Game::kFightRoom);
    EXPECT_GE(sides.companions.capacity(), 2 * Zarn::Game::kFightRoom);
    EXPECT_GE(sides.enemies.capacity(), 2 * Zarn::Game::kFightRoom);
}

TEST(CharaPoints, ARootThatIsGoneGivesNoPointsAndReplacesTheOldOnes) {
    Engine::World world;
    Engine::GameObject* left = world.CreateObject("left");
    world.CreateObject("c0", &left->transform());
    Engine::GameObject* right = world.CreateObject("right");
    const Engine::ObjectRef<Engine::GameObject> gone(right);
    world.Destroy(right);
    world.Step();
    ASSERT_EQ(gone.Get(), nullptr);

    Sides sides;
    sides.enemyPoints = {&left->transform()}; // from an earlier field
    Zarn::Game::InitCharaPoints(sides, left, gone);
    EXPECT_EQ(sides.companionPoints.size(), 1u);
    EXPECT_TRUE(sides.enemyPoints.empty());
}

} // namespace
