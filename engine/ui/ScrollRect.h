// A scroll view: its content moves inside its viewport by dragging (with inertia after release
// and elastic edges), by the wheel, or by normalised positions.
//
// Normalised positions: 0 left .. 1 right, 0 bottom .. 1 top, of the part of the content that
// does not fit the viewport. Without a content rectangle, and on an axis where the content fits,
// the position is only stored. Clipping is
// the viewport's RectMask2D. Movement runs on unscaled time (a paused game still scrolls).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    // The scrolled element (nullptr when unset or freed).
    GameObject* content() const { return content_.Get(); }
    RectTransform* contentRect() const;
    void SetContent(GameObject* go) { content_ = go; }
    // The visible area (nullptr: this object).
    GameObject* viewport() const { return viewport_.Get(); }
    void SetViewport(GameObject* go) { viewport_ = go; }

    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m);
    // Seconds the content takes to spring back inside (Elastic).
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v);
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // The share of velocity left after one second of gliding.
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float v);
    // Canvas units per wheel step.
    float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float v);
    Vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }

    // 0 left .. 1 right; 0 bottom .. 1 top (beyond them while an elastic edge is pulled). The
    // setters clamp to 0..1 and ignore a NaN. onValueChanged runs with both positions when either
    // changes.
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    Vec2 normalizedPosition() const;
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    void SetNormalizedPosition(Vec2 p);
    UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    RectTransform* ViewRect() const;
    bool HasGeometry() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move (viewport units) to be inside its limits, for a move by delta.
    Vec2 Offset(Vec2 delta) const;
    // Moves the content by a vector of the viewport's space.
    void MoveContent(Vec2 delta);
    Vec2 ContentPosition() const; // its pivot in the viewport's space
    bool PointerInView(const PointerEventData& e, Vec2& local) const;
    void Notify();

    bool horizontal_ = true;
    bool vertical_ = true;
    ObjectRef<GameObject> content_;
    ObjectRef<GameObject> viewport_;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 40.f;
    Vec2 requested_{0.f, 1.f}; // the last position set (a new list shows its top)
    Vec2 position_{0.f, 1.f};  // the position onValueChanged last reported
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previous_;
    bool hasPrevious_ = false;
    UiEvent<Vec2> onValueChanged_;
};

} // namespace Engine
