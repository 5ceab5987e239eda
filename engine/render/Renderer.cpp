#include "engine/render/Renderer.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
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

} // namespace

Renderer::Renderer(World& world, RenderBackend& backend, std::span<const FontFamily> fonts)
    : world_(world), backend_(backend), atlas_(2048), text_(atlas_, fonts),
      sprites_(atlas_, [this](Bitmap& into, std::string_view text, int px, Color color, int x, int y, int w,
                              int h) { text_.Paint(into, text, px, color, x, y, w, h); }),
      painter_(list_, atlas_) {
    text_.SetSprites(&sprites_);
    // The screen's size and the canvases' places are set at the start of a frame too, so that the
    // frame's updates (and the figures posed in LateUpdate) see them.
    inputHookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Prepare(); });
    hookId_ = world_.AddPhaseHook(FramePhase::Render, [this] {
        if (drawing_) {
            DrawFrame();
        }
    });
    Prepare();
}

Renderer::~Renderer() {
    world_.RemovePhaseHook(hookId_);
    world_.RemovePhaseHook(inputHookId_);
}

IRect Renderer::Viewport() const {
    const int ow = backend_.OutputWidth(), oh = backend_.OutputHeight();
    if (!(aspect_ > 0.f) || static_cast<float>(ow) <= static_cast<float>(oh) * aspect_ + 0.5f) {
        return {0, 0, ow, oh};
    }
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(oh) * aspect_)));
    return {(ow - w) / 2, 0, w, oh};
}

Vec2 Renderer::WindowToScreen(Vec2 p) const {
    const float sx = static_cast<float>(backend_.OutputWidth()) / static_cast<float>(backend_.WindowWidth());
    const float sy =
        static_cast<float>(backend_.OutputHeight()) / static_cast<float>(backend_.WindowHeight());
    const IRect vp = Viewport();
    return {p.x * sx - static_cast<float>(vp.x), static_cast<float>(vp.y + vp.h) - p.y * sy};
}

Vec2 Renderer::ScreenToWindow(Vec2 p) const {
    const float sx = static_cast<float>(backend_.OutputWidth()) / static_cast<float>(backend_.WindowWidth());
    const float sy =
        static_cast<float>(backend_.OutputHeight()) / static_cast<float>(backend_.WindowHeight());
    const IRect vp = Viewport();
    return {(p.x + static_cast<float>(vp.x)) / sx, (static_cast<float>(vp.y + vp.h) - p.y) / sy};
}

Affine2 Renderer::ScreenToDevice() const {
    return {
        1.f, 0.f, 0.f, -1.f, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y + viewport_.h)};
}

void Renderer::Gather(const Transform& t, bool inCanvas) {
    const GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    const int order = nextOrder_++;
    bool canvasHere = false;
    for (const auto& c : go->Components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas != nullptr && canvas->enabled()) {
            if (!inCanvas && !canvasHere) {
                canvases_.push_back({canvas, order});
            }
            canvasHere = true;
        }
    }
    // Figures inside a canvas (or on its object) are drawn by the canvas's walk.
    if (!inCanvas && !canvasHere) {
        for (const auto& c : go->Components()) {
            Component* comp = c.get();
            if (auto* d = dynamic_cast<WorldDrawable*>(comp)) {
                if (d->enabled()) {
                    drawables_.push_back({d, nullptr, order, go->layer()});
                }
            } else if (const auto* sk = dynamic_cast<const SkeletonAnimation*>(comp)) {
                if (sk->enabled()) {
                    drawables_.push_back({nullptr, sk, order, go->layer()});
                }
            }
        }
    }
    for (const Transform* child : t.Children()) {
        Gather(*child, inCanvas || canvasHere);
    }
}

void Renderer::Prepare() {
    viewport_ = Viewport();
    Screen::SetSize(viewport_.w, viewport_.h);
    canvases_.clear();
    drawables_.clear();
    nextOrder_ = 0;
    for (const Transform* root : world_.Roots()) {
        Gather(*root, false);
    }
    for (const CanvasEntry& e : canvases_) {
        CanvasLayout::UpdateRoot(*e.canvas);
    }
    Camera::DrawingCameras(world_, cameras_);
}

