/*
 * Fills one dictionary per language from the language rows and answers text lookups from the
 * dictionary of the current language, with Chinese as the fallback. Config rows are found by a
 * linear scan over ids.
 */
#include "boot/GlobalCfg.h"

#include "api/InitTrace.h"
#include "api/InventoryRecords.h"
#include "engine/Log.h"
#include "util/MyLog.h"

namespace Zarn::Data {

GlobalCfg::GlobalCfg() : selectedMat_(std::make_shared<GrowthMaterial>()) {}

void GlobalCfg::OnInit() {
    InitTrace::Note("GlobalCfg");
}

void GlobalCfg::SetLanguage(RowList<cfg::langue::Language> rows) {
    for (const auto& row : rows) {
        // emplace keeps the first text stored for a key, so a repeated key or a second SetLanguage
        // call leaves loaded texts unchanged.
        chinese_.emplace(row.Key(), row.Chinese());
        english_.emplace(row.Key(), row.English());
        thailand_.emplace(row.Key(), row.Thailand());
    }
}

std::string GlobalCfg::GetLangVal(std::string_view key) const {
    switch (curLanguage_) {
    case LangType::English:
        return TryGetLangVal(english_, key);
    case LangType::Thailand:
        return TryGetLangVal(thailand_, key);
    default:
        return TryGetLangVal(chinese_, key);
    }
}

std::string GlobalCfg::TryGetLangVal(const Dictionary& dictionary, std::string_view key) {
    // Dictionary has no lookup by view, so the key is copied into a std::string for find.
    auto it = dictionary.find(std::string(key));
    if (it != dictionary.end()) {
        return it->second;
    }
    Engine::Log::Warning("language key:" + std::string(key) + "不存在");
    return {};
}

const cfg::config::CfgConfig* GlobalCfg::GetTbCfg(int id) const {
    for (const auto& row : tbCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    Uti::MyLog::Log("wrong cfg id :" + std::to_string(id));
    return nullptr;
}

} // namespace Zarn::Data
