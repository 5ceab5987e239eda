#include "ui/UIEventSystem.h"

#include "api/Events.h"
#include "api/InitTrace.h"

namespace Zarn::Manager {

void UIEventSystem::OnInit() {
    InitTrace::Note("UIEventSystem");
}

// The interface root listens to this once the panel framework is in; headless runs (the
// simulator, tests) read the battle's outcome from it.
void UIEventSystem::ShowPanel(Data::PanelEnum panel, Data::PanelType layer) {
    SendEvent(Event::ShowPanelEvt{panel, layer});
}

} // namespace Zarn::Manager
