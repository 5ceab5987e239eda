#include "data/StageData.h"

#include "api/InitTrace.h"

namespace Zarn::Data {

void StageData::OnInit() {
    InitTrace::Note("StageData");
}

} // namespace Zarn::Data
