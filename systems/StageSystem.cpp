#include "systems/StageSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void StageSystem::OnInit() {
    InitTrace::Note("StageSystem");
}

} // namespace Zarn::Manager
