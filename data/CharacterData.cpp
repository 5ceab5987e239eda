#include "data/CharacterData.h"

#include "api/InitTrace.h"
#include "api/LocalName.h"
#include "core/NameKeys.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <string>

namespace Zarn::Data {

void CharacterData::OnInit() {
    InitTrace::Note("CharacterData");
    dollTrans_.clear();
}

const cfg::cardBaseAttr::CardBaseAttr* CharacterData::GetCharBaseAttr(int quality, int level) const {
    for (const auto& row : charBaseAttrCfg_) {
        if (row.Quality() == quality && row.Level() == level) {
            return &row;
        }
    }
    Uti::MyLog::LogWarning("Error quality:" + std::to_string(quality) + ", level:" + std::to_string(level));
    return nullptr;
}

float CharacterData::GetAttrVal(const std::map<int, int>& attr, int id) const {
    // An id without a row in the attribute table keeps type 1 and so comes back unscaled.
    int type = 1;
    for (const auto& row : attributeCfg_) {
        if (row.Id() == id) {
            type = row.Type();
            break;
        }
    }
    auto it = attr.find(id);
    if (it == attr.end()) {
        Engine::Log::Warning("GetAttrVal: the attribute dictionary has no attribute " + std::to_string(id));
        return 0.f;
    }
    const float value = static_cast<float>(it->second);
    // Types other than 1 are held in ten-thousandths: 2500 becomes 0.25, while type 1 gives 2500
    // unchanged.
    return type == 1 ? value : value * 0.0001f;
}

std::map<int, int> CharacterData::GetAttrDict() {
    // The zero-filled map is built from the attribute table when none is cached, then reused, so
    // the table must be filled before the first call. Callers get a copy and can change it freely.
    if (!charAttrSampleDict_) {
        std::map<int, int> dict;
        for (const auto& row : attributeCfg_) {
            if (!dict.emplace(row.Id(), 0).second) {
                Engine::Log::Warning("GetAttrDict: attribute " + std::to_string(row.Id()) +
                                     " is listed twice");
            }
        }
        charAttrSampleDict_ = std::move(dict);
    }
    return *charAttrSampleDict_;
}

std::string CharacterData::GetCharAttrName(int id) const {
    for (const auto& row : attributeCfg_) {
        if (row.Id() == id) {
            return LocalName(NameKeys::Attribute(id), row.Name());
        }
    }
    return {};
}

const SkillData* CharacterData::GetCharSkillData(std::string_view charName) const {
    if (allSkillCfg_) {
        auto it = allSkillCfg_->find(std::string(charName));
        if (it != allSkillCfg_->end()) {
            return &it->second;
        }
    }
    Uti::MyLog::Log("SkillData not exist charName:" + std::string(charName));
    return nullptr;
}

} // namespace Zarn::Data
