#include "api/LocalName.h"

#include "api/IGlobalCfg.h"
#include "api/ZarnBase.h"
#include "framework/MisuseError.h"

namespace Zarn::Data {

std::string LocalName(std::string_view key, std::string_view rowName) {
    if (ZarnBase::IsCreated()) {
        try {
            std::string text = ZarnBase::Interface().GetModel<IGlobalCfg>().GetLangVal(key);
            if (!text.empty()) {
                return text;
            }
        } catch (const Framework::MisuseError&) {
            // A registry without the settings model (a test's) has no language table.
        }
    }
    return std::string(rowName);
}

} // namespace Zarn::Data
