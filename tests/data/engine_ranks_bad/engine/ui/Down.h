#include "engine/render/Renderer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
