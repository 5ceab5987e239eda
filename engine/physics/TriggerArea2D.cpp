#include "engine/physics/TriggerArea2D.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/SkeletonPose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Engine {

struct TriggerSystem::Quad {
    std::array<Vec2, 4> p;
};

namespace {

// Gives every pair one form, whichever area comes first in areas_; Pair equality compares a with a
// and b with b, so a swapped pair would count as new.
bool Less(ObjectId x, ObjectId y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

using Quad = TriggerSystem::Quad;

// The corners run around the box, so corner i and corner (i + 1) % 4 always share an edge; both
// overlap tests rely on that order. Size (2, 1) at offset (0, 0) gives (-1, -0.5), (1, -0.5), (1,
// 0.5), (-1, 0.5) before the matrix.
Quad BoxCorners(const TriggerArea2D& area, const Affine2D& m) {
    const Vec2 h = area.size() * 0.5f;
    const Vec2 o = area.offset();
    return {{m.Apply({o.x - h.x, o.y - h.y}), m.Apply({o.x + h.x, o.y - h.y}),
             m.Apply({o.x + h.x, o.y + h.y}), m.Apply({o.x - h.x, o.y + h.y})}};
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Edges shorter than this (squared, as an edge normal) give the separating-axis test no axis.
constexpr float kShortEdge = 1e-12f;

// Whether the projections of the two quads onto `axis` are apart (touching is not apart).
bool SeparatedAlong(const Quad& a, const Quad& b, Vec2 axis) {
    float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
    for (size_t k = 0; k < 4; ++k) {
        const float pa = Dot(a.p[k], axis), pb = Dot(b.p[k], axis);
        minA = std::min(minA, pa);
        maxA = std::max(maxA, pa);
        minB = std::min(minB, pb);
        maxB = std::max(maxB, pb);
    }
    return maxA < minB || maxB < minA;
}

// A quad without area: a point or a segment. Either an edge too short to give an axis, or two
// edges that are parallel (a transform that squashes the box onto a line).
bool Flat(const Quad& q) {
    const Vec2 e0 = q.p[1] - q.p[0], e1 = q.p[2] - q.p[1];
    const float l0 = Dot(e0, e0), l1 = Dot(e1, e1);
    if (l0 < kShortEdge || l1 < kShortEdge) {
        return true;
    }
    // In double: the products of long edges stay finite.
    const double x0 = e0.x, y0 = e0.y, x1 = e1.x, y1 = e1.y;
    const double cross = x0 * y1 - y0 * x1;
    return !(std::fabs(cross) > 1e-5 * std::sqrt((x0 * x0 + y0 * y0) * (x1 * x1 + y1 * y1))); // NaN: flat
}

// Separating axis test of two convex quads: the edge normals of both. Those suffice unless both
// quads are flat and lie along one line (or are points), where only the line's normal is left:
// then the directions of the edges and the plane's axes part them along the line too.
bool QuadsOverlap(const Quad& a, const Quad& b, bool aFlat, bool bFlat) {
    for (const Quad* q : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            const Vec2 e = q->p[(i + 1) % 4] - q->p[i];
            const Vec2 axis{-e.y, e.x};
            if (Dot(axis, axis) < kShortEdge) {
                continue;
            }
            if (SeparatedAlong(a, b, axis)) {
                return false;
            }
        }
    }
    if (!aFlat || !bFlat) {
        return true;
    }
    if (SeparatedAlong(a, b, {1.f, 0.f}) || SeparatedAlong(a, b, {0.f, 1.f})) {
        return false;
    }
    for (const Quad* q : {&a, &b}) {
        for (size_t i = 0; i < 2; ++i) {
            const Vec2 e = q->p[i + 1] - q->p[i];
            if (Dot(e, e) >= kShortEdge && SeparatedAlong(a, b, e)) {
                return false;
            }
        }
    }
    return true;
}

float SquaredDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = Dot(ab, ab);
    // t is the nearest point's place along the segment, held to its ends; a segment without length
    // falls back to a. For p (3, 4) and a segment from (0, 0) to (2, 0), t is 6 / 4, clamped to 1,
    // and the squared distance is 1 + 16 = 17.
    const float t = len > 0.f ? std::clamp(Dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    const Vec2 d = p - (a + ab * t);
    return Dot(d, d);
}

bool CircleQuadOverlap(Vec2 c, float r, const Quad& q, bool flat) {
    // Inside: the centre lies on the same side of every edge. A flat box has no inside: its
    // edges cover all of it.
    int sign = 0;
    bool inside = !flat;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 e = q.p[(i + 1) % 4] - q.p[i];
        const float cross = e.x * (c.y - q.p[i].y) - e.y * (c.x - q.p[i].x);
        const int s = cross > 0.f ? 1 : (cross < 0.f ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) {
                inside = false;
            }
            sign = s;
        }
    }
    if (inside) {
        return true;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (SquaredDistanceToSegment(c, q.p[i], q.p[(i + 1) % 4]) <= r * r) {
            return true;
        }
    }
    return false;
}

