// Canvases and canvas groups: the state the game logic reads and sets.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

enum class CanvasRenderMode { Screen = 0, World = 1 };

// The root of a tree of interface elements, drawn on the screen or placed in the world.
class Canvas final : public Component {
public:
    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // Canvases with a higher order draw over lower ones.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::Screen;
    int sortingOrder_ = 0;
};

// Scales a screen canvas from its reference resolution (1080 x 1920 portrait).
class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    // 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

private:
    Vec2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.f;
};

// Alpha and interactivity of an element and everything under it.
class CanvasGroup final : public Component {
public:
    // Clamped to 0..1.
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // This group does not inherit the groups above it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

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
