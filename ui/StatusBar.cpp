#include "ui/StatusBar.h"

#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "util/ObjectPool.h"

namespace Zarn::UI {

namespace {

constexpr std::string_view kShow = "Show";
constexpr std::string_view kFlicker = "Flicker";

} // namespace

StatusBar* StatusBar::Spawn(Engine::Transform* parent, const Event::SpawnStatusBarEvt& evt) {
    if (evt.Target == nullptr || parent == nullptr) {
        return nullptr;
    }
    const std::string_view name = evt.Target->Camp() == Data::CampType::Enemy
                                      ? Data::Consts::S_StatusBar_Enemy
                                      : Data::Consts::S_StatusBar;
    Engine::GameObject* obj = ThirdPart::Utility::ObjectPool::Spawn(name, parent);
    if (obj == nullptr) {
        return nullptr;
    }
    auto* bar = obj->GetComponent<StatusBar>();
    if (bar == nullptr) {
        ThirdPart::Utility::ObjectPool::Recycle(obj);
        return nullptr;
    }
    obj->transform().SetLocalScale(Engine::Vec3::One());
    bar->target_ = evt.Target->CombatantTransform().gameObject();
    bar->RefreshSlider();
    bar->Follow();
    evt.Target->SetStateBar(bar);
    return bar;
}

void StatusBar::Awake() {
    _hasAni = static_cast<bool>(_showAni);
}

void StatusBar::LateUpdate() {
    Follow();
}

void StatusBar::Follow() {
    if (Engine::Transform* t = Target()) {
        // The interface position is in the canvas's world units (its local units times its
        // scale): the bar stands there, in the canvas's plane.
        Engine::Vec3 p = SetUIPosWithWorld(t->position());
        p.z = transform().position().z;
        transform().SetPosition(p);
    }
}

Engine::Transform* StatusBar::Target() const {
    Engine::GameObject* go = target_.Get();
    return go != nullptr ? &go->transform() : nullptr;
}

void StatusBar::RefreshSlider() {
    SetHpSlider(1.f);
    SetEnergySlider(0.f);
    SetHide(false);
}

void StatusBar::SetHide(bool hide) {
    if (_hasAni && _showAni) {
        _showAni->SetBool(kShow, !hide);
    }
}

void StatusBar::SetHpSlider(float val) {
    if (hpSlider) {
        hpSlider->SetValueWithoutNotify(val);
    }
    if (val <= 0.f && _hasAni && _showAni) {
        _showAni->SetTrigger(kFlicker);
    }
}

void StatusBar::SetEnergySlider(float val) {
    if (energySlider) {
        energySlider->SetValueWithoutNotify(val);
    }
}

bool StatusBar::Hidden() const {
    return _hasAni && _showAni && !_showAni->GetBool(kShow);
}

float StatusBar::Hp() const {
    return hpSlider ? hpSlider->value() : 0.f;
}

float StatusBar::Energy() const {
    return energySlider ? energySlider->value() : 0.f;
}

void StatusBar::Restore() {
    target_.Reset();
    ThirdPart::Utility::ObjectPool::Recycle(gameObject());
}

} // namespace Zarn::UI
