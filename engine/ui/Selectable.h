// The base of controls the player operates (buttons, toggles, sliders, drop-downs, input fields):
// whether it can be used, and its look in each state, as a tint of its target graphic.
//
// States: disabled (not IsInteractable), pressed (pointer down on it and still over it),
// highlighted (pointer over it, or selected), normal. The look is applied every frame.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    Color normal{1.f, 1.f, 1.f, 1.f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color selected{0.96f, 0.96f, 0.96f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // interactable, active and enabled, and not switched off by a canvas group above it.
    bool IsInteractable() const;

    // The graphic that shows the state (nullptr: the first graphic on this object, if any).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    ObjectRef<Graphic> target_;
    bool targetSet_ = false;
    ColorBlock colors_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    // Looked up once and kept (see targetGraphic and IsInteractable).
    mutable Graphic* ownGraphic_ = nullptr;
    mutable size_t ownGraphicSeen_ = ~size_t{0};
    mutable uint64_t groupsSeen_ = 0;
    mutable bool groupsAllow_ = true;
};

} // namespace Engine
