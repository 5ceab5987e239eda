#include "idle/LaySystem.h"

#include "core/api/InitTrace.h"

namespace Zarn::Manager {

void LaySystem::OnInit() {
    InitTrace::Note("LaySystem");
}

} // namespace Zarn::Manager
