/*
 * Small components that fit an object's position, size, scale or layout to the screen or to other
 * objects. Most act once in Start and do not follow later changes; RebuildTrans runs a delayed
 * coroutine at every enable. The adaptive rates and sizes come from UtiGeneral.
 */
#include "ui/LayoutFixers.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "util/UtiGeneral.h"

namespace Zarn::UI {

void AdaptiveByTopDown::Start() {
    Engine::RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr || !top || !bottom) {
        return;
    }
    Uti::UtiGeneral::SetAdaptiveByTopDown(*rect, top->transform().localPosition(),
                                          bottom->transform().localPosition());
}

void AdaptiveByTrans::Start() {
    if (Engine::GameObject* target = targetTrans.Get()) {
        transform().SetPosition(target->transform().position());
    }
}

void AdaptiveUIScale::Start() {
    Uti::UtiGeneral::SetAdaptiveUIScale(transform());
}

void AdaptiveUiSize::Start() {
    if (Engine::RectTransform* rect = gameObject()->rectTransform()) {
        Uti::UtiGeneral::SetAdaptiveUISize(*rect);
    }
}

void RebuildTrans::OnEnable() {
    StartCoroutine(Rebuild());
}

Engine::Routine RebuildTrans::Rebuild() {
    co_await Engine::WaitForSecondsRealtime{kDelay};
    // The child is looked up after the wait, so whichever child is first by then is rebuilt; with
    // no child nothing happens.
    if (Engine::Transform* first = transform().GetChild(0)) {
        if (Engine::RectTransform* rect = first->gameObject()->rectTransform()) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

} // namespace Zarn::UI

namespace Zarn::Uti {

void AdaptiveSceneSize::Start() {
    const float rate = UtiGeneral::GetViewWidthRate();
    const Engine::Vec3 s = transform().localScale();
    // Multiplies the scale the object already has, so an authored scale of 2 at a rate of 0.5
    // becomes 1.
    transform().SetLocalScale({s.x * rate, s.y * rate, s.z * rate});
}

} // namespace Zarn::Uti
