#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
