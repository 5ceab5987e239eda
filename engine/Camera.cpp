#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

namespace {
void Collect(const Transform& t, std::vector<Camera*>& out) {
    const GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    std::vector<Camera*> here;
    go->GetComponents(here);
    for (Camera* c : here) {
        if (c->IsDrawing()) {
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
    for (const Transform* root : world.Roots()) {
        Collect(*root, out);
    }
    // Ties keep hierarchy order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

} // namespace Engine
