/*
 * Gathers the cameras that draw, ordered by rising depth, and converts points between world and
 * screen pixels. Both conversions go through the matrix from WorldToScreen, which is computed
 * afresh from the camera's position, its orthographic size and the current screen size.
 */
#include "engine/Camera.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
void Collect(const Transform& t, std::vector<Camera*>& out) {
    const GameObject* go = t.gameObject();
    // An inactive object ends the walk here, so cameras on its children are skipped too.
    if (!go->activeInHierarchy()) {
        return;
    }
    for (const auto& comp : go->Components()) {
        if (auto* c = dynamic_cast<Camera*>(comp.get()); c != nullptr && c->IsDrawing()) {
            out.push_back(c);
        }
    }
    for (const Transform* child : t.Children()) {
        Collect(*child, out);
    }
}
} // namespace

std::vector<Camera*> Camera::DrawingCameras(const World& world) {
    std::vector<Camera*> out;
    DrawingCameras(world, out);
    return out;
}

void Camera::DrawingCameras(const World& world, std::vector<Camera*>& out) {
    out.clear();
    for (const Transform* root : world.Roots()) {
        Collect(*root, out);
    }
    // Ties keep hierarchy order. Insertion sort: stable, and it needs no buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        size_t j = i;
        while (j > 0 && out[j - 1]->depth() > c->depth()) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = c;
    }
}

float Camera::aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Affine2 Camera::WorldToScreen() const {
    const Vec3 p = transform().position();
    // A zero or broken size would divide by zero: such a camera sees a tiny area instead.
    const float size =
        orthographicSize_ > 1e-6f && std::isfinite(orthographicSize_) ? orthographicSize_ : 1e-6f;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Pixels per world unit, with size as half the visible height: 1920 pixels and size 5 give
    // 192. On a 1080 wide screen a camera at x = 1 gets offset 540 - 192 = 348, so world x = 1
    // lands at 540, the centre.
    const float k = h / (2.f * size);
    return {k, 0.f, 0.f, k, w * 0.5f - p.x * k, h * 0.5f - p.y * k};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 s = WorldToScreen().Apply(world.XY());
    return {s.x, s.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 w = WorldToScreen().Inverse().Apply(screen.XY());
    // Here screen.z is the distance from the camera along z, matching what WorldToScreenPoint
    // returns.
    return {w.x, w.y, transform().position().z + screen.z};
}

} // namespace Engine