void Renderer::CameraItems(const Camera& cam) {
    items_.clear();
    for (const DrawableEntry& d : drawables_) {
        if (cam.DrawsLayer(d.layer)) {
            const int sorting =
                d.drawable != nullptr ? d.drawable->sortingOrder() : d.skeleton->Pose().sortingOrder;
            items_.push_back({sorting, d.order, d.drawable, d.skeleton, nullptr});
        }
    }
    for (const CanvasEntry& c : canvases_) {
        const CanvasRenderMode mode = c.canvas->renderMode();
        // A Camera canvas is drawn by its camera, sorted with that camera's figures (the idle
        // road's fighters stand between the screens and the pop-ups).
        const bool mine = mode == CanvasRenderMode::World ||
                          (mode == CanvasRenderMode::Camera && c.canvas->worldCamera() == &cam);
        if (mine && cam.DrawsLayer(c.canvas->gameObject()->layer())) {
            items_.push_back({c.canvas->sortingOrder(), c.order, nullptr, nullptr, c.canvas});
        }
    }
    // On equal sorting order a Camera canvas draws after the figures: the interface stays over a
    // scene whose figures keep the default order.
    std::sort(items_.begin(), items_.end(), [](const CameraItem& a, const CameraItem& b) {
        if (a.sorting != b.sorting) {
            return a.sorting < b.sorting;
        }
        const bool lateA = a.canvas != nullptr && a.canvas->renderMode() == CanvasRenderMode::Camera;
        const bool lateB = b.canvas != nullptr && b.canvas->renderMode() == CanvasRenderMode::Camera;
        if (lateA != lateB) {
            return lateB;
        }
        return a.order < b.order;
    });
}

void Renderer::WalkNode(const Transform& t, const Affine2& toDevice, Vec2 size, float alpha, bool hittable,
                        IRect clip, Walk& walk) {
    const GameObject* go = t.gameObject();
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const Vec2 pivot = rt != nullptr ? rt->pivot() : Vec2{0.5f, 0.5f};
    const RectF rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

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
            if (walk.draw) {
                if (const auto* sk = dynamic_cast<const SkeletonAnimation*>(c.get());
                    sk != nullptr && sk->enabled()) {
                    list_.SetClip(&clip);
                    DrawSkeleton(painter_, walk.worldToDevice, sk->Pose());
                    ++stats_.worldDrawables;
                } else if (auto* d = dynamic_cast<WorldDrawable*>(c.get()); d != nullptr && d->enabled()) {
                    list_.SetClip(&clip);
                    WorldDrawContext ctx{painter_,         sprites_,           text_,
                                         walk.eventCamera, walk.worldToDevice, toDevice};
                    d->Draw(ctx);
                    ++stats_.worldDrawables;
                }
            }
            continue;
        }
        if (!g->enabled()) {
            continue;
        }
        if (walk.draw) {
            list_.SetClip(&clip);
            UiDrawContext ctx{painter_, sprites_, text_, toDevice, rect, alpha};
            g->Draw(ctx);
            ++stats_.graphics;
        } else if (hittable && g->raycastTarget() && toDevice.IsInvertible()) {
            walk.hits->push_back(
                {const_cast<GameObject*>(go), g, toDevice.Inverse(), rect, clip, walk.eventCamera});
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
        WalkNode(*child, toDevice * Affine2::FromMat4(local), childSize, alpha, hittable, clip, walk);
    }
}

void Renderer::WalkCanvas(Canvas& root, const Affine2& worldToDevice, Walk& walk) {
    walk.worldToDevice = worldToDevice;
    const Transform& t = root.transform();
    const Affine2 toDevice = worldToDevice * Affine2::FromMat4(t.LocalToWorldMatrix());
    Vec2 size;
    if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) {
        size = rt->RectSize();
    }
    WalkNode(t, toDevice, size, 1.f, true, viewport_, walk);
}

