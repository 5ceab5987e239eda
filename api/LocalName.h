// A row's display name in the player's language: the language table's text of the row's name key
// (core/NameKeys.h), or the row's own name where the table has no text for it (or before the
// game's settings exist).
#pragma once

#include <string>
#include <string_view>

namespace Zarn::Data {

std::string LocalName(std::string_view key, std::string_view rowName);

} // namespace Zarn::Data
