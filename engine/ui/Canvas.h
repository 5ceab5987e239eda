// Canvases, their scaling, canvas groups and rectangular clipping masks.
//
// A root canvas (one with no canvas above it) is drawn in one of three ways:
//   Screen  over everything, after the cameras; its world units are screen pixels.
//   Camera  placed in front of its camera (worldCamera) and sized to its view, so its world units
//           are the camera's: world positions of the scene and of the interface can be compared
//           and converted. Drawn by that camera, in sorting order among the figures it draws
//           (only while it draws and its culling mask has the canvas's layer); without a camera
//           it is drawn like Screen.
//   World   placed in the world like any object, drawn by the cameras that see its layer, in
//           sorting order among the world's figures.
// Screen canvases are drawn after the cameras in sorting order, then hierarchy order; Screen and
// Camera canvases are sized each
// frame from the screen and their CanvasScaler: their rectangle is the screen divided by the
// scale factor, so an element keeps its size in reference units on every screen.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/DrawnCanvas.h"

namespace Engine {

class Camera;

// The mode, sorting order and camera are read through DrawnCanvas.
class Canvas final : public DrawnCanvas {
public:
    void SetRenderMode(CanvasRenderMode mode);
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    void SetWorldCamera(Camera* c);
    // Screen pixels per canvas unit, as the last layout set it (1 for world canvases).
    float scaleFactor() const { return scaleFactor_; }

    // CanvasLayout::UpdateRoot.
    void Place() override;
    // The canvas walk (CanvasWalk.cpp).
    void Draw(const CanvasPass& pass) override;

private:
    friend class CanvasLayout;
    float scaleFactor_ = 1.f;
};

// Scales a screen canvas from its reference resolution (1080 x 1920 portrait).
class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    // Sizes below 1 (or not numbers) are refused.
    void SetReferenceResolution(Vec2 r);
    // 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // Screen pixels per canvas unit on a screen of that size: the width's and the height's ratio
    // to the reference, mixed by the match (logarithmically, as screens scale).
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

private:
    Vec2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.f;
};

// Clips the drawing of everything under its object to its rectangle (scroll view viewports).
// Pointer ray casts outside it miss its children too.
class RectMask2D final : public Component {};

// Alpha and interactivity of an element and everything under it.
class CanvasGroup final : public Component {
public:
    // Clamped to 0..1.
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    AlphaReach alphaReach() const override { return AlphaReach::Subtree; }
    void SetAnimatedAlpha(float alpha) override { SetAlpha(alpha); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // This group does not inherit the groups above it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Whether the canvas groups on obj and above it allow interaction (an enabled group that is not
// interactable stops it; a group that ignores its parents ends the walk).
bool GroupsAllowInteraction(const GameObject& obj);

} // namespace Engine
