#include "engine/ui/CanvasWalk.h"

#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/WorldDrawable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The output pixels a local rectangle covers under m, cut to clip.
IRect DeviceBounds(const Affine2& m, const RectF& r, const IRect& clip) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                       m.Apply({r.xMax(), r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) {
        return {clip.x, clip.y, 0, 0};
    }
    const float lim = 1e8f;
    const IRect b{
        static_cast<int>(std::floor(std::clamp(x0, -lim, lim))),
        static_cast<int>(std::floor(std::clamp(y0, -lim, lim))),
        static_cast<int>(std::ceil(std::clamp(x1, -lim, lim)) - std::floor(std::clamp(x0, -lim, lim))),
        static_cast<int>(std::ceil(std::clamp(y1, -lim, lim)) - std::floor(std::clamp(y0, -lim, lim)))};
    return b.Intersect(clip);
}

// One walk of one canvas: drawing when hits is null, else collecting the hit targets.
struct Walk {
    const CanvasPass& pass;
    std::vector<UiHitTarget>* hits;
    const Camera* eventCamera;
    Affine2 worldToDevice; // of the canvas being walked

    void Node(const Transform& t, const Affine2& toDevice, Vec2 size, float alpha, bool hittable, IRect clip);
};

void Walk::Node(const Transform& t, const Affine2& toDevice, Vec2 size, float alpha, bool hittable,
                IRect clip) {
    const GameObject* go = t.gameObject();
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const Vec2 pivot = rt != nullptr ? rt->pivot() : Vec2{0.5f, 0.5f};
    const RectF rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const bool draw = hits == nullptr;

    // Groups and masks of this object apply to it and everything under it.
    for (const auto& c : go->Components()) {
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g != nullptr && g->enabled()) {
            if (g->ignoreParentGroups()) {
                alpha = g->alpha();
                hittable = g->blocksRaycasts() && g->interactable();
            } else {
                alpha *= g->alpha();
                hittable = hittable && g->blocksRaycasts() && g->interactable();
            }
        } else if (const auto* m = dynamic_cast<const RectMask2D*>(c.get()); m != nullptr && m->enabled()) {
            clip = DeviceBounds(toDevice, rect, clip);
        } else if (auto* grid = dynamic_cast<GridLayoutGroup*>(c.get()); grid != nullptr && grid->enabled()) {
            grid->Arrange(size); // before the children are placed
        }
    }
    if (clip.Empty()) {
        return; // nothing under a closed mask can be seen or hit
    }
    for (const auto& c : go->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr) {
            // Figures inside the canvas draw in its order, through its projection.
            if (draw) {
                if (const auto* sk = dynamic_cast<const SkeletonAnimation*>(c.get());
                    sk != nullptr && sk->enabled()) {
                    pass.list.SetClip(&clip);
                    DrawSkeleton(pass.painter, worldToDevice, sk->Pose());
                    ++*pass.figures;
                } else if (auto* d = dynamic_cast<WorldDrawable*>(c.get()); d != nullptr && d->enabled()) {
                    pass.list.SetClip(&clip);
                    WorldDrawContext ctx{pass.painter, pass.sprites,  pass.text,
                                         eventCamera,  worldToDevice, toDevice};
                    d->Draw(ctx);
                    ++*pass.figures;
                }
            }
            continue;
        }
        if (!g->enabled()) {
            continue;
        }
        if (draw) {
            pass.list.SetClip(&clip);
            UiDrawContext ctx{pass.painter, pass.sprites, pass.text, toDevice, rect, alpha};
            g->Draw(ctx);
            ++*pass.graphics;
        } else if (hittable && g->raycastTarget() && toDevice.IsInvertible()) {
            hits->push_back({const_cast<GameObject*>(go), g, toDevice.Inverse(), rect, clip, eventCamera});
        }
    }
    for (const Transform* child : t.Children()) {
        if (!child->gameObject()->activeSelf()) {
            continue;
        }
        Vec2 childSize;
        Vec3 offset;
        if (const auto* crt = dynamic_cast<const RectTransform*>(child)) {
            const Vec2 aMin = crt->anchorMin(), aMax = crt->anchorMax(), d = crt->sizeDelta(),
                       p = crt->pivot();
            childSize = {std::max(0.f, size.x * (aMax.x - aMin.x) + d.x),
                         std::max(0.f, size.y * (aMax.y - aMin.y) + d.y)};
            if (std::isnan(childSize.x)) {
                childSize.x = 0.f;
            }
            if (std::isnan(childSize.y)) {
                childSize.y = 0.f;
            }
            if (rt != nullptr) {
                offset = {size.x * (Lerp(aMin.x, aMax.x, p.x) - pivot.x),
                          size.y * (Lerp(aMin.y, aMax.y, p.y) - pivot.y), 0.f};
            }
        }
        const Mat4 local =
            Mat4::TRS(child->localPosition() + offset, child->localEulerAngles(), child->localScale());
        Node(*child, toDevice * Affine2::FromMat4(local), childSize, alpha, hittable, clip);
    }
}

// A World canvas is seen through the camera drawing it; Screen and Camera canvases are placed on
// the screen.
void WalkCanvas(Canvas& root, const CanvasPass& pass, std::vector<UiHitTarget>* hits) {
    const bool world = root.renderMode() == CanvasRenderMode::World;
    Walk walk{pass, hits,
              world ? CanvasLayout::EventCamera(root, pass.camera) : CanvasLayout::EventCamera(root),
              world ? pass.worldToDevice : pass.screenToDevice * CanvasLayout::WorldToScreen(root)};
    const Transform& t = root.transform();
    const Affine2 toDevice = walk.worldToDevice * Affine2::FromMat4(t.LocalToWorldMatrix());
    Vec2 size;
    if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) {
        size = rt->RectSize();
    }
    walk.Node(t, toDevice, size, 1.f, true, pass.viewport);
}

} // namespace

void Canvas::Place() {
    CanvasLayout::UpdateRoot(*this);
}

void Canvas::Draw(const CanvasPass& pass) {
    WalkCanvas(*this, pass, nullptr);
}

void CollectUiTargets(Renderer& renderer, std::vector<UiHitTarget>& out) {
    struct Collect final : CanvasVisitor {
        std::vector<UiHitTarget>& out;
        explicit Collect(std::vector<UiHitTarget>& o) : out(o) {}
        void Visit(DrawnCanvas& canvas, const CanvasPass& pass) override {
            if (auto* c = dynamic_cast<Canvas*>(&canvas)) {
                WalkCanvas(*c, pass, &out);
            }
        }
    } collect(out);
    out.clear();
    renderer.VisitCanvases(collect);
}

} // namespace Engine
