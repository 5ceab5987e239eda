// 2D trigger areas: a box or a circle on a scene object, in the object's space (its transform
// places, turns and scales the area). Once per frame, after the updates (the world's Physics
// phase), every pair of active areas of the world that overlaps now but did not the frame before
// produces one enter event: each side's object hears it through the components that implement
// ITriggerEnter2D, with the other area (whose object carries the tag to test).
// An area that is switched off, deactivated or destroyed leaves its pairs; overlapping again
// afterwards is a new enter. Areas on one object never pair with each other. Steady-state frames
// allocate nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class TriggerArea2D;
class TriggerSystem;

class ITriggerEnter2D {
public:
    virtual ~ITriggerEnter2D() = default;
    // `self` is this object's area, `other` the area that entered it.
    virtual void OnTriggerEnter2D(TriggerArea2D& self, TriggerArea2D& other) = 0;
};

enum class TriggerShape { Box, Circle };

class TriggerArea2D final : public Component {
public:
    TriggerShape shape() const { return shape_; }
    void SetShape(TriggerShape s) {
        shape_ = s;
        Reshaped();
    }
    // Centre in the object's space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o) {
        offset_ = o;
        Reshaped();
    }
    // Box: full width and height in the object's space.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) {
        size_ = s;
        Reshaped();
    }
    // Circle: radius in the object's space (scaled by the larger axis scale).
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Reshaped();
    }

    // Whether the two areas overlap where their objects stand now.
    static bool Overlap(const TriggerArea2D& a, const TriggerArea2D& b);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Tells the world's areas to place them all again.
    void Reshaped();
    TriggerShape shape_ = TriggerShape::Box;
    Vec2 offset_;
    Vec2 size_{1.f, 1.f};
    float radius_ = 0.5f;
    TriggerSystem* system_ = nullptr; // the world's, while enabled
};

// The enabled areas of one world and the pairs that overlapped last frame. Made when the first
// area of a world is enabled, with a Physics hook of that world; gone with the hook when the last
// one leaves (at the latest when the world frees its objects).
class TriggerSystem {
public:
    // The world's system, nullptr while it has no enabled area.
    static const TriggerSystem* Find(const World& world);
    size_t AreaCount() const { return areas_.size(); }

    struct Quad;
    struct Placed;

private:
    friend class TriggerArea2D;
    struct Pair {
        ObjectId a, b; // a < b by index, then generation
        bool operator==(const Pair&) const = default;
    };

    static TriggerSystem* Join(World& world, TriggerArea2D* area);
    static void Leave(TriggerSystem* system, TriggerArea2D* area);
    static void Run(TriggerSystem* system);
    static void Retire(TriggerSystem* system);
    // Finds the overlapping pairs and sends the enter events of the new ones.
    void Step();

    World* world_ = nullptr;
    uint64_t worldSerial_ = 0;
    int hook_ = 0;
    bool stepping_ = false;
    uint64_t reshapes_ = 0; // changes of an enabled area's shape
    uint64_t placedAtReshapes_ = 0;
    std::vector<TriggerArea2D*> areas_;
    // areas_ where they stand, one for one, made again at a step when an area or its world
    // matrix changed.
    std::vector<Placed> placed_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<std::pair<TriggerArea2D*, TriggerArea2D*>> entered_;
};

} // namespace Engine
