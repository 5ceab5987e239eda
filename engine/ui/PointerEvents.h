// Pointer events of the interface and the handler interfaces that components implement to
// receive them. The event system finds a handler on the object hit or the nearest ancestor that
// has one (so a button's label passes its click to the button).
#pragma once

#include "engine/Math.h"

namespace Engine {

class Camera;
class GameObject;

struct PointerEventData {
    Vec2 position;      // screen point now
    Vec2 delta;         // since the last event
    Vec2 pressPosition; // where the press began
    Vec2 scrollDelta;   // Scroll only
    bool dragging = false;
    bool eligibleForClick = false;
    // Set false by an InitializePotentialDrag handler to drag from the first movement (sliders).
    bool useDragThreshold = true;
    int clickCount = 0;
    // Objects of the gesture; valid during the call.
    GameObject* pointerEnter = nullptr;    // the object under the pointer
    GameObject* pointerPress = nullptr;    // the object that took the press
    GameObject* rawPointerPress = nullptr; // the object hit by the press
    GameObject* pointerDrag = nullptr;
    // The camera through which the hit element is seen (nullptr for Screen canvases): what
    // RectTransformUtility needs to convert `position`.
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection: the object that keyboard and text input go to (a focused input field).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Every frame while selected, after the pointer events: read Input's keys and text.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

} // namespace Engine
