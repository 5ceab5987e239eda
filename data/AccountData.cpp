#include "data/AccountData.h"

#include "api/InitTrace.h"
#include "data/DataStorage.h"

namespace Zarn::Data {

void AccountData::OnInit() {
    InitTrace::Note("AccountData");
    level_ = 1;
    // The store is reachable here although it is registered after the models.
    (void)GetUtility<DataStorage>();
}

} // namespace Zarn::Data
