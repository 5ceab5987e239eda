// The walk of a canvas's elements, in hierarchy order (a child over its parent, a later sibling
// over an earlier one): it lays out grids before their children are placed, multiplies the canvas
// groups' alpha into everything under them and clips under RectMask2D, and either draws each
// element and figure into the frame's draw list (Canvas::Draw, called by the renderer) or
// collects the elements pointer ray casts can hit.
#pragma once

#include "engine/Geometry.h"

#include <vector>

namespace Engine {

class Camera;
class GameObject;
class Graphic;
class Renderer;

// An interface element that pointer ray casts can hit, in drawing order.
struct UiHitTarget {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Affine2 deviceToLocal;               // output pixels to the element's local units
    RectF rect;                          // in local units
    IRect clip;                          // output pixels the element is visible in
    const Camera* eventCamera = nullptr; // for converting screen points; nullptr for Screen canvases
};

// The elements that pointer ray casts can hit, in drawing order (the last drawn last), placed as
// the renderer would draw them now. Graphics under a canvas group that blocks no ray casts or is
// not interactable are left out.
void CollectUiTargets(Renderer& renderer, std::vector<UiHitTarget>& out);

} // namespace Engine
