// Schema of the report scratch database DUNSO.MDB and its template DUNSO.MCO.
#pragma once

#include "common/schema.h"

namespace common {

inline constexpr const char* kReportRowTable = "RAPOARTE_A";

// DUNSO.MCO: the report row table RAPOARTE_A, empty. A new row reads 0 in every amount
// and an empty text in TEXT3 (column defaults).
const DatabaseDef& ReportsSchema();

}  // namespace common
