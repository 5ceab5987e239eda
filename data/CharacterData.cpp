#include "data/CharacterData.h"

#include "api/InitTrace.h"
#include "util/MyLog.h"

#include <string>

namespace Zarn::Data {

void CharacterData::OnInit() {
    InitTrace::Note("CharacterData");
    dollTrans_.clear();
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
