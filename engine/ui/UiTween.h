// Tweens of interface state.
#pragma once

#include "engine/Tween.h"

namespace Engine {

class CanvasGroup;

namespace Tweens {
// The group's alpha from its value at the start to `to` (game time unless SetUpdate(true));
// killed with the group's object.
Tween DoFade(CanvasGroup& group, float to, float duration);
} // namespace Tweens

} // namespace Engine
