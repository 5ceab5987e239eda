// Pointer and keyboard input to interface elements.
//
// Each frame, in the world's input phase, it publishes the frame's input (Input::BeginFrame) and
// goes through the pointer events in order. The element hit is the last-drawn raycast-target
// graphic under the pointer (inside its clipping masks; graphics under a canvas group that blocks
// no ray casts or is not interactable are skipped). It sends, to the hit object or its nearest
// ancestor with a handler:
//   enter / exit    when the pointer comes onto or leaves an object (and its ancestors),
//   down, up, click a click is a release over the object that took the press, while no drag
//                   has begun;
//   begin-drag, drag, end-drag   once the pointer moved more than the drag threshold while
//                   pressed (the press then gets its up, and no click);
//   scroll.
// Keyboard and text go to the selected object (a pressed element that takes selection, like an
// input field), every frame through IUpdateSelectedHandler.
//
// Objects may be switched off or destroyed by any handler: references are checked between calls.
#pragma once

#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace Engine {

class GameObject;
class World;

// A visible element that takes pointer input, and where a ray reaches it.
struct InteractableTarget {
    GameObject* object = nullptr;  // the element hit
    GameObject* handler = nullptr; // it or its nearest ancestor taking clicks, presses, drags or scrolls
    Vec2 screen;                   // the middle of its visible part, in screen pixels (y up)
};

class EventSystem {
public:
    EventSystem(World& world, Renderer& renderer);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Movement, in screen pixels, before a press becomes a drag (at a 960-pixel-high screen;
    // scaled with the screen's height).
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px > 0.f ? px : 0.f; }

    GameObject* currentSelected() const { return selected_.Get(); }
    // Deselects the previous object (IDeselectHandler), then selects obj (ISelectHandler).
    void SetSelected(GameObject* obj);

    // The object whose element the pointer would hit at a screen point (nullptr: none).
    GameObject* Raycast(Vec2 screen);
    // The elements a press would reach now, in drawing order (the topmost last): raycast targets
    // with a handler, whose visible middle is not covered by another target.
    std::vector<InteractableTarget> InteractableTargets();
    // The object under the pointer after the last frame.
    GameObject* hovered() const { return hoverPath_.empty() ? nullptr : hoverPath_.front().Get(); }
    bool isDragging() const { return data_.dragging; }

    // What the input phase runs; public for tests that step input by hand.
    void Process();

private:
    const UiHitTarget* Hit(Vec2 screen);
    void UpdateHover(GameObject* hit, const Camera* cam);
    void Press(Vec2 p, GameObject* hit, const Camera* cam);
    void Move(Vec2 p);
    void Release(Vec2 p, GameObject* hit);

    World& world_;
    Renderer& renderer_;
    int hookId_ = 0;
    float dragThreshold_ = 10.f;
    std::vector<UiHitTarget> targets_;
    bool targetsFresh_ = false;
    // Objects under the pointer, the hit first, then its ancestors.
    std::vector<ObjectRef<GameObject>> hoverPath_;
    std::vector<ObjectRef<GameObject>> nextPath_;
    ObjectRef<GameObject> press_, rawPress_, drag_, selected_;
    bool pressed_ = false;
    PointerEventData data_;
};

} // namespace Engine
