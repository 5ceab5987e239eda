// How owners hold configuration rows: a view of a table's DataList. The rows belong to the
// cfg::Tables that GameSystem keeps alive for the whole run, so a view never dangles.
#pragma once

#include "config/Rows.h"

#include <span>

namespace Zarn::Data {

template <class Row> using RowList = std::span<const Row>;

} // namespace Zarn::Data
