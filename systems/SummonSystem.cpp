#include "systems/SummonSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void SummonSystem::OnInit() {
    InitTrace::Note("SummonSystem");
}

} // namespace Zarn::Manager
