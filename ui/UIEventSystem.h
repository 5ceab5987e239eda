// Interface events raised through one system. Panel switching and refreshes arrive with the
// interface issue; its OnInit then loads or creates the saved beginner-guide flag.
#pragma once

#include "api/IUIEventSystem.h"

namespace Zarn::Manager {

class UIEventSystem final : public IUIEventSystem {
public:
    bool NeedGuide() const override { return needGuide_; }
    void ShowPanel(Data::PanelEnum panel, Data::PanelType layer) override;

protected:
    void OnInit() override;

private:
    bool needGuide_ = true; // a new player is guided
};

} // namespace Zarn::Manager
