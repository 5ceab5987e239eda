// The draw walk: draws a World through a RenderBackend once per frame (from the world's render
// phase, or by DrawFrame).
//
// Order of one frame:
//   1. the game's screen is the output, or a centred part of it when the output is wider than
//      the portrait aspect (letterbox bars are black); Screen::Width/Height become its size;
//      every canvas is placed for it (DrawnCanvas::Place);
//   2. cameras draw in depth order (ties in hierarchy order): each clears as its flags say, then
//      draws the world figures (WorldDrawable, SkeletonAnimation), the World canvases and the
//      Camera canvases that name it, whose layer bit is in its culling mask, by sorting order and
//      then hierarchy order (figures inside a canvas are drawn with the canvas instead, in its
//      hierarchy order); so figures of a higher sorting order draw over a Camera canvas;
//   3. Screen canvases (and Camera canvases without a camera) draw last, by sorting order and
//      then hierarchy order (so the panel layers stack in the order of the scene).
// A canvas draws itself into the frame's draw list (DrawnCanvas::Draw: the interface's canvas walk,
// engine/ui/CanvasWalk.h, which also lays out and hit-tests); the renderer only orders canvases.
//
// The renderer owns the texture atlas, the sprite store and the text system of its world. A
// steady frame allocates nothing. Main thread only.
#pragma once

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawnCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteStore.h"
#include "engine/text/TextSystem.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Camera;
class SkeletonAnimation;
class Transform;
class World;
class WorldDrawable;

struct RenderFrameStats {
    int64_t frame = 0;
    int cameras = 0;
    int worldDrawables = 0;
    int graphics = 0;
    int batches = 0; // geometry calls of the frame
    size_t vertices = 0;
};

class Renderer {
public:
    // Registers on the world's input phase (screen size and canvas placement, before the frame's
    // updates) and render phase (unregistered on destruction), and sets the screen's size at
    // once. `fonts` is the text fallback chain (the default one when empty).
    Renderer(World& world, RenderBackend& backend, std::span<const FontFamily> fonts = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    World& world() { return world_; }
    RenderBackend& backend() { return backend_; }
    TextureAtlas& atlas() { return atlas_; }
    SpriteStore& sprites() { return sprites_; }
    TextSystem& text() { return text_; }

    // Width over height of the game (9:16 by default); outputs wider than it get bars left and
    // right. 0 switches letterboxing off.
    void SetPortraitAspect(float widthOverHeight) { aspect_ = widthOverHeight; }
    // The game's screen in output pixels (top-left origin).
    IRect Viewport() const;
    // A point of the window (points, top-left origin, as SDL reports the pointer) as a screen
    // point (the game's pixels, lower-left origin), and back.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screenPoint) const;

    // Steps 1 of the frame: screen size and canvas placement. DrawFrame and the event system
    // call it.
    void Prepare();
    void DrawFrame();
    // Off: the render phase draws nothing (a minimised or hidden window); DrawFrame still draws.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Frames DrawFrame has drawn.
    int64_t framesDrawn() const { return framesDrawn_; }
    // Prepare, then every canvas of the frame in drawing order, as DrawFrame would draw it
    // (nothing is drawn: the interface's hit-testing walks the canvases itself).
    void VisitCanvases(CanvasVisitor& visitor);

    // The frame as drawn so far (off-screen: the last frame). A window's frame can only be read
    // before it is shown: use RequestCapture.
    bool ReadFrame(Bitmap& out);
    // Off-screen, nobody looks at most frames: with this on, a frame is rasterised only when it is
    // read (a capture or ReadFrame); the walk, the draw list, the hit targets and the frame's
    // figures are made every frame as ever. Not for a window, which shows every frame.
    void SetRasteriseOnlyWhenRead(bool on) { onlyWhenRead_ = on; }
    bool rasterisesOnlyWhenRead() const { return onlyWhenRead_; }
    // The next DrawFrame keeps a copy of its frame before showing it.
    void RequestCapture() { captureRequested_ = true; }
    // The last captured frame (nullptr before any).
    const Bitmap* Captured() const { return hasCapture_ ? &captured_ : nullptr; }

    const RenderFrameStats& LastFrame() const { return stats_; }
    const DrawList& drawList() const { return list_; }

private:
    struct CanvasEntry {
        DrawnCanvas* canvas;
        int order;
    };
    // A world figure: a WorldDrawable or a skeleton.
    struct DrawableEntry {
        WorldDrawable* drawable;
        const SkeletonAnimation* skeleton;
        int order;
        int layer;
    };
    struct CameraItem {
        int sorting;
        int order;
        WorldDrawable* drawable; // one of these three
        const SkeletonAnimation* skeleton;
        DrawnCanvas* canvas;
    };

    void Gather(const Transform& t, bool inCanvas);
    void CameraItems(const Camera& cam);
    // The frame's passes: clears and world figures when drawing, every canvas to the visitor.
    void Passes(CanvasVisitor& visitor, bool draw);
    CanvasPass PassFor(const Camera* cam, const Affine2& worldToDevice);
    Affine2 ScreenToDevice() const;

    World& world_;
    RenderBackend& backend_;
    TextureAtlas atlas_;
    TextSystem text_;
    SpriteStore sprites_;
    DrawList list_;
    Painter painter_;
    int hookId_ = 0;
    int inputHookId_ = 0;
    float aspect_ = 9.f / 16.f;
    IRect viewport_;

    // Scratch of one frame, kept between frames.
    std::vector<Camera*> cameras_;
    std::vector<CanvasEntry> canvases_;
    std::vector<DrawableEntry> drawables_;
    std::vector<CameraItem> items_;
    int nextOrder_ = 0;

    bool captureRequested_ = false;
    bool hasCapture_ = false;
    bool drawing_ = true;
    int64_t framesDrawn_ = 0;
    bool onlyWhenRead_ = false;
    bool listPending_ = false; // the last frame's list has not been rasterised yet
    Bitmap captured_;
    RenderFrameStats stats_;
};

} // namespace Engine
