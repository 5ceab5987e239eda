#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

namespace {
// Whether TRS of these angles skips the trigonometry (the test it makes, see Math.cpp).
bool NoRotation(Vec3 euler) {
    return euler.x * kDegToRad == 0.f && euler.y * kDegToRad == 0.f && euler.z * kDegToRad == 0.f;
}
} // namespace

const Mat4& Transform::MakeLocalMatrix() const {
    anchorOffset_ = AnchorOffset();
    const Vec3 t = localPosition_ + anchorOffset_;
    local_ = NoRotation(localEuler_) ? Mat4::TRSUnrotated(t, localEuler_, localScale_)
                                     : Mat4::TRS(t, localEuler_, localScale_);
    localDirty_ = false;
    return local_;
}

namespace {
// a * b for the matrices of transforms, whose last row is (0, 0, 0, 1): the terms of the full
// product that multiply by those zeros are left out, which (for finite values) gives the same
// bits, since a sum that starts at +0 never holds a -0.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            r.m[c][row] =
                ((0.f + a.m[0][row] * b.m[c][0]) + a.m[1][row] * b.m[c][1]) + a.m[2][row] * b.m[c][2];
        }
        r.m[c][3] = 0.f;
    }
    for (int row = 0; row < 3; ++row) {
        r.m[3][row] =
            (((0.f + a.m[0][row] * b.m[3][0]) + a.m[1][row] * b.m[3][1]) + a.m[2][row] * b.m[3][2]) +
            a.m[3][row];
    }
    r.m[3][3] = 1.f;
    return r;
}
// The same for two matrices without rotation (every entry off the diagonal a zero of either
// sign): of each sum only the diagonal's term can be other than zero.
Mat4 AlignedProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            r.m[c][row] = 0.f;
        }
        r.m[c][c] = 0.f + a.m[c][c] * b.m[c][c];
        r.m[c][3] = 0.f;
    }
    for (int row = 0; row < 3; ++row) {
        r.m[3][row] = (0.f + a.m[row][row] * b.m[3][row]) + a.m[3][row];
    }
    r.m[3][3] = 1.f;
    return r;
}
} // namespace

const Mat4& Transform::MakeWorldMatrix() const {
    // The parent's first, so that a fresh matrix never sits under a stale one.
    if (parent_ != nullptr) {
        parent_->WorldMatrix();
    }
    // Multiplied from this object up to the root, in that order: the same rounding as ever, so
    // results do not depend on what was asked before.
    Mat4 m = LocalMatrixRef();
    bool aligned = NoRotation(localEuler_);
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        if (aligned && NoRotation(p->localEuler_)) {
            m = AlignedProduct(p->LocalMatrixRef(), m);
        } else {
            m = AffineProduct(p->LocalMatrixRef(), m);
            aligned = false;
        }
    }
    world_ = m;
    worldDirty_ = false;
    ++worldSerial_;
    return world_;
}

const Mat4& Transform::MakeWorldInverse() const {
    worldInverse_ = WorldMatrix().InverseAffine();
    inverseFresh_ = true;
    return worldInverse_;
}

void Transform::WorldChanged() const {
    if (worldDirty_ && !positionFresh_) {
        return; // the inverse is never fresher than the matrix
    }
    worldDirty_ = true;
    inverseFresh_ = false;
    positionFresh_ = false;
    for (const Transform* c : children_) {
        c->WorldChanged();
    }
}

void Transform::RectChanged() const {
    if (!isRect_ || rectDirty_) {
        return;
    }
    rectDirty_ = true;
    for (Transform* c : children_) {
        if (c->isRect_) {
            c->localDirty_ = true; // its anchor offset reads this rectangle
            c->RectChanged();
        }
    }
}

Vec3 Transform::MakePosition() const {
    const Vec3 local = localPosition_ + KeptAnchorOffset();
    position_ = parent_ ? parent_->WorldMatrix().MultiplyPoint(local) : local;
    positionFresh_ = true;
    return position_;
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Vec3 local = parent_ ? parent_->WorldInverse().MultiplyPoint(worldPosition) : worldPosition;
    SetLocalPosition(local - KeptAnchorOffset());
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
    const Vec3 worldPos = position();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();

    gameObject_->world().TouchStructure();
    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = newParent;
    SiblingList().push_back(this);

    // A new parent: new anchor offset, rectangle size and world matrices.
    if (isRect_) {
        rectDirty_ = false; // so that the walk goes down
        RectChanged();
    }
    LocalChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        const Vec3 pe = parent_ ? parent_->eulerAngles() : Vec3{};
        SetLocalEulerAngles(worldEuler - pe);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        SetLocalScale({ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0.f ? worldScale.z / ps.z : worldScale.z});
    }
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
const RectTransform* ParentRect(const Transform& t) {
    const Transform* p = t.parent();
    return p != nullptr && p->isRect() ? static_cast<const RectTransform*>(p) : nullptr;
}
} // namespace

Vec2 RectTransform::RectSize() const {
    if (rectDirty_) {
        Vec2 parentSize;
        if (const RectTransform* p = ParentRect(*this)) {
            parentSize = p->RectSize();
        }
        const float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + size_.x;
        const float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + size_.y;
        // A NaN size counts as zero, like a negative one.
        rectSize_ = {w > 0.f ? w : 0.f, h > 0.f ? h : 0.f};
        rectDirty_ = false;
    }
    return rectSize_;
}

// The pivot is the origin: width 100 with pivot 0.5 spans -50 to 50.
RectF RectTransform::rect() const {
    const Vec2 s = RectSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize;
    if (const RectTransform* p = ParentRect(*this)) {
        parentSize = p->RectSize();
    }
    Vec2 s = size_;
    if (axis == 0) {
        s.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        s.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(s);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const RectF r = rect();
    const Mat4& m = WorldMatrix();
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
