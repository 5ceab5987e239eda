#include "ui/UIEventSystem.h"

#include "api/InitTrace.h"

namespace Zarn::Manager {

void UIEventSystem::OnInit() {
    InitTrace::Note("UIEventSystem");
}

} // namespace Zarn::Manager
