#include "data/DataStorage.h"

#include "core/api/InitTrace.h"

namespace Zarn::Data {

void DataStorage::OnInit() {
    InitTrace::Note("DataStorage");
}

} // namespace Zarn::Data
