#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float Unit(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
} // namespace

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Unit(m);
}

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Unit(a);
}

bool GroupsAllowInteraction(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t != nullptr; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject()->GetComponents(groups);
        bool stop = false;
        for (const CanvasGroup* g : groups) {
            if (!g->enabled()) {
                continue;
            }
            if (!g->interactable()) {
                return false;
            }
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) {
            break;
        }
    }
    return true;
}

} // namespace Engine
