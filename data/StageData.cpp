#include "data/StageData.h"

#include "core/api/InitTrace.h"

namespace Zarn::Data {

void StageData::OnInit() {
    InitTrace::Note("StageData");
}

} // namespace Zarn::Data
