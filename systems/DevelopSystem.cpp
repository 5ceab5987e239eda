#include "systems/DevelopSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void DevelopSystem::OnInit() {
    InitTrace::Note("DevelopSystem");
}

} // namespace Zarn::Manager
