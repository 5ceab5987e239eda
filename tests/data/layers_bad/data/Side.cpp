#include "api/IFoo.h"
#include "systems/Foo.h"
