/*
 * Records in the init trace that the storage utility started.
 */
#include "data/DataStorage.h"

#include "api/InitTrace.h"

namespace Zarn::Data {

void DataStorage::OnInit() {
    InitTrace::Note("DataStorage");
}

} // namespace Zarn::Data
