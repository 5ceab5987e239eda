#include "framework/EventBus.h"
