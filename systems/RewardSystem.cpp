#include "systems/RewardSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void RewardSystem::OnInit() {
    InitTrace::Note("RewardSystem");
}

} // namespace Zarn::Manager