void CircleOf(const TriggerArea2D& area, const Affine2D& m, Vec2& centre, float& radius) {
    centre = m.Apply(area.offset());
    // An uneven scale still yields a circle, sized by the larger axis: radius 0.5 under scales 2
    // and 3 becomes 1.5.
    const float sx = std::hypot(m.a, m.c), sy = std::hypot(m.b, m.d);
    radius = area.radius() * std::max(sx, sy);
}

} // namespace

// An area where its object stands: the corners of a box, or the centre and radius of a circle.
// With its bounds when the pair tests' verdict on areas far apart is known without running
// them (see Apart).
struct TriggerSystem::Placed {
    TriggerShape shape = TriggerShape::Box;
    Quad quad;
    bool flat = false; // a box without area (see Flat), known once it is placed
    Vec2 centre;
    float radius = 0.f;
    // Lower and upper bounds along x and y, widened by a margin (see Apart); without bounds,
    // the whole plane.
    double lo[2] = {-INFINITY, -INFINITY};
    double hi[2] = {INFINITY, INFINITY};
    // What it was made from: the area (with its object and transform) and the serial of that
    // world matrix.
    const TriggerArea2D* area = nullptr;
    const GameObject* owner = nullptr;
    const Transform* transform = nullptr;
    uint64_t worldSerial = 0;
};

namespace {

// Coordinates up to this size keep every product of the pair tests finite.
constexpr float kBoundedCoordinate = 1e15f;

// The bounds from x0..x1 and y0..y1, each side widened by a hundred-thousandth of the largest
// magnitude of a coordinate or the radius (`extent`), and of a unit.
void SetBounds(TriggerSystem::Placed& p, double x0, double x1, double y0, double y1, double extent) {
    const double margin = 1e-5 * (1.0 + extent);
    p.lo[0] = x0 - margin;
    p.hi[0] = x1 + margin;
    p.lo[1] = y0 - margin;
    p.hi[1] = y1 + margin;
}

bool Small(float v) {
    return std::fabs(v) <= kBoundedCoordinate; // false for NaN
}

// Bounds for a box whose corners (as placed) lie on two horizontal and two vertical lines, with
// edges the separating-axis test does not skip: then every edge normal is an axis of the plane
// and each projection is one coordinate times an edge length.
void BoundBox(TriggerSystem::Placed& p) {
    const auto& q = p.quad.p;
    if (!(q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x)) {
        return;
    }
    const Vec2 e0 = q[1] - q[0], e1 = q[2] - q[1];
    if (Dot(e0, e0) < kShortEdge || Dot(e1, e1) < kShortEdge) {
        return;
    }
    double extent = 0.0;
    for (const Vec2& c : q) {
        if (!Small(c.x) || !Small(c.y)) {
            return;
        }
        extent = std::max({extent, std::fabs(double{c.x}), std::fabs(double{c.y})});
    }
    SetBounds(p, std::min(q[0].x, q[1].x), std::max(q[0].x, q[1].x), std::min(q[1].y, q[2].y),
              std::max(q[1].y, q[2].y), extent);
}

void BoundCircle(TriggerSystem::Placed& p) {
    if (!Small(p.centre.x) || !Small(p.centre.y) || !Small(p.radius) || !(p.radius >= 0.f)) {
        return;
    }
    const double r = p.radius, x = p.centre.x, y = p.centre.y;
    SetBounds(p, x - r, x + r, y - r, y + r, std::max({std::fabs(x), std::fabs(y), r}));
}

// The area's shape and bounds where the world matrix of its object places it.
void Place(const TriggerArea2D& area, const Mat4& world, TriggerSystem::Placed& p) {
    const Affine2D m = Affine2D::FromMatrix(world);
    p.shape = area.shape();
    std::fill(std::begin(p.lo), std::end(p.lo), -INFINITY);
    std::fill(std::begin(p.hi), std::end(p.hi), INFINITY);
    if (p.shape == TriggerShape::Box) {
        p.quad = BoxCorners(area, m);
        p.flat = Flat(p.quad);
        BoundBox(p);
    } else {
        CircleOf(area, m, p.centre, p.radius);
        BoundCircle(p);
    }
}

TriggerSystem::Placed Place(const TriggerArea2D& area) {
    TriggerSystem::Placed p;
    Place(area, area.gameObject()->transform().WorldMatrix(), p);
    return p;
}

// Whether the widened bounds of two areas are apart: then the shapes are apart by more than
// their margins, which are far more than the rounding of the pair tests (about a ten-millionth
// of the coordinates' size), so every pair test says they do not overlap and need not run. The
// gap shows along the box's edge normal as two products of an edge length that keep their
// order (rounding is monotonic, and the gap is larger than its error), or in the circles'
// squared distances; the same separation makes one of the box's edges see a circle's centre
// outside.
bool Apart(const TriggerSystem::Placed& a, const TriggerSystem::Placed& b) {
    return b.lo[0] > a.hi[0] || a.lo[0] > b.hi[0] || b.lo[1] > a.hi[1] || a.lo[1] > b.hi[1];
}

bool PlacedOverlap(const TriggerSystem::Placed& a, const TriggerSystem::Placed& b) {
    if (a.shape == TriggerShape::Box && b.shape == TriggerShape::Box) {
        return QuadsOverlap(a.quad, b.quad, a.flat, b.flat);
    }
    if (a.shape == TriggerShape::Circle && b.shape == TriggerShape::Circle) {
        const Vec2 d = a.centre - b.centre;
        return Dot(d, d) <= (a.radius + b.radius) * (a.radius + b.radius);
    }
    const TriggerSystem::Placed& circle = a.shape == TriggerShape::Circle ? a : b;
    const TriggerSystem::Placed& box = a.shape == TriggerShape::Circle ? b : a;
    return CircleQuadOverlap(circle.centre, circle.radius, box.quad, box.flat);
}

} // namespace

