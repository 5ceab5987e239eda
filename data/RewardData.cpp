#include "data/RewardData.h"

#include "api/InitTrace.h"

namespace Zarn::Data {

void RewardData::OnInit() {
    InitTrace::Note("RewardData");
}

} // namespace Zarn::Data
