// A draggable image of the formation screen: a tap (onClick), and a drag that carries the image
// with the pointer in the plane of its rectangle (onBeginDrag, onDragging on each move,
// onDragEnd). The image keeps the offset at which it was grabbed, so it does not jump under the
// pointer. On release it first goes back to its local start position (autoReset), then onDragEnd
// runs: the owner decides where it lands.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Zarn::UI {

class DraggableFormation;

class ImageDrag final : public Engine::Component,
                        public Engine::IPointerClickHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    bool canClick = true;
    bool canDrag = true;
    bool autoReset = true;
    Engine::UiEvent<> onClick;
    Engine::UiEvent<> onBeginDrag;
    Engine::UiEvent<> onDragging;
    Engine::UiEvent<> onDragEnd;
    // The slot this image belongs to (set by the slot that takes it).
    Engine::ObjectRef<DraggableFormation> curParent;

    void Awake() override;
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    // Back to the local position the image had when it woke.
    void ResetPos();

    bool IsDragging() const { return _isDragging; }
    Engine::Vec3 OriPos() const { return _oriPos; }

private:
    // The pointer on the image's plane, in world units; false when it cannot be projected.
    bool PointerWorld(const Engine::PointerEventData& e, Engine::Vec3& out) const;

    Engine::Vec3 _oriPos;
    Engine::Vec3 _grab; // image position minus the pointer, at the begin of the drag
    bool _isDragging = false;
};

} // namespace Zarn::UI
