// What the game's sprite names look like while no artist has drawn them: rarity frames in their
// colours, hero heads and card pictures with the hero's initials on the hero's colour, race and
// career badges, equipment icons, buttons, panels, and the damage-digit sheet that <sprite=N>
// indexes. The engine paints each once and keeps it.
#pragma once

#include "engine/render/Placeholder.h"

#include <functional>
#include <string_view>

namespace cfg {
class Tables;
}

namespace Zarn {

// The sheet of inline sprites the battle's damage texts index: frames 13..22 the normal digits,
// 23 the normal mark, 24 the healing mark, 27..36 healing digits, 38..47 critical digits, 48 the
// critical mark.
inline constexpr std::string_view kDamageDigitSheet = "DamageDigits";

// `tables` gives the configuration once the start-up built it (nullptr before): hero and item
// names come from it. Names the rule does not know get the engine's default look.
Engine::PlaceholderRule GamePlaceholderArt(std::function<const cfg::Tables*()> tables);

} // namespace Zarn
