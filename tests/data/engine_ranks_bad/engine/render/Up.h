#include "engine/Geometry.h"
#include "engine/ui/Canvas.h"
#include "engine/render/DrawList.h"
