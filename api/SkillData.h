// The skill-event document "allSkillData" on the game's side: the records (AniEvt, SkillData) and the
// reader live in config/SkillEvents.h, shared with the validator; this adds the game's way of
// reading it (a warning and no data when the document is bad) and the writer for the editor.
#pragma once

#include "config/SkillEvents.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Zarn::Data {

// Parses the document with the one reader (cfg::ParseSkillEvents); nothing, after an engine warning
// naming the fault ("allSkillData: ..."), when it is not a document of that shape.
std::optional<SkillDataMap> ParseSkillDataMap(std::string_view json);

// The stored form as a JSON value, for UtiJson. from_json reads through the same one reader
// (cfg::ParseSkillData, cfg::ParseSkillEvents), so every way in accepts and refuses alike; it throws
// cfg::ConfigError. A JSON value sorts its members: the document's text, in its own order, is
// cfg::WriteSkillEvents, which UtiJson::SaveJson uses for the whole map (JsonText below).
void to_json(nlohmann::json& j, const AniEvt& e);
void to_json(nlohmann::json& j, const SkillData& s);
void to_json(nlohmann::json& j, const NamedList<std::vector<AniEvt>>& animations);
void to_json(nlohmann::json& j, const SkillDataMap& map);
void from_json(const nlohmann::json& j, SkillData& s);
void from_json(const nlohmann::json& j, SkillDataMap& map);

// The text UtiJson::SaveJson writes for the document: cfg::WriteSkillEvents, byte for byte what
// was read when nothing changed.
std::string JsonText(const SkillDataMap& map);

} // namespace Zarn::Data