bool TriggerArea2D::Overlap(const TriggerArea2D& a, const TriggerArea2D& b) {
    return PlacedOverlap(Place(a), Place(b));
}

void TriggerArea2D::Reshaped() {
    if (system_ != nullptr) {
        ++system_->reshapes_;
    }
}

void TriggerArea2D::OnEnable() {
    system_ = TriggerSystem::Join(world(), this);
}

void TriggerArea2D::OnDisable() {
    TriggerSystem* system = system_;
    // Cleared before leaving, because Leave may destroy the system and the member would then
    // dangle.
    system_ = nullptr;
    TriggerSystem::Leave(system, this);
}

// ---- the world's areas ----

namespace {

// Owned here, one per world with enabled areas; the world's hook only points at its system (a
// hook is copied every frame, and a plain pointer copies without the heap).
struct TriggerSystems {
    std::vector<std::unique_ptr<TriggerSystem>> systems;
};

std::vector<std::unique_ptr<TriggerSystem>>& Systems() {
    return Context::Current().Get<TriggerSystems>().systems;
}

} // namespace

const TriggerSystem* TriggerSystem::Find(const World& world) {
    for (const auto& s : Systems()) {
        if (s->worldSerial_ == world.serial()) {
            return s.get();
        }
    }
    return nullptr;
}

TriggerSystem* TriggerSystem::Join(World& world, TriggerArea2D* area) {
    TriggerSystem* system = const_cast<TriggerSystem*>(Find(world));
    if (system == nullptr) {
        auto made = std::make_unique<TriggerSystem>();
        system = made.get();
        system->world_ = &world;
        system->worldSerial_ = world.serial();
        system->hook_ = world.AddPhaseHook(FramePhase::Physics, [system] { Run(system); });
        Systems().push_back(std::move(made));
        // Room for the areas of a busy scene from the start (the system goes when its last area
        // leaves, so a scene that comes back would otherwise grow the lists again).
        constexpr size_t kRoom = 32;
        system->areas_.reserve(kRoom);
        system->placed_.reserve(kRoom);
        system->previous_.reserve(kRoom * (kRoom - 1) / 2);
        system->current_.reserve(kRoom * (kRoom - 1) / 2);
        system->entered_.reserve(kRoom * (kRoom - 1) / 2);
    }
    if (std::find(system->areas_.begin(), system->areas_.end(), area) == system->areas_.end()) {
        system->areas_.push_back(area);
        system->placed_.emplace_back(); // made at the next step
        // Room for every pair (up to a bound), so that frames never grow the lists.
        const size_t n = system->areas_.size();
        const size_t pairs = std::min<size_t>(n * (n - 1) / 2, 2048);
        if (pairs > system->previous_.capacity()) {
            system->previous_.reserve(pairs);
            system->current_.reserve(pairs);
            system->entered_.reserve(pairs);
        }
    }
    return system;
}

