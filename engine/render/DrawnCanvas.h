// The renderer's view of an interface canvas: where the canvas draws in the frame (its mode, its
// camera and its sorting order), and its own walk of its elements into the frame's draw list. The
// interface's Canvas is one; the renderer knows nothing else of the interface, and the canvas
// does its own layout and hit-testing.
#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Object.h"

namespace Engine {

class Camera;
class DrawList;
class Painter;
class SpriteStore;
class TextSystem;

enum class CanvasRenderMode { Screen = 0, World = 1, Camera = 2 };

// One canvas's part of a frame: what it draws with and where it is seen from. Valid during one
// visit.
struct CanvasPass {
    DrawList& list;
    Painter& painter;
    SpriteStore& sprites;
    TextSystem& text;
    Affine2 screenToDevice; // screen points to output pixels
    Affine2 worldToDevice;  // world units of the camera drawing it to output pixels
    const Camera* camera;   // the camera drawing it; nullptr after the cameras (the screen pass)
    IRect viewport;         // the game's screen in output pixels
    int* graphics;          // counts of the frame, raised as elements and figures are drawn
    int* figures;
};

class DrawnCanvas : public Component {
public:
    CanvasRenderMode renderMode() const { return renderMode_; }
    // Canvases with a higher order draw over lower ones.
    int sortingOrder() const { return sortingOrder_; }
    // The camera of a Camera canvas (nullptr: none, or freed).
    Camera* worldCamera() const { return worldCamera_.Get(); }

    // Sizes and places the canvas for the current screen (at the start of every frame).
    virtual void Place() = 0;
    // Draws the canvas's elements, and the figures inside it, into pass.list in drawing order.
    virtual void Draw(const CanvasPass& pass) = 0;

protected:
    CanvasRenderMode renderMode_ = CanvasRenderMode::Screen;
    int sortingOrder_ = 0;
    ObjectRef<Camera> worldCamera_;
};

// Visited by the renderer with each canvas of a frame in drawing order (Renderer::VisitCanvases).
class CanvasVisitor {
public:
    virtual void Visit(DrawnCanvas& canvas, const CanvasPass& pass) = 0;

protected:
    ~CanvasVisitor() = default;
};

} // namespace Engine
