#include "systems/AccountSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void AccountSystem::OnInit() {
    InitTrace::Note("AccountSystem");
}

} // namespace Zarn::Manager
