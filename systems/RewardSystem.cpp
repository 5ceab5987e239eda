#include "systems/RewardSystem.h"

#include "core/api/InitTrace.h"

namespace Zarn::Manager {

void RewardSystem::OnInit() {
    InitTrace::Note("RewardSystem");
}

} // namespace Zarn::Manager
