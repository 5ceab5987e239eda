// Game-wide broadcasts and the build-time settings asset.
#pragma once

#include "core/Enums.h"
#include "framework/Signal.h"

namespace Zarn {

struct Global {
    // Fired by the language switch after it has set the current language; localised labels
    // refresh on it. Delivery follows the rules of Framework::Signal.
    static Framework::Signal<> OnLanguageChanged;
};

namespace Data {

// The build-time settings asset: the default language.
struct CreateLocalSetting {
    Data::LangType LangType = Data::LangType::Chinese;
};

} // namespace Data

} // namespace Zarn
