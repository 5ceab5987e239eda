// HTML colour texts, as rich text and templates write them: "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" (alpha opaque unless given) or one of the common colour names ("red", "teal", ...,
// any letter case).
#pragma once

#include "engine/Math.h"

#include <optional>
#include <string_view>

namespace Engine {

// Nothing when the text is not a colour.
std::optional<Color> ParseHtmlColor(std::string_view text);

} // namespace Engine
