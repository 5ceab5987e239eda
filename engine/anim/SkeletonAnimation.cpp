#include "engine/anim/SkeletonAnimation.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <cmath>
#include <cstring>

namespace Engine {

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Row by row, scale applies first, then rotation, then translation: 90 degrees with scale (2,
    // 1) sends the x axis to (0, 2).
    return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
}

void SkeletonAnimation::SetSkeletonDataName(const std::string& name) {
    dataName_ = name;
    SetSkeletonData(name.empty() ? nullptr : SkeletonDataLibrary::Get(name));
}

void SkeletonAnimation::SetSkeletonData(SkeletonDataPtr data) {
    data_ = std::move(data);
    state_.SetData(data_);
    const size_t n = data_ ? data_->Bones().size() : 0;
    local_.assign(n, BoneLocal{});
    scratch_.assign(n, BoneLocal{});
    world_.assign(n, BonePose{});
    pose_ = SkeletonPose{};
    if (data_ && !startName_.empty()) {
        state_.SetAnimation(0, startName_, startLoop_);
    }
    localDirty_ = worldDirty_ = true;
}

void SkeletonAnimation::SetStartingAnimation(const std::string& name) {
    startName_ = name;
    if (data_ && !name.empty()) {
        state_.SetAnimation(0, name, startLoop_);
        localDirty_ = true;
    }
}

void SkeletonAnimation::SetStartingLoop(bool loop) {
    startLoop_ = loop;
    TrackEntry* e = state_.GetCurrent(0);
    if (e != nullptr && e->animation()->name == startName_ && e->trackTime() == 0.f) {
        e->SetLoop(loop);
        localDirty_ = true;
    }
}

void SkeletonAnimation::Update() {
    if (!data_) {
        return;
    }
    const float dt = unscaledTime_ ? world().unscaledDeltaTime() : world().deltaTime();
    state_.Update(dt * timeScale_);
    localDirty_ = true;
}

void SkeletonAnimation::UpdatePose() {
    localDirty_ = worldDirty_ = true;
    Pose();
}

const SkeletonPose& SkeletonAnimation::Pose() const {
    if (!data_) {
        pose_ = SkeletonPose{};
        return pose_;
    }
    const Mat4 at = gameObject() != nullptr ? gameObject()->transform().WorldMatrix() : Mat4{};
    if (localDirty_) {
        ApplyLocal();
        localDirty_ = false;
        worldDirty_ = true;
    }
    if (worldDirty_ || std::memcmp(&at, &posedAt_, sizeof(Mat4)) != 0) {
        posedAt_ = at;
        ComputeWorld();
        worldDirty_ = false;
    }
    pose_.sortingOrder = sortingOrder_;
    pose_.flipX = scaleX_ < 0.f;
    pose_.layer = gameObject() != nullptr ? gameObject()->layer() : 0;
    return pose_;
}

std::span<const BoneLocal> SkeletonAnimation::LocalPose() const {
    if (localDirty_ && data_) {
        ApplyLocal();
        localDirty_ = false;
        worldDirty_ = true;
    }
    return local_;
}

void SkeletonAnimation::ApplyLocal() const {
    const auto& bones = data_->Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        local_[i] = BoneLocal{bones[i].position, bones[i].rotation, bones[i].scale, Color::White()};
    }
    state_.Apply(local_, scratch_);
}

void SkeletonAnimation::ComputeWorld() const {
    const auto& bones = data_->Bones();
    const Affine2D root = Affine2D::FromMatrix(posedAt_) * Affine2D{scaleX_, 0.f, 0.f, 1.f, 0.f, 0.f};
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneLocal& l = local_[i];
        const Affine2D local = Affine2D::TRS(l.position, l.rotation, l.scale);
        const int parent = bones[i].parent;
        world_[i].world = (parent < 0 ? root : world_[static_cast<size_t>(parent)].world) * local;
        const Color s = bones[i].shape.color;
        world_[i].color = {s.r * l.tint.r * color_.r, s.g * l.tint.g * color_.g, s.b * l.tint.b * color_.b,
                           s.a * l.tint.a * color_.a};
    }
    pose_.data = data_.get();
    pose_.bones = world_;
    pose_.drawOrder = data_->DrawOrder();
}

} // namespace Engine