void Renderer::Passes(Walk& walk) {
    const Affine2 screenToDevice = ScreenToDevice();
    for (const Camera* cam : cameras_) {
        const Affine2 worldToDevice = screenToDevice * cam->WorldToScreen();
        if (walk.draw) {
            ++stats_.cameras;
            if (cam->clearFlags() == CameraClearFlags::SolidColor) {
                Color bg = cam->backgroundColor();
                bg.a = 1.f;
                list_.Clear(Color32::From(bg), &viewport_);
            }
        }
        CameraItems(*cam);
        for (const CameraItem& item : items_) {
            if (item.drawable != nullptr || item.skeleton != nullptr) {
                if (walk.draw) {
                    list_.SetClip(&viewport_);
                    if (item.drawable != nullptr) {
                        const Affine2 toDevice =
                            worldToDevice *
                            Affine2::FromMat4(item.drawable->transform().LocalToWorldMatrix());
                        WorldDrawContext ctx{painter_, sprites_, text_, cam, worldToDevice, toDevice};
                        item.drawable->Draw(ctx);
                    } else {
                        DrawSkeleton(painter_, worldToDevice, item.skeleton->Pose());
                    }
                    ++stats_.worldDrawables;
                }
            } else if (item.canvas->renderMode() == CanvasRenderMode::Camera) {
                walk.eventCamera = CanvasLayout::EventCamera(*item.canvas);
                WalkCanvas(*item.canvas, screenToDevice * CanvasLayout::WorldToScreen(*item.canvas), walk);
            } else {
                walk.eventCamera = CanvasLayout::EventCamera(*item.canvas, cam);
                WalkCanvas(*item.canvas, worldToDevice, walk);
            }
        }
    }
    // Screen canvases (and Camera canvases without a camera), by sorting order, then hierarchy
    // order (canvases_ is in it).
    items_.clear();
    for (const CanvasEntry& c : canvases_) {
        const CanvasRenderMode mode = c.canvas->renderMode();
        if (mode == CanvasRenderMode::World) {
            continue;
        }
        if (mode == CanvasRenderMode::Camera && c.canvas->worldCamera() != nullptr) {
            continue; // drawn by its camera, or not at all when that camera does not draw it
        }
        items_.push_back({c.canvas->sortingOrder(), c.order, nullptr, nullptr, c.canvas});
    }
    std::sort(items_.begin(), items_.end(), [](const CameraItem& a, const CameraItem& b) {
        return a.sorting != b.sorting ? a.sorting < b.sorting : a.order < b.order;
    });
    for (const CameraItem& item : items_) {
        walk.eventCamera = CanvasLayout::EventCamera(*item.canvas);
        WalkCanvas(*item.canvas, screenToDevice * CanvasLayout::WorldToScreen(*item.canvas), walk);
    }
}

void Renderer::DrawFrame() {
    const int64_t callsBefore = backend_.Stats().geometryCalls;
    ++framesDrawn_;
    stats_ = {};
    stats_.frame = world_.frameCount();
    Prepare();
    list_.Reset();
    list_.Clear({0, 0, 0, 255}, nullptr);
    Walk walk{true, nullptr, nullptr, {}};
    Passes(walk);
    atlas_.Sync(backend_);
    stats_.vertices = list_.VertexCount();
    if (onlyWhenRead_ && !captureRequested_) {
        stats_.batches = list_.DrawCallCount(); // what rasterising it would send
        listPending_ = true;
        return;
    }
    listPending_ = false;
    list_.Submit(backend_, atlas_);
    stats_.batches = static_cast<int>(backend_.Stats().geometryCalls - callsBefore);
    if (captureRequested_) {
        captureRequested_ = false;
        hasCapture_ = backend_.ReadPixels(captured_);
    }
    backend_.Present();
}

void Renderer::CollectUiTargets(std::vector<UiHitTarget>& out) {
    out.clear();
    Prepare();
    Walk walk{false, &out, nullptr, {}};
    Passes(walk);
}

bool Renderer::ReadFrame(Bitmap& out) {
    if (listPending_) {
        // The last frame, rasterised now that someone looks at it.
        listPending_ = false;
        list_.Submit(backend_, atlas_);
        backend_.Present();
    }
    return backend_.ReadPixels(out);
}

} // namespace Engine
