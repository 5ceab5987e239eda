#include "engine/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
