#include "engine/ui/Canvas.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float Unit(float v) {
    // NaN is handled first, because the comparisons in clamp would let it through unchanged.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}
} // namespace

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    const int v = static_cast<int>(mode);
    // A value outside the enum, such as 7, falls back to Screen.
    renderMode_ = v >= 0 && v <= static_cast<int>(CanvasRenderMode::Camera) ? mode : CanvasRenderMode::Screen;
}

void Canvas::SetWorldCamera(Camera* c) {
    worldCamera_ = c;
}

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    if (r.x >= 1.f && r.y >= 1.f && std::isfinite(r.x) && std::isfinite(r.y)) {
        referenceResolution_ = r;
    }
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Unit(m);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    const float w = std::max(1.f, screenWidth), h = std::max(1.f, screenHeight);
    // Mixing logarithms gives a weighted geometric mean: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average would give 1.25.
    const float lw = std::log2(w / referenceResolution_.x), lh = std::log2(h / referenceResolution_.y);
    return std::exp2(lw + (lh - lw) * match_);
}

void CanvasGroup::SetInteractable(bool v) {
    interactable_ = v;
    if (gameObject() != nullptr) {
        world().TouchStructure();
    }
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    ignoreParentGroups_ = v;
    if (gameObject() != nullptr) {
        world().TouchStructure();
    }
}

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Unit(a);
}

bool GroupsAllowInteraction(const GameObject& obj) {
    // Asked by every selectable each frame: the groups are visited in place, no list is made.
    for (const Transform* t = &obj.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        bool blocked = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.enabled()) {
                return;
            }
            blocked = blocked || !g.interactable();
            stop = stop || g.ignoreParentGroups();
        });
        if (blocked) {
            return false;
        }
        if (stop) {
            break;
        }
    }
    return true;
}

} // namespace Engine
