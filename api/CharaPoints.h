// The spawn points of a battlefield (the stage's battle room or the idle road): the children of
// its two roots, handed to what keeps the points and rosters of that fight (the character data,
// or the idle road's system).
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <cstddef>
#include <vector>

namespace Zarn::Game {

// Room for what a fight puts on its points and in its rosters: fighters come and go from the
// pool, and given-back ones wait under their last point, so a busy fight allocates nothing.
inline constexpr size_t kFightRoom = 16;

// The children of the root, in order; none when the root is gone.
inline std::vector<Engine::Transform*> PointsOf(const Engine::ObjectRef<Engine::GameObject>& root) {
    std::vector<Engine::Transform*> points;
    if (const Engine::GameObject* obj = root.Get()) {
        points = obj->transform().Children();
    }
    return points;
}

// Sets the companion and the enemy points of `sides` from the two roots, with room for
// kFightRoom fighters on every point and twice that in each roster.
template <class Sides>
void InitCharaPoints(Sides& sides, const Engine::ObjectRef<Engine::GameObject>& companionRoot,
                     const Engine::ObjectRef<Engine::GameObject>& enemyRoot) {
    sides.SetCompanionPoints(PointsOf(companionRoot));
    sides.SetEnemyPoints(PointsOf(enemyRoot));
    for (Engine::Transform* point : sides.CompanionPoints()) {
        point->ReserveChildren(kFightRoom);
    }
    for (Engine::Transform* point : sides.EnemyPoints()) {
        point->ReserveChildren(kFightRoom);
    }
    sides.CompanionTrans().reserve(2 * kFightRoom);
    sides.EnemyTrans().reserve(2 * kFightRoom);
}

} // namespace Zarn::Game
