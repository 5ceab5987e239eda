#include "systems/AccountSystem.h"

#include "core/api/InitTrace.h"

namespace Zarn::Manager {

void AccountSystem::OnInit() {
    InitTrace::Note("AccountSystem");
}

} // namespace Zarn::Manager
