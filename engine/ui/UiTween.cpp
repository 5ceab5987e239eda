#include "engine/ui/UiTween.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Tween Tweens::DoFade(CanvasGroup& group, float to, float duration) {
    // The group lives as long as its object, and the tween dies with the object.
    CanvasGroup* g = &group;
    return DoFloat([g] { return g->alpha(); }, [g](float v) { g->SetAlpha(v); }, to, duration,
                   g->gameObject());
}

} // namespace Engine
