#include "ui/ShowDamage.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "util/ObjectPool.h"

#include <charconv>
#include <cstring>

namespace Zarn::UI {

ShowDamage* ShowDamage::Spawn(Engine::Transform* parent, const Event::SpawnDmgTextEvt& evt) {
    if (parent == nullptr) {
        return nullptr;
    }
    Engine::GameObject* obj = ThirdPart::Utility::ObjectPool::Spawn("ShowDamage", parent);
    if (obj == nullptr) {
        return nullptr;
    }
    auto* number = obj->GetComponent<ShowDamage>();
    if (number == nullptr) {
        ThirdPart::Utility::ObjectPool::Recycle(obj);
        return nullptr;
    }
    obj->transform().SetLocalScale(Engine::Vec3::One());
    number->ShowDmgText(evt.Dmg, evt.DamageType);
    // In the canvas's world units, in its plane (as a bar stands over its fighter).
    Engine::Vec3 p = number->SetUIPosWithWorld(evt.TargetPos);
    p.z = obj->transform().position().z;
    obj->transform().SetPosition(p);
    return number;
}

std::string_view ShowDamage::FormatDmg(int dmg, Data::DmgType type, std::array<char, 192>& out) {
    int prefix = 23;
    int base = 13;
    if (type == Data::DmgType::Critical) {
        prefix = 48;
        base = 38;
    } else if (type == Data::DmgType::Healing) {
        prefix = 24;
        base = 27;
    }
    char* p = out.data();
    char* const end = out.data() + out.size();
    const auto tag = [&p, end](int sprite) {
        constexpr std::string_view open = "<sprite=";
        if (end - p < static_cast<std::ptrdiff_t>(open.size() + 12)) {
            return;
        }
        std::memcpy(p, open.data(), open.size());
        p += open.size();
        p = std::to_chars(p, end, sprite).ptr;
        *p++ = '>';
    };
    tag(prefix);
    char digits[16];
    const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, dmg);
    for (const char* c = digits; ec == std::errc{} && c != last; ++c) {
        // A sign is no digit: it counts as 0, as every other character does.
        tag(base + (*c >= '0' && *c <= '9' ? *c - '0' : 0));
    }
    return {out.data(), static_cast<size_t>(p - out.data())};
}

void ShowDamage::Awake() {
    // Any number fits: a prefix and at most eleven characters of digits and sign.
    if (dmgText) {
        dmgText->Reserve(buffer_.size(), 16, 2);
    }
}

void ShowDamage::ShowDmgText(int dmg, Data::DmgType type) {
    if (dmgText) {
        dmgText->AssignText(FormatDmg(dmg, type, buffer_));
    }
}

bool ShowDamage::OnAnimationEvent(std::string_view function) {
    if (function != "OnShowEnd") {
        return false;
    }
    ThirdPart::Utility::ObjectPool::Recycle(gameObject());
    return true;
}

} // namespace Zarn::UI
