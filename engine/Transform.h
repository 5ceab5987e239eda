// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Sibling order is the order of children_: it decides update-independent things such as drawing
// order of interface elements and which pooled timer is reused first.
#pragma once

#include "engine/Math.h"
#include "engine/render/Geometry.h"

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
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    // Euler angles in degrees; a half turn about y mirrors a 2D figure.
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    // Places the object in its parent: local position (plus, for interface elements, the offset of
    // their anchors in the parent's rectangle), rotation and scale.
    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_ + AnchorOffset(), localEuler_, localScale_); }
    // Where the local position's origin sits in the parent's space; zero for plain transforms.
    virtual Vec3 AnchorOffset() const { return {}; }
    Mat4 LocalToWorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    // Sum of the Euler angles up the hierarchy (exact for the rotations a 2D game uses).
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const {
        return LocalToWorldMatrix().InverseAffine().MultiplyPoint(world);
    }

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

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Vec3 localEuler_;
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
    using Transform::Transform;

    Vec2 sizeDelta() const { return size_; }
    void SetSizeDelta(Vec2 s) { size_ = s; }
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
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 anchoredPosition() const { return localPosition().XY(); }
    void SetAnchoredPosition(Vec2 p) { SetLocalPosition({p.x, p.y, localPosition().z}); }

private:
    Vec2 size_{100.f, 100.f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

} // namespace Engine
