// Tells the player on the start screen how the start-up goes: on the text it sits on, the reason
// in red when the start-up stopped (a table that does not read, an unusable package); the text
// switches itself off once the game has started.
#pragma once

#include "engine/Component.h"

namespace Zarn {

class StartUpNotice final : public Engine::Component {
public:
    void Update() override;

private:
    bool shown_ = false; // the failure is on the text
};

} // namespace Zarn
