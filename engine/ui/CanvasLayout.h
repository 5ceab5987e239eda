// Placing root canvases on the screen, and the conversions between screen points, world
// positions and positions in an interface element's rectangle.
//
// Screen points are pixels of the game's screen (Screen::Width() x Screen::Height()), origin at
// the lower left, y up; pointer events carry them.
#pragma once

#include "engine/Geometry.h"
#include "engine/Math.h"

namespace Engine {

class Camera;
class Canvas;
class GameObject;
class RectTransform;

class CanvasLayout {
public:
    // Sizes and places a Screen or Camera canvas for the current screen (world canvases are left
    // as they are). The draw walk and the event system call it every frame.
    static void UpdateRoot(Canvas& canvas);
    // World units of the canvas's elements to screen points.
    static Affine2 WorldToScreen(const Canvas& root);
    // The outermost canvas above (or on) the object; nullptr when none.
    static Canvas* RootCanvasOf(const GameObject& obj);
    // The camera through which a root canvas is seen: its worldCamera for Camera canvases (while
    // set), the given fallback for world canvases, nullptr for Screen canvases.
    static const Camera* EventCamera(const Canvas& root, const Camera* worldFallback = nullptr);
};

class RectTransformUtility {
public:
    // cam nullptr: the world is the screen (Screen canvases).
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
    // The screen point as a point of the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                   Vec2& local);
    // The screen point on the rectangle's plane, in world units (z of the rectangle).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                   Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* cam);
};

} // namespace Engine
