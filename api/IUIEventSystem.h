// Interface events that screens raise through one system (panel switching, refreshes, guidance).
#pragma once

#include "framework/Roles.h"

namespace Zarn::Manager {

class IUIEventSystem : public Framework::ISystem {
public:
    // The beginner-guide flag (saved; loaded by OnInit once the save store exists).
    virtual bool NeedGuide() const = 0;
};

} // namespace Zarn::Manager
