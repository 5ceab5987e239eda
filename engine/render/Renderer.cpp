#include "engine/render/Renderer.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SkeletonDrawing.h"
#include "engine/render/WorldDrawable.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Draws each canvas it visits.
struct DrawCanvases final : CanvasVisitor {
    void Visit(DrawnCanvas& canvas, const CanvasPass& pass) override { canvas.Draw(pass); }
};

} // namespace

Renderer::Renderer(World& world, RenderBackend& backend, std::span<const FontFamily> fonts)
    : world_(world), backend_(backend), atlas_(2048, 256), text_(atlas_, fonts),
      sprites_(atlas_, [this](Bitmap& into, std::string_view text, int px, Color color, int x, int y, int w,
                              int h) { text_.Paint(into, text, px, color, x, y, w, h); }),
      painter_(list_, atlas_) {
    text_.SetSprites(&sprites_);
    // A page that grows while the frame's list is being filled: the quads already in it are mended.
    atlas_.SetGrowHook([this](int page, float su, float sv) { list_.ScaleTextureCoordinates(page, su, sv); });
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

// The hooks call into this object, so they go before its members do; the world must therefore
// outlive the renderer.
Renderer::~Renderer() {
    world_.RemovePhaseHook(hookId_);
    world_.RemovePhaseHook(inputHookId_);
}

// Only an output that is too wide is cut; a taller one is used whole. The half pixel of tolerance
// avoids bars that come from rounding alone. At 1920x1080 and 9:16 the width is 1080 * 0.5625 =
// 607.5, rounded to 608, and x is (1920 - 608) / 2 = 656.
IRect Renderer::Viewport() const {
    const int ow = backend_.OutputWidth(), oh = backend_.OutputHeight();
    if (!(aspect_ > 0.f) || static_cast<float>(ow) <= static_cast<float>(oh) * aspect_ + 0.5f) {
        return {0, 0, ow, oh};
    }
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(oh) * aspect_)));
    return {(ow - w) / 2, 0, w, oh};
}

// Scales window points to output pixels, takes off the left bar and flips y. With a 960x540 window
// on a 1920x1080 output, (480, 270) becomes (960 - 656, 1080 - 540) = (304, 540), the middle of
// the game's screen. Points over the bars give an x below 0 or beyond the screen's width.
Vec2 Renderer::WindowToScreen(Vec2 p) const {
    const float sx = static_cast<float>(backend_.OutputWidth()) / static_cast<float>(backend_.WindowWidth());
    const float sy =
        static_cast<float>(backend_.OutputHeight()) / static_cast<float>(backend_.WindowHeight());
    const IRect vp = Viewport();
    return {p.x * sx - static_cast<float>(vp.x), static_cast<float>(vp.y + vp.h) - p.y * sy};
}

// Undoes WindowToScreen step by step: the bar and the flip first, in output pixels, and the scale
// last. (304, 540) goes back to (960 / 2, 540 / 2) = (480, 270).
Vec2 Renderer::ScreenToWindow(Vec2 p) const {
    const float sx = static_cast<float>(backend_.OutputWidth()) / static_cast<float>(backend_.WindowWidth());
    const float sy =
        static_cast<float>(backend_.OutputHeight()) / static_cast<float>(backend_.WindowHeight());
    const IRect vp = Viewport();
    return {(p.x + static_cast<float>(vp.x)) / sx, (static_cast<float>(vp.y + vp.h) - p.y) / sy};
}

// Reads the stored viewport_ rather than asking the backend again, so one pass keeps to the size
// that Prepare gave the canvases. Screen y = 0 lands on the viewport's bottom edge.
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
        if (auto* canvas = dynamic_cast<DrawnCanvas*>(c.get()); canvas != nullptr && canvas->enabled()) {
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
        e.canvas->Place();
    }
    Camera::DrawingCameras(world_, cameras_);
}

// Fills items_ with what one camera draws, in drawing order. Passes iterates over items_ while it
// draws, so nothing called from that loop may call this again.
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
        // The layer tested is that of the canvas's own object; WalkNode does not look at the
        // layers of the elements inside.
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
        // With equal sorting, a figure of order 9 still draws before a Camera canvas of order 2.
        // World canvases are not late: they mix with the figures by order.
        const bool lateA = a.canvas != nullptr && a.canvas->renderMode() == CanvasRenderMode::Camera;
        const bool lateB = b.canvas != nullptr && b.canvas->renderMode() == CanvasRenderMode::Camera;
        if (lateA != lateB) {
            return lateB;
        }
        return a.order < b.order;
    });
}

CanvasPass Renderer::PassFor(const Camera* cam, const Affine2& worldToDevice) {
    return {list_,
            painter_,
            sprites_,
            text_,
            ScreenToDevice(),
            worldToDevice,
            cam,
            viewport_,
            &stats_.graphics,
            &stats_.worldDrawables};
}

void Renderer::Passes(CanvasVisitor& visitor, bool draw) {
    const Affine2 screenToDevice = ScreenToDevice();
    for (const Camera* cam : cameras_) {
        const Affine2 worldToDevice = screenToDevice * cam->WorldToScreen();
        if (draw) {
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
                if (draw) {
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
            } else {
                visitor.Visit(*item.canvas, PassFor(cam, worldToDevice));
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
        visitor.Visit(*item.canvas, PassFor(nullptr, screenToDevice));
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
    DrawCanvases drawCanvases;
    Passes(drawCanvases, true);
    stats_.vertices = list_.VertexCount();
    if (onlyWhenRead_ && !captureRequested_) {
        stats_.batches = list_.DrawCallCount(); // what rasterising it would send
        listPending_ = true;
        return;
    }
    listPending_ = false;
    atlas_.Sync(backend_);
    list_.Submit(backend_, atlas_);
    stats_.batches = static_cast<int>(backend_.Stats().geometryCalls - callsBefore);
    if (captureRequested_) {
        captureRequested_ = false;
        hasCapture_ = backend_.ReadPixels(captured_);
    }
    backend_.Present();
}

void Renderer::VisitCanvases(CanvasVisitor& visitor) {
    Prepare();
    Passes(visitor, false);
}

bool Renderer::ReadFrame(Bitmap& out) {
    if (listPending_) {
        // The last frame, rasterised now that someone looks at it.
        listPending_ = false;
        atlas_.Sync(backend_);
        list_.Submit(backend_, atlas_);
        backend_.Present();
    }
    return backend_.ReadPixels(out);
}

} // namespace Engine
