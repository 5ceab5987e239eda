#include "core/Global.h"

namespace Zarn {

// Constant-initialised, so a listener added from another file's start-up code finds it ready.
constinit Framework::Signal<> Global::OnLanguageChanged;

} // namespace Zarn
