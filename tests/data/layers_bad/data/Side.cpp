#include "systems/Foo.h"
#include "api/IFoo.h"
