// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Sibling order is the order of children_: it decides update-independent things such as drawing
// order of interface elements and which pooled timer is reused first.
#pragma once

#include "engine/Geometry.h"
#include "engine/Math.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { SetLocal(localPosition_, p); }
    // Euler angles in degrees; a half turn about y mirrors a 2D figure.
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { SetLocal(localEuler_, e); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { SetLocal(localScale_, s); }

    // Places the object in its parent: local position (plus, for interface elements, the offset of
    // their anchors in the parent's rectangle), rotation and scale. Kept until something it
    // depends on changes.
    Mat4 LocalMatrix() const { return LocalMatrixRef(); }
    // Where the local position's origin sits in the parent's space; zero for plain transforms.
    virtual Vec3 AnchorOffset() const { return {}; }
    // The product of the local matrices from the root down to this one, kept until this object
    // or one above it changes.
    Mat4 LocalToWorldMatrix() const { return WorldMatrix(); }
    // The same, without a copy: valid until this object or one above it changes.
    const Mat4& WorldMatrix() const { return worldDirty_ ? MakeWorldMatrix() : world_; }
    // Counts the world matrices made for this object: while it stays, so does the matrix.
    uint64_t worldSerial() const { return worldSerial_; }
    // Whether this is an interface element's RectTransform.
    bool isRect() const { return isRect_; }
    Vec3 position() const { return positionFresh_ ? position_ : MakePosition(); }
    void SetPosition(Vec3 worldPosition);
    // Sum of the Euler angles up the hierarchy (exact for the rotations a 2D game uses).
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    // The inverse of WorldMatrix(), kept as long as it is.
    const Mat4& WorldInverse() const { return inverseFresh_ ? worldInverse_ : MakeWorldInverse(); }
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldInverse().MultiplyPoint(world); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps position, rotation and scale in the world; otherwise the local
    // values are kept. Setting a descendant as parent is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for that many children, so that parenting up to them allocates nothing (a spawn point
    // that pooled objects come and go under).
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant by relative path of names, "a/b/c"; nullptr when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

protected:
    static bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
    static bool SameBits(const Vec2& a, const Vec2& b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; }
    Transform(GameObject* owner, bool rect) : gameObject_(owner), isRect_(rect) {}
    // The local matrix of this object and the world matrices below it must be made again.
    void LocalChanged() {
        localDirty_ = true;
        WorldChanged();
    }
    // This rectangle's size or pivot changed: the sizes and anchor offsets of the interface
    // elements under it follow.
    void RectChanged() const;
    // Marks this world matrix (with its inverse and the world position) and those under it
    // stale. A stale object has only stale ones under it (they are made only after the parent's
    // world matrix), so the walk stops at one.
    void WorldChanged() const;
    // Set while a RectTransform's size is to be computed again (always for plain transforms).
    mutable bool rectDirty_ = true;

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList();
    const Mat4& LocalMatrixRef() const { return localDirty_ ? MakeLocalMatrix() : local_; }
    const Mat4& MakeLocalMatrix() const;
    const Mat4& MakeWorldMatrix() const;
    const Mat4& MakeWorldInverse() const;
    Vec3 MakePosition() const;
    // AnchorOffset() as of the local matrix: kept with it.
    const Vec3& KeptAnchorOffset() const {
        LocalMatrixRef();
        return anchorOffset_;
    }
    // Values are compared by their bits: a change of the sign of a zero is a change too.
    template <class V> void SetLocal(V& field, const V& value) {
        if (!SameBits(field, value)) {
            field = value;
            LocalChanged();
        }
    }

    // What a world matrix made from the chain of parents reads comes first, close together.
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    bool isRect_ = false;
    mutable bool localDirty_ = true;
    mutable bool worldDirty_ = true;
    mutable bool inverseFresh_ = false;
    mutable bool positionFresh_ = false;
    Vec3 localEuler_;
    mutable Mat4 local_;
    mutable uint64_t worldSerial_ = 0;
    mutable Vec3 anchorOffset_;
    mutable Vec3 position_;
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Vec3 localScale_{1.f, 1.f, 1.f};
};

// The transform of interface elements: adds a size, a pivot and anchors (canvas units).
//
// The rectangle's size is the parent rectangle's size times (anchorMax - anchorMin) plus
// sizeDelta, so equal anchors give a fixed size and stretched anchors follow the parent. The local
// position is the anchored position: the pivot's offset from the anchors' reference point (the
// point between the anchors chosen by the pivot), so an element keeps its place when the parent
// rectangle changes size. With the default centred anchors and pivots it is the offset from the
// parent's pivot. A parent that is no interface element counts as a rectangle of size zero.
class RectTransform final : public Transform {
public:
    explicit RectTransform(GameObject* owner) : Transform(owner, true) {}

    Vec2 sizeDelta() const { return size_; }
    void SetSizeDelta(Vec2 s) {
        if (!SameBits(size_, s)) {
            size_ = s;
            SizeChanged();
        }
    }
    // The rectangle's size (see above); never negative.
    Vec2 RectSize() const;
    // The rectangle in local units, relative to the pivot (x, y is its lower-left corner).
    RectF rect() const;
    // Sets sizeDelta so that the rectangle gets this size along x (axis 0) or y (axis 1).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The corners of the rectangle in the world: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    Vec3 AnchorOffset() const override;
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) {
        if (!SameBits(pivot_, p)) {
            pivot_ = p;
            PlacementChanged();
        }
    }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        if (!SameBits(anchorMin_, min) || !SameBits(anchorMax_, max)) {
            anchorMin_ = min;
            anchorMax_ = max;
            PlacementChanged();
        }
    }
    Vec2 anchoredPosition() const { return localPosition().XY(); }
    void SetAnchoredPosition(Vec2 p) { SetLocalPosition({p.x, p.y, localPosition().z}); }

private:
    // The size changed: the elements under it follow.
    void SizeChanged() {
        RectChanged();
        WorldChanged();
    }
    // Pivot or anchors changed: this element's own offset and size, and those under it.
    void PlacementChanged() {
        RectChanged();
        LocalChanged();
    }

    mutable Vec2 rectSize_;
    Vec2 size_{100.f, 100.f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

} // namespace Engine
