/*
 * Keeps the object tree and converts between local and world placement. World values are worked
 * out on each call by walking up the parents, so nothing cached can go stale. Sibling order lives
 * in the parent's child list, or in the world's root list for top-level objects. RectTransform
 * adds a size and an anchor offset, both depending on the parent's rectangle.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

// Each ancestor multiplies from the left, so a point passes through the nearest local matrix first
// and the root's last.
Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        m = p->LocalMatrix() * m;
    }
    return m;
}

Vec3 Transform::position() const {
    const Vec3 local = localPosition_ + AnchorOffset();
    return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(local) : local;
}

// Reverses position(): goes back through the parent's matrix, then takes off the anchor offset
// that position() adds.
void Transform::SetPosition(Vec3 worldPosition) {
    const Vec3 local =
        parent_ ? parent_->LocalToWorldMatrix().InverseAffine().MultiplyPoint(worldPosition) : worldPosition;
    localPosition_ = local - AnchorOffset();
}

// Adds the angles axis by axis up the tree; SetParent relies on this sum when it subtracts the new
// parent's angles.
Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        e += p->localEuler_;
    }
    return e;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        s = Vec3::Scale(s, p->localScale_);
    }
    return s;
}

// A transform counts as a child of itself, so SetParent also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

// The answer depends on parent_, so SetParent must fetch the old list before changing it and the
// new one after.
std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : gameObject_->world().roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        return; // would make a cycle
    }
    // Read while the old parent is still in place; after the move these would give different
    // values.
    const Vec3 worldPos = position();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();

    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = newParent;
    SiblingList().push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        const Vec3 pe = parent_ ? parent_->eulerAngles() : Vec3{};
        localEuler_ = worldEuler - pe;
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // World scale 2 under a parent of scale 4 becomes local 0.5. A parent axis of 0 cannot be
        // divided by, so that axis keeps the world value.
        localScale_ = {ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0.f ? worldScale.z / ps.z : worldScale.z};
    }
    // The new parent may be active where the old one was not, or the reverse, so the object's
    // state is worked out again even when the world placement is not kept.
    const bool parentActive = parent_ ? parent_->gameObject_->activeInHierarchy() : true;
    gameObject_->RefreshActive(parentActive);
}

Transform* Transform::GetChild(int index) const {
    return (index >= 0 && index < childCount()) ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

// The index is the position after the move, clamped to the list, so -1 means first and a large
// number last.
void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    const int from = static_cast<int>(it - list.begin());
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from < to) {
        // Shifts the siblings in between by one and keeps their order: moving A to 2 in A B C D
        // gives B C A D.
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else if (from > to) {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

// Walks down one name per step, and an empty path gives this transform. Among children with the
// same name only the first is followed, without trying the others if the rest of the path fails
// there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject_->name() == step) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// ---- RectTransform ----

namespace {
// Null for a root or a plain Transform parent; callers then treat the parent size, or the anchor
// offset, as zero.
const RectTransform* ParentRect(const Transform& t) {
    return t.parent() != nullptr ? dynamic_cast<const RectTransform*>(t.parent()) : nullptr;
}
} // namespace

// The anchors take a share of the parent's size and size_ is added. In a parent 200 wide, anchors
// 0 to 1 with size_.x -20 give 180; equal anchors give size_ alone.
Vec2 RectTransform::RectSize() const {
    Vec2 parentSize;
    if (const RectTransform* p = ParentRect(*this)) {
        parentSize = p->RectSize();
    }
    const float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + size_.x;
    const float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + size_.y;
    // A NaN size counts as zero, like a negative one.
    return {w > 0.f ? w : 0.f, h > 0.f ? h : 0.f};
}

// The pivot is the origin: width 100 with pivot 0.5 spans -50 to 50.
RectF RectTransform::rect() const {
    const Vec2 s = RectSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Solves RectSize for size_: a width of 180 in a 200 wide parent with anchors 0 to 1 stores -20.
// Axis 0 is the width, any other value the height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize;
    if (const RectTransform* p = ParentRect(*this)) {
        parentSize = p->RectSize();
    }
    if (axis == 0) {
        size_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        size_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
}

// Corners run from minimum x and y to maximum y, then maximum x, and back to minimum y.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const RectF r = rect();
    const Mat4 m = LocalToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0.f});
    out[1] = m.MultiplyPoint({r.x, r.yMax(), 0.f});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0.f});
    out[3] = m.MultiplyPoint({r.xMax(), r.y, 0.f});
}

// Distance from the parent's pivot to the anchor point, which lies between the anchors at this
// pivot's fraction. Both anchors at x 1 in a 200 wide parent with pivot 0.5 give 100, its right
// edge.
Vec3 RectTransform::AnchorOffset() const {
    const RectTransform* p = ParentRect(*this);
    if (p == nullptr) {
        return {};
    }
    const Vec2 ps = p->RectSize();
    const Vec2 pp = p->pivot();
    const float ax = Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
    const float ay = Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
    return {ps.x * (ax - pp.x), ps.y * (ay - pp.y), 0.f};
}

} // namespace Engine
