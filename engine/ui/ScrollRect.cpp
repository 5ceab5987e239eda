/*
 * Moves a content rectangle within a viewport in answer to drags, the wheel and normalised
 * positions, and lets it glide or spring back between inputs. Input handlers and LateUpdate work
 * out a step in the viewport's space, Offset measures how far that step would break the limits,
 * and MoveContent applies it. Notify then reports the new position if it changed. A drag measures
 * velocity_ frame by frame in LateUpdate, which spends it as a glide once dragging_ is false. The
 * geometry helpers dereference both rectangles, so HasGeometry has to hold before they are called.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// How far the content may be pulled past an edge, given how far the pointer went.
float RubberDelta(float overStretch, float viewSize) {
    // Also turns away a NaN size, and keeps the division below from meeting zero.
    if (!(viewSize > 0.f)) {
        return 0.f;
    }
    // The result nears viewSize but does not reach it: with a view of 100, a stretch of 50 gives
    // (1 - 1 / 1.275) * 100, about 21.6. The sign of the stretch is kept.
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretch < 0.f ? -1.f : 1.f);
}

// A critically damped spring from current to target (the elastic edge).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 is accepted by the setter, so the floor prevents a division by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step reached or crossed the target from the side it started on. Landing
    // exactly there, with no velocity left, prevents oscillation around the edge.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

} // namespace

// Looked up on each call, so a content object freed meanwhile gives nullptr instead of a stale
// pointer.
RectTransform* ScrollRect::contentRect() const {
    GameObject* go = content_.Get();
    return go != nullptr ? go->rectTransform() : nullptr;
}

// Falls back to this object only when the viewport is unset or freed. A viewport object without a
// RectTransform gives nullptr, and HasGeometry then fails.
RectTransform* ScrollRect::ViewRect() const {
    GameObject* go = viewport_.Get();
    return go != nullptr ? go->rectTransform() : gameObject()->rectTransform();
}

bool ScrollRect::HasGeometry() const {
    return contentRect() != nullptr && ViewRect() != nullptr;
}

void ScrollRect::SetMovementType(MovementType m) {
    const int v = static_cast<int>(m);
    // An integer cast to the enum may lie outside it; such values become Elastic.
    movement_ = v >= 0 && v <= 2 ? m : MovementType::Elastic;
}

void ScrollRect::SetElasticity(float v) {
    if (std::isfinite(v) && v >= 0.f) {
        elasticity_ = v;
    }
}

void ScrollRect::SetDecelerationRate(float v) {
    if (std::isfinite(v)) {
        // A rate above 1 would make the glide speed up instead of dying away.
        deceleration_ = std::clamp(v, 0.f, 1.f);
    }
}

void ScrollRect::SetScrollSensitivity(float v) {
    if (std::isfinite(v)) {
        sensitivity_ = v;
    }
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectF r = ViewRect()->rect();
    return {r.Min(), r.Max()};
}

// The content's box in the viewport's space, comparable with ViewBounds. Taking the extremes of
// all four corners covers content that is scaled or rotated against the viewport.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    Vec3 corners[4];
    contentRect()->GetWorldCorners(corners);
    const Mat4 toView = view->LocalToWorldMatrix().InverseAffine();
    // Inverted extremes, so that the first corner replaces them.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec3& c : corners) {
        const Vec3 p = toView.MultiplyPoint(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Vec2 ScrollRect::ContentPosition() const {
    const Mat4 toView = ViewRect()->LocalToWorldMatrix().InverseAffine();
    return toView.MultiplyPoint(contentRect()->position()).XY();
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset;
    // No limits at all: a zero offset also keeps LateUpdate from pulling the content back.
    if (movement_ == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    content.min += delta;
    content.max += delta;
    // Signed correction for one axis. With a view of 0..100 and content of -20..180 moved by 50,
    // the content would span 30..230, and the result is -30.
    auto axis = [](float vmin, float vmax, float cmin, float cmax) {
        // A content smaller than the view keeps its top (y) / left (x) at the view's.
        if (cmax - cmin < vmax - vmin) {
            return 0.f;
        }
        if (cmin > vmin) {
            return vmin - cmin;
        }
        if (cmax < vmax) {
            return vmax - cmax;
        }
        return 0.f;
    };
    // A switched-off axis keeps a zero offset, so it is never corrected.
    if (horizontal_) {
        const float w = content.max.x - content.min.x;
        offset.x = w < view.max.x - view.min.x ? view.min.x - content.min.x
                                               : axis(view.min.x, view.max.x, content.min.x, content.max.x);
    }
    if (vertical_) {
        const float h = content.max.y - content.min.y;
        offset.y = h < view.max.y - view.min.y ? view.max.y - content.max.y
                                               : axis(view.min.y, view.max.y, content.min.y, content.max.y);
    }
    return offset;
}

// Takes the step from the viewport's space through world space into that of the content's parent,
// where the anchored position is expressed. Scale differences between the two are thereby
// accounted for.
void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* content = contentRect();
    // A non-finite step would stay in the anchored position for good, since later steps are added
    // to it.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || (delta.x == 0.f && delta.y == 0.f)) {
        return;
    }
    const Vec3 world = ViewRect()->LocalToWorldMatrix().MultiplyVector({delta.x, delta.y, 0.f});
    Vec3 local = world;
    if (const Transform* parent = content->parent()) {
        local = parent->LocalToWorldMatrix().InverseAffine().MultiplyVector(world);
    }
    content->SetAnchoredPosition(content->anchoredPosition() + local.XY());
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!HasGeometry()) {
        return requested_;
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    // An axis on which the content fits has no position of its own: it keeps the one last set.
    auto axis = [](float vmin, float vmax, float cmin, float cmax, float stored) {
        const float hidden = (cmax - cmin) - (vmax - vmin);
        // With a view of 0..100 and content of -50..250, 200 units are hidden and the position is
        // (0 + 50) / 200 = 0.25.
        return hidden > 0.f ? (vmin - cmin) / hidden : stored;
    };
    return {axis(view.min.x, view.max.x, content.min.x, content.max.x, requested_.x),
            axis(view.min.y, view.max.y, content.min.y, content.max.y, requested_.y)};
}

// The inverse of normalizedPosition: finds where the content's minimum edge must lie and moves it
// there. A NaN component keeps that axis where it is.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    const Vec2 now = normalizedPosition();
    const Vec2 next{std::isnan(p.x) ? now.x : std::clamp(p.x, 0.f, 1.f),
                    std::isnan(p.y) ? now.y : std::clamp(p.y, 0.f, 1.f)};
    // Stored before any geometry test, because normalizedPosition answers with it when there is no
    // geometry or the content fits.
    requested_ = next;
    if (!HasGeometry()) {
        Notify();
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vec2 delta;
    const float hiddenX = (content.max.x - content.min.x) - (view.max.x - view.min.x);
    const float hiddenY = (content.max.y - content.min.y) - (view.max.y - view.min.y);
    if (hiddenX > 0.f) {
        // For 0.25 with 200 hidden units and a view starting at 0, the content's left edge goes to
        // -50. The glide on this axis is stopped so that it doesn't carry the content off the
        // position just set.
        delta.x = (view.min.x - next.x * hiddenX) - content.min.x;
        velocity_.x = 0.f;
    }
    if (hiddenY > 0.f) {
        delta.y = (view.min.y - next.y * hiddenY) - content.min.y;
        velocity_.y = 0.f;
    }
    MoveContent(delta);
    Notify();
}

void ScrollRect::Notify() {
    const Vec2 now = normalizedPosition();
    if (now.x != position_.x || now.y != position_.y) {
        // Updated before the callbacks run, so a handler that sets the position again is compared
        // with the value being reported.
        position_ = now;
        onValueChanged_.Invoke(position_);
    }
}

// Uses the press camera for the whole gesture, so start and current points are converted alike.
// `local` may be used only when this returns true.
bool ScrollRect::PointerInView(const PointerEventData& e, Vec2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), e.position,
                                                                    e.pressEventCamera, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press catches gliding content at once, before any drag begins.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!HasGeometry() || !isActiveAndEnabled()) {
        return;
    }
    Vec2 local;
    if (!PointerInView(e, local)) {
        return;
    }
    // Both anchors of the drag are taken together; OnDrag derives each target from them. When the
    // point can't be converted, dragging_ stays false and OnDrag ignores the gesture.
    pointerStart_ = local;
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !HasGeometry()) {
        return;
    }
    Vec2 local;
    if (!PointerInView(e, local)) {
        return;
    }
    // Measured from the start of the drag rather than from the last event, so the resistance at
    // the edges doesn't build up and the content meets the pointer again on the way back.
    Vec2 target = contentStart_ + (local - pointerStart_);
    const Vec2 now = ContentPosition();
    Vec2 delta = target - now;
    if (!horizontal_) {
        delta.x = 0.f;
    }
    if (!vertical_) {
        delta.y = 0.f;
    }
    // Past an edge the content follows less and less (Elastic), or not at all (Clamped).
    const Vec2 offset = Offset(delta);
    const Bounds view = ViewBounds();
    if (movement_ == MovementType::Elastic) {
        if (offset.x != 0.f) {
            // Takes back the whole overshoot, then allows the damped part. With a view of 100 and
            // an offset of -50, delta changes by -50 + 21.6 = -28.4, leaving the content about
            // 21.6 past the edge.
            delta.x += offset.x - RubberDelta(offset.x, view.max.x - view.min.x);
        }
        if (offset.y != 0.f) {
            delta.y += offset.y - RubberDelta(offset.y, view.max.y - view.min.y);
        }
    } else if (movement_ == MovementType::Clamped) {
        delta += offset;
    }
    MoveContent(delta);
    Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!HasGeometry() || !isActiveAndEnabled()) {
        return;
    }
    // The wheel turned away from the player shows what is above: the content moves down.
    Vec2 delta{e.scrollDelta.x * sensitivity_, -e.scrollDelta.y * sensitivity_};
    if (vertical_ && !horizontal_) {
        delta.x = 0.f;
    } else if (horizontal_ && !vertical_) {
        // A horizontal-only view also obeys an ordinary vertical wheel: the larger of the two
        // wheel movements decides. Turning up moves the content right, towards its start.
        delta = {std::fabs(e.scrollDelta.x) > std::fabs(e.scrollDelta.y) ? delta.x
                                                                         : e.scrollDelta.y * sensitivity_,
                 0.f};
    }
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movement_ == MovementType::Clamped) {
        delta += Offset(delta);
    }
    MoveContent(delta);
    Notify();
}

void ScrollRect::LateUpdate() {
    if (!HasGeometry()) {
        return;
    }
    const float dt = world().unscaledDeltaTime();
    // How far the content is out of bounds as it stands, before this frame's movement.
    const Vec2 offset = Offset({});
    if (!dragging_ && (offset.x != 0.f || offset.y != 0.f || velocity_.x != 0.f || velocity_.y != 0.f) &&
        dt > 0.f) {
        const Vec2 pos = ContentPosition();
        Vec2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? next.x : next.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float o = axis == 0 ? offset.x : offset.y;
            // The spring works even with inertia off, and starts from the current velocity, so a
            // fling runs smoothly into the edge.
            if (movement_ == MovementType::Elastic && o != 0.f) {
                p = SmoothDamp(p, p + o, v, elasticity_, dt);
                if (std::fabs(v) < 1.f) {
                    v = 0.f;
                }
            } else if (inertia_) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // velocity of 1000 falls to about 367 after half a second, in however many frames.
                v *= std::pow(deceleration_, dt);
                // Exponential decay never reaches zero by itself, so slow movement is cut off.
                if (std::fabs(v) < 1.f) {
                    v = 0.f;
                }
                p += v * dt;
            } else {
                v = 0.f;
            }
        }
        Vec2 delta = next - pos;
        if (movement_ == MovementType::Clamped) {
            // Limits the glide to the edges, and also pulls in content that already lies outside,
            // for example after a resize.
            delta += Offset(delta);
        }
        MoveContent(delta);
    }
    if (dragging_ && inertia_ && dt > 0.f) {
        const Vec2 pos = ContentPosition();
        if (hasPrevious_) {
            const Vec2 v = (pos - previous_) / dt;
            // Blends in a share of the newest speed, about 0.17 at 60 frames a second, so one
            // jerky frame doesn't decide the fling. The cap of 1 prevents overshoot on long
            // frames.
            const float k = std::min(1.f, dt * 10.f);
            velocity_ = velocity_ + (v - velocity_) * k;
        }
    }
    // Recorded on every frame, dragging or not, so the first frame of a drag has a recent position
    // to measure from.
    previous_ = ContentPosition();
    hasPrevious_ = true;
    Notify();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // The content may be moved while this is disabled; the old position would then read as a huge
    // velocity.
    hasPrevious_ = false;
}

} // namespace Engine
