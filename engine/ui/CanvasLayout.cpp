/*
 * Sizes and places root canvases, and converts points between the screen, the world and a
 * rectangle's local space. UpdateRoot writes the scale factor and the transform that the rectangle
 * conversions later read through the element matrices, so it has to run before them when the
 * screen or the camera changes. Screen canvases use pixels as world units, which is why a null
 * camera makes the conversions treat world and screen points as the same.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

void CanvasLayout::UpdateRoot(Canvas& canvas) {
    GameObject* go = canvas.gameObject();
    RectTransform* rt = go->rectTransform();
    if (canvas.renderMode() == CanvasRenderMode::World || rt == nullptr) {
        canvas.scaleFactor_ = 1.f;
        return;
    }
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float sf = 1.f;
    if (const CanvasScaler* scaler = go->GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->enabled()) {
        sf = scaler->ScaleFactorFor(w, h);
    }
    // Written as a negation so that NaN also falls back to 1; the screen size is divided by this
    // factor below.
    if (!(sf > 1e-6f) || !std::isfinite(sf)) {
        sf = 1.f;
    }
    canvas.scaleFactor_ = sf;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({w / sf, h / sf});
    rt->SetLocalEulerAngles({});

    // World placement: the screen's middle, one canvas unit = sf pixels; or in front of the camera
    // with one canvas unit = sf pixels of its view.
    Vec3 centre{w * 0.5f, h * 0.5f, 0.f};
    float unit = sf;
    const Camera* cam = canvas.renderMode() == CanvasRenderMode::Camera ? canvas.worldCamera() : nullptr;
    if (cam != nullptr) {
        const Vec3 cp = cam->transform().position();
        const float size = cam->orthographicSize() > 1e-6f ? cam->orthographicSize() : 1e-6f;
        centre = {cp.x, cp.y, cp.z};
        // The orthographic size is half the view's height, so 2 * size / h is world units per
        // pixel: size 5 on a screen 1000 pixels high gives 0.01, and with sf 2 the unit is 0.02.
        unit = sf * (2.f * size / h);
    }
    const Transform* parent = rt->parent();
    const Vec3 ps = parent != nullptr ? parent->lossyScale() : Vec3::One();
    // Dividing by the parent's lossy scale cancels it, so the canvas ends up at the intended world
    // scale. A zero or non-finite parent scale is left out of the division.
    auto div = [](float a, float b) { return b != 0.f && std::isfinite(b) ? a / b : a; };
    rt->SetLocalScale({div(unit, ps.x), div(unit, ps.y), div(1.f, ps.z)});
    rt->SetPosition(centre);
}

Affine2 CanvasLayout::WorldToScreen(const Canvas& root) {
    if (root.renderMode() == CanvasRenderMode::Screen) {
        return Affine2::Identity();
    }
    // World canvases take this path too, using their own camera if one is set.
    const Camera* cam = root.worldCamera();
    if (cam == nullptr) {
        return Affine2::Identity();
    }
    return cam->WorldToScreen();
}

Canvas* CanvasLayout::RootCanvasOf(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const Transform* t = &obj.transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            // The walk goes on to the top instead of stopping here, so the last canvas found is
            // the outermost one.
            found = c;
        }
    }
    return found;
}

const Camera* CanvasLayout::EventCamera(const Canvas& root, const Camera* worldFallback) {
    switch (root.renderMode()) {
    case CanvasRenderMode::Screen:
        return nullptr;
    case CanvasRenderMode::Camera:
        return root.worldCamera();
    case CanvasRenderMode::World:
        return root.worldCamera() != nullptr ? root.worldCamera() : worldFallback;
    }
    return nullptr;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    return cam != nullptr ? cam->WorldToScreenPoint(world).XY() : world.XY();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec3& world) {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        return false;
    }
    const float z = rect.position().z;
    const Vec2 w = cam != nullptr ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.f}).XY() : screen;
    world = {w.x, w.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) {
        return false;
    }
    const Affine2 m = Affine2::FromMat4(rect.LocalToWorldMatrix());
    // A rectangle scaled to zero has no inverse, so the conversion fails and local stays
    // unwritten.
    if (!m.IsInvertible()) {
        return false;
    }
    local = m.Inverse().Apply(world.XY());
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen,
                                                        const Camera* cam) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

} // namespace Engine
