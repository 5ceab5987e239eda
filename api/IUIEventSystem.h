// Interface events that screens raise through one system (panel switching, refreshes, guidance).
#pragma once

#include "core/AssetNames.h"
#include "core/Enums.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IUIEventSystem : public Framework::ISystem {
public:
    // The beginner-guide flag (saved; loaded by OnInit once the save store exists).
    virtual bool NeedGuide() const = 0;
    // Asks the interface root to show a screen on a layer (game logic opens screens this way; the
    // battle opens its win and lose screens). Sends ShowPanelEvt.
    virtual void ShowPanel(Data::PanelEnum panel, Data::PanelType layer) = 0;
};

} // namespace Zarn::Manager
