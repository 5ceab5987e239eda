// The save store: typed values by string key, one store per player profile.
#pragma once

#include "framework/Roles.h"

namespace Zarn::Data {

// Registered by its class. The store itself (SQLite, values as typed JSON) arrives with the
// save-store issue; until then nothing is saved or loaded and every model starts from defaults.
class DataStorage : public Framework::IUtility {
protected:
    void OnInit() override;
};

} // namespace Zarn::Data
