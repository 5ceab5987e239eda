#include "idle/LaySystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void LaySystem::OnInit() {
    InitTrace::Note("LaySystem");
}

} // namespace Zarn::Manager