void TriggerSystem::Leave(TriggerSystem* system, TriggerArea2D* area) {
    if (system == nullptr) {
        return;
    }
    const auto it = std::find(system->areas_.begin(), system->areas_.end(), area);
    if (it != system->areas_.end()) {
        system->placed_.erase(system->placed_.begin() + (it - system->areas_.begin()));
        system->areas_.erase(it);
    }
    // Its pairs end: overlapping again after a comeback is a new enter.
    const ObjectId id = area->Id();
    std::erase_if(system->previous_, [id](const Pair& p) { return p.a == id || p.b == id; });
    if (system->areas_.empty() && !system->stepping_) {
        Retire(system);
    }
}

void TriggerSystem::Run(TriggerSystem* system) {
    system->stepping_ = true;
    system->Step();
    system->stepping_ = false;
    if (system->areas_.empty()) {
        Retire(system); // the last area left during the step
    }
}

void TriggerSystem::Retire(TriggerSystem* system) {
    // The hook goes first because it points at the system. The erase then frees the system, so
    // callers must not touch it after this.
    system->world_->RemovePhaseHook(system->hook_);
    std::erase_if(Systems(), [system](const std::unique_ptr<TriggerSystem>& s) { return s.get() == system; });
}

void TriggerSystem::Step() {
    current_.clear();
    entered_.clear();
    // Each area placed once (again only when an area's shape or its object's world matrix
    // changed), then every pair tested.
    const bool reshaped = reshapes_ != placedAtReshapes_;
    placedAtReshapes_ = reshapes_;
    for (size_t i = 0; i < areas_.size(); ++i) {
        const TriggerArea2D* area = areas_[i];
        Placed& p = placed_[i];
        if (p.area != area) {
            p.area = area;
            p.owner = area->gameObject();
            p.transform = &p.owner->transform();
            p.worldSerial = 0; // before the first matrix: placed below
        }
        const Transform& t = *p.transform;
        const Mat4& world = t.WorldMatrix();
        if (reshaped || p.worldSerial != t.worldSerial()) {
            Place(*area, world, p);
            p.worldSerial = t.worldSerial();
        }
    }
    for (size_t i = 0; i < areas_.size(); ++i) {
        for (size_t j = i + 1; j < areas_.size(); ++j) {
            const Placed& pa = placed_[i];
            const Placed& pb = placed_[j];
            if (Apart(pa, pb) || pa.owner == pb.owner || !PlacedOverlap(pa, pb)) {
                continue;
            }
            TriggerArea2D* a = areas_[i];
            TriggerArea2D* b = areas_[j];
            Pair p = Less(a->Id(), b->Id()) ? Pair{a->Id(), b->Id()} : Pair{b->Id(), a->Id()};
            current_.push_back(p);
            if (std::find(previous_.begin(), previous_.end(), p) == previous_.end()) {
                entered_.emplace_back(a, b);
            }
        }
    }
    previous_.swap(current_);
    // Receivers may switch areas off (which removes them from areas_, never frees them this frame).
    for (const auto& pair : entered_) {
        TriggerArea2D* a = pair.first;
        TriggerArea2D* b = pair.second;
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
            continue;
        }
        a->gameObject()->ForEachComponent<ITriggerEnter2D>(
            [&](ITriggerEnter2D& r) { r.OnTriggerEnter2D(*a, *b); });
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
            continue;
        }
        b->gameObject()->ForEachComponent<ITriggerEnter2D>(
            [&](ITriggerEnter2D& r) { r.OnTriggerEnter2D(*b, *a); });
    }
}

} // namespace Engine
